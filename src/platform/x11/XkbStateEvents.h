#pragma once

// Qt follows the keyboard's state (modifiers, Caps Lock, the layout group) through XKB's state
// events, which the server sends every interested client on every change, whether it has the
// keyboard or not: each Shift or Ctrl that the user presses in another application wakes the
// program twice, press and release, reader thread and main thread. While none of our windows has
// the keyboard, only the part of that state that outlasts a key press matters for the next key we
// get: the locks (Caps Lock, the locked layout group) and the latches. So while the application is
// inactive and nothing is held down, Qt's connection is told to send only changes of those, and
// every change again once one of our windows is active.
//
// Qt only ever learns changes, so it must not miss a release: a modifier still held when the
// application turns inactive (the Alt of Alt+Tab) keeps every change coming until it is released.
// The reverse case is left as it is: a modifier pressed in another application and still held
// when one of ours becomes active reaches Qt with its release, not before.

#include <QAbstractNativeEventFilter>
#include <QObject>

struct xcb_connection_t;

class XkbStateEvents : public QObject, public QAbstractNativeEventFilter
{
    Q_OBJECT

public:
    // Follows Qt's own connection to the X server; does nothing when Qt runs on another platform
    // or the server has no XKB.
    explicit XkbStateEvents(QObject *parent = nullptr);
    ~XkbStateEvents() override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

    // Whether every change of the keyboard's state comes in, or only the lasting ones.
    bool followsEveryChange() const { return m_everyChange; }

private:
    void update();
    void select(bool everyChange);

    xcb_connection_t *m_connection = nullptr;
    quint8 m_firstEvent = 0;
    bool m_active = false;
    // A modifier or group key is down, as the last state event or the first query said.
    bool m_held = false;
    bool m_everyChange = true;
};
