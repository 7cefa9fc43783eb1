#pragma once

// The EWMH and ICCCM side of our own windows: the states that keep overlays and panels above
// everything and on every desktop, focus on request, and the area of a screen that other
// clients' struts leave free.

#include "x11/XcbConnection.h"

#include <QRect>
#include <QSet>

class QScreen;
class QWindow;

class WindowRoles
{
public:
    explicit WindowRoles(XcbConnection &connection);

    void makeOverlay(QWindow *window, QScreen *screen);
    void makeFloatingPanel(QWindow *window);
    // Lets the window take the keyboard and, with `ask`, asks the window manager to give it.
    void activate(QWindow *window, quint32 timestamp, bool ask = true);

    // Dock type and strut while `strip` is not empty and lies along an outer edge of the screen
    // (or beside another client's dock there), an ordinary type without a strut otherwise;
    // re-maps a shown window whose type changes. Whether a strut is set.
    bool setReservedStrip(QWindow *window, const QRect &strip, const QSet<xcb_window_t> &ours);

    // Monitor minus the struts of clients other than `ours`.
    QRect usableArea(QScreen *screen, const QSet<xcb_window_t> &ours);
    bool compositing();
    // Asks the window manager to place these windows in their layer again, top of it.
    void reassertAbove(const QList<xcb_window_t> &windows);

private:
    // The same in root pixels.
    QRect usablePixels(QScreen *screen, const QSet<xcb_window_t> &ours);
    // Above, sticky, outside task bar and pager, on all desktops. Written before the window is
    // mapped; Qt merges its own states into what it finds there.
    void setPanelStates(xcb_window_t window);
    // Maps the window anew so that the window manager reads its type again.
    void remap(QWindow *window);

    XcbConnection &m_connection;
};
