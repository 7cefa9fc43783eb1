#pragma once

// What the program needs of the desktop's window system beyond its own windows: which
// application is in front, hiding other applications, the time since the last input, the
// pointer, the roles of our panels and overlays, the usable area of each screen, one global hot
// key, and waking from sleep.

#include "quickadd/QuickAddHotKey.h"

#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>
#include <QString>
#include <QStringList>

class ClientWindows;
class QScreen;
class QWindow;

struct PointerState
{
    // In the coordinates of QScreen geometries.
    QPoint position;
    Qt::MouseButtons buttons;
    // The screen under the pointer; none between screens or without a display.
    QScreen *screen = nullptr;
};

// A rounded rectangle that a translucent window shows, in the window's coordinates.
struct VisibleCard
{
    QRect rect;
    int radius = 0;
    friend bool operator==(const VisibleCard &, const VisibleCard &) = default;
};

class WindowSystem : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether other applications can be watched and controlled (frontmost application, hiding,
    // hot key), and if not, why: the interface explains it instead of asking for a permission.
    enum class Control {
        Available,
        // No X display to talk to.
        NoDisplay,
        // A Wayland session: other applications' windows are out of reach.
        Wayland,
        // The window manager does not report the active window and the client list.
        WindowManagerLacksSupport,
    };
    Q_ENUM(Control)
    virtual Control applicationControl() const = 0;

    // The desktop-file identifier of the application in front; empty before any window was,
    // when it has no desktop entry, or when application control is unavailable. While no window
    // is active, the last application stays in front. Our own floating panels and
    // overlays never count as in front: focusing them keeps the application that was.
    virtual QString frontmostAppId() const = 0;

    // The regular applications (with an ordinary window) that run now, by identifier.
    virtual QStringList runningAppIds() const = 0;

    // Minimises every window of each regular running application that one of the identifiers
    // names (directly or through its Linux counterparts). Docks, splash screens and programs
    // without an ordinary window are left alone.
    virtual void hideApplications(const QSet<QString> &appIds) = 0;

    // Seconds since the last keyboard or pointer input anywhere on the desktop.
    virtual double idleSeconds() = 0;
    // Whether no keyboard or pointer input came anywhere on the desktop for `seconds` or more.
    // For callers that only compare with a threshold, every few seconds: an implementation may
    // watch the threshold instead of asking the desktop each time.
    virtual bool idleFor(double seconds) { return idleSeconds() >= seconds; }

    virtual PointerState pointer() const = 0;

    // A borderless window that covers `screen` exactly, above every other window (full-screen
    // ones too, once one of our overlays has the keyboard), on all desktops, outside the task
    // bar and pager. Call before the window is shown.
    virtual void makeOverlay(QWindow *window, QScreen *screen) = 0;
    // A floating panel: above other windows, on all desktops, outside the task bar and pager,
    // and without keyboard focus until `activate`. Call before the window is shown.
    virtual void makeFloatingPanel(QWindow *window) = 0;
    // Gives one of our windows the keyboard focus, on behalf of the user action at `timestamp`
    // (the window system's time of a key press, 0 for now).
    virtual void activate(QWindow *window, quint32 timestamp) = 0;

    // The sidebar's panel: a floating panel that can also reserve its strip. Call before the
    // window is shown.
    virtual void makeSidebarPanel(QWindow *window) { makeFloatingPanel(window); }
    // While `strip` (global, like QScreen geometries) is not empty, the panel is a dock whose
    // strut keeps maximized windows off it; an empty strip ends that. A strut can only run along
    // an outer edge of the whole screen: elsewhere none is set (it would take the width up to
    // that edge from every monitor beyond) and false comes back. Changing it re-maps the panel,
    // since window managers read a window's type when it is mapped.
    virtual bool setReservedStrip(QWindow *window, const QRect &strip)
    {
        Q_UNUSED(window);
        Q_UNUSED(strip);
        return false;
    }

    // The part of the screen that other applications' docks and panels leave free.
    virtual QRect usableArea(QScreen *screen) const = 0;
    // Whether a compositor runs; without one, translucent windows show black where they are clear.
    virtual bool compositing() const = 0;
    // The visible cards of a translucent window (rounded rectangles in the window's coordinates):
    // while no compositor runs, the window is cut to them, in what it shows and where it takes
    // clicks, so that nothing of its clear rest shows black. No cards uncut the window.
    virtual void setVisibleCards(QWindow *window, const QList<VisibleCard> &cards)
    {
        Q_UNUSED(window);
        Q_UNUSED(cards);
    }

    // Other applications' windows, for keeping them out of the sidebar's strip; none where the
    // window system cannot reach them.
    virtual ClientWindows *clientWindows() { return nullptr; }

    // Grabs the global hot key: Alt+Space, or Ctrl+Alt+Space where the window manager or another
    // program holds Alt+Space. The key that holds; None when neither could be had or the window
    // system allows no global key. Registering again after success does nothing.
    virtual QuickAddHotKey registerHotKey() = 0;

Q_SIGNALS:
    // Another application came to the front; `appId` is empty for one without an entry.
    void frontmostChanged(const QString &appId);
    // The hot key was pressed; `timestamp` serves `activate`.
    void hotKeyPressed(quint32 timestamp);
    // The key that holds changed after registration: a window manager came or went, the
    // keyboard's mapping changed, or a key that another program held came free. `key` is the
    // one that holds now, None while none does.
    void hotKeyChanged(QuickAddHotKey key);
    // A compositor started or stopped.
    void compositingChanged();
    // `window` was activated but the keyboard never reached it: the window manager kept it
    // elsewhere however often it was asked.
    void keyboardRefused(QWindow *window);
    // The computer woke from sleep.
    void woke();
    // A usable area may have changed: a dock or panel came, went or changed its strut, or the
    // monitors changed.
    void usableAreasChanged();
};
