#pragma once

// Other applications' top-level windows as the window manager lists them, for keeping them out
// of the strip the sidebar reserves: their frames, kinds and states, changes to them, and moving
// or resizing them. All rectangles are in root pixels (device pixels, origin top-left).

#include <QList>
#include <QMargins>
#include <QObject>
#include <QRect>

struct ClientWindow
{
    quint32 id = 0;
    // A standard application window: of normal type, not a dialog, dock, splash or menu, nor a
    // panel that stays above all others outside the taskbar.
    bool normal = false;
    bool minimized = false;
    bool fullScreen = false;
    // Its size may be set: the application does not fix its minimum and maximum to one size.
    bool resizable = true;
    // One of this process's own windows.
    bool own = false;
    // The outer frame, decorations included; the decorations are re-read on every look, since
    // window managers drop them on maximize.
    QRect frame;
    QMargins extents;

    friend bool operator==(const ClientWindow &, const ClientWindow &) = default;
};

class ClientWindows : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Whether a window manager runs that lists its clients and moves them on request. Checked
    // again whenever the window manager changes.
    virtual bool available() const = 0;

    // A fresh look at these windows (all listed ones when empty), in the window manager's order;
    // windows that are gone are left out. One round trip, however many windows.
    virtual QList<ClientWindow> clients(const QList<quint32> &ids = {}) = 0;
    // The full frames of the monitors, the primary first.
    virtual QList<QRect> monitors() const = 0;
    // Whether a pointer button is held: a window is never moved while the user still holds it.
    virtual bool buttonsDown() = 0;
    // Asks the window manager to give these windows (as last looked at) these outer frames, all in
    // one batch.
    virtual void setFrames(const QList<std::pair<ClientWindow, QRect>> &frames) = 0;
    // Whether changes to the windows are reported (`windowsChanged`). Following every window
    // wakes this process on each move or retitle anywhere on the desktop, so only a user of the
    // changes turns it on, and only while it needs them. Off at first.
    virtual void setFollowing(bool following) = 0;

Q_SIGNALS:
    void availableChanged(bool available);
    // Windows were moved, resized, restated or newly listed; once per batch of events.
    void windowsChanged(const QList<quint32> &ids);
    // A window became the active one.
    void activated(quint32 id);
    // The desktop was switched or the monitors changed: every window may need a look.
    void layoutChanged();
};
