#pragma once

// The global hot key Alt+Space, grabbed on the root window. Lock and NumLock change the state
// that a key press carries, so the key is grabbed in all four combinations; it counts only
// when every one of them is ours, or else it would work with NumLock off and not with it on.

#include "x11/XcbConnection.h"

#include <QList>
#include <QLoggingCategory>
#include <QObject>

#include <optional>
#include <xcb/xcb_keysyms.h>

// Where the hot key's registration failure is reported, beside the quick-add panel's messages.
Q_DECLARE_LOGGING_CATEGORY(lcQuickAdd)

class HotKeyGrab : public QObject
{
    Q_OBJECT

public:
    explicit HotKeyGrab(XcbConnection &connection, QObject *parent = nullptr);
    ~HotKeyGrab() override;

    // Grabs all variants or none; false when another client (often the window manager) holds one.
    bool grab();
    bool isGrabbed() const { return !m_grabs.isEmpty(); }

    // Key presses and keyboard mapping changes seen on the connection.
    void handleEvent(const xcb_generic_event_t *event);

Q_SIGNALS:
    void pressed(quint32 timestamp);
    // The key was held and could not be grabbed again after the keyboard's mapping changed.
    void lost();

private:
    struct Grab
    {
        xcb_keycode_t key;
        quint16 modifiers;
    };

    // The X error of the first refused variant, 0 when all were granted.
    int grabAll();
    void ungrabAll();
    quint16 numLockMask();
    bool isOurKey(xcb_keycode_t key) const;

    XcbConnection &m_connection;
    xcb_key_symbols_t *m_symbols = nullptr;
    QList<Grab> m_grabs;
    // While the key is down; its last release, which a repeat's press shares its time with.
    bool m_held = false;
    std::optional<xcb_timestamp_t> m_lastRelease;
};
