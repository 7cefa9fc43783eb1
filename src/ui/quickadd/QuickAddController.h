#pragma once

// Owns the global hot key and the quick-add panel: Alt+Space (Ctrl+Alt+Space where the window
// manager holds Alt+Space), pressed while any application is in front, opens a small floating
// panel on the screen under the pointer; pressed again, or Escape, a click elsewhere or the view's
// own close after a submit, closes it. A closed panel is
// destroyed with its scene, so nothing of it runs between two uses; the component is compiled
// once.

#include "quickadd/QuickAddHotKey.h"

#include <QByteArray>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QQuickWindow>
#include <QSize>

#include <memory>

class QQmlComponent;
class QQmlEngine;
class WindowSystem;

class QuickAddController : public QObject
{
    Q_OBJECT
    // Whether the hot key could be registered: true until `start()` has run, then its outcome.
    Q_PROPERTY(bool hotKeyRegistered READ hotKeyRegistered NOTIFY hotKeyRegisteredChanged)

public:
    static constexpr QSize panelSize { 660, 230 };

    // `panelSource` is QML text whose root is the panel's Window, made hidden; its
    // `closeRequested()` signal closes the panel. The window system and the engine must outlive
    // the controller.
    QuickAddController(WindowSystem &windows, QQmlEngine &engine, QByteArray panelSource, QObject *parent = nullptr);
    ~QuickAddController() override;

    bool hotKeyRegistered() const { return m_hotKey != QuickAddHotKey::None; }
    // The key that opens the panel: Alt+Space until `start()` has run, then the one that holds.
    QuickAddHotKey hotKey() const { return m_hotKey; }

    // Registers the hot key once; later calls do nothing after a success.
    void start();
    // Closes an open panel and opens a new one under the pointer, with the keyboard focus on
    // behalf of the key press at `timestamp` (0: now).
    void show(quint32 timestamp = 0);
    // What "kolvexa --quick-add" asks for: opens the panel, or gives an open one the keyboard
    // again; it never closes it.
    void open(quint32 timestamp = 0);
    Q_INVOKABLE void hide();
    // What the hot key does: closes a visible panel, else opens one.
    void toggle(quint32 timestamp);

    // The open panel; none while closed.
    QQuickWindow *panel() const { return m_panel; }

Q_SIGNALS:
    // Whether, or which, key holds changed.
    void hotKeyRegisteredChanged();
    void panelChanged();

private:
    void place(QQuickWindow *window) const;
    void setHotKey(QuickAddHotKey key);

    WindowSystem &m_windows;
    QQmlEngine &m_engine;
    QByteArray m_panelSource;
    std::unique_ptr<QQmlComponent> m_component;
    QPointer<QQuickWindow> m_panel;
    QuickAddHotKey m_hotKey = QuickAddHotKey::AltSpace;
    bool m_started = false;
    bool m_panelWasActive = false;
};
