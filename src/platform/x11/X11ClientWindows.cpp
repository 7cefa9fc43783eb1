/*
 * Reports other clients' windows to the rest of the program and asks the window manager to move
 * them. `handleEvent` only notes what changed while events are read; `flushEvents` then turns the
 * notes into signals, so a burst of events becomes one report. `m_available` gates both reading
 * and moving, and follows the window manager as it comes and goes. `m_watched` holds the windows
 * whose events are selected, which happens only while following is on. `setFrames` relies on the
 * extents and frame that `clients` filled in.
 */
#include "x11/X11ClientWindows.h"

#include "ScreenPixels.h"

#include <QGuiApplication>
#include <QScreen>

#include <unistd.h>
#include <xcb/xcb_icccm.h>

namespace {

// _NET_MOVERESIZE_WINDOW: north-west gravity (x and y name the frame's top-left corner), which
// fields are given, and the request comes from a pager, which window managers obey like the user.
constexpr quint32 NorthWest = 1;
constexpr quint32 HasX = 1u << 8;
constexpr quint32 HasY = 1u << 9;
constexpr quint32 HasWidth = 1u << 10;
constexpr quint32 FromPager = 2u << 12;
// The window types of the standard; a window lists its types by preference, and names of other
// desktops (Qt writes _KDE_NET_WM_WINDOW_TYPE_OVERRIDE first for frameless windows) are skipped.
constexpr const char *StandardTypes[] = { "_NET_WM_WINDOW_TYPE_DESKTOP", "_NET_WM_WINDOW_TYPE_DOCK",
    "_NET_WM_WINDOW_TYPE_TOOLBAR", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_UTILITY",
    "_NET_WM_WINDOW_TYPE_SPLASH", "_NET_WM_WINDOW_TYPE_DIALOG", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
    "_NET_WM_WINDOW_TYPE_POPUP_MENU", "_NET_WM_WINDOW_TYPE_TOOLTIP", "_NET_WM_WINDOW_TYPE_NOTIFICATION",
    "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_DND", "_NET_WM_WINDOW_TYPE_NORMAL" };

// Sends the request without waiting, so that many can be under way at once. `length` counts 32-bit
// units, not bytes, and caps what the server returns.
xcb_get_property_cookie_t askProperty(
    xcb_connection_t *c, quint32 window, xcb_atom_t atom, xcb_atom_t type, quint32 length)
{
    return xcb_get_property(c, 0, window, atom, type, 0, length);
}

QList<quint32> values(xcb_connection_t *c, xcb_get_property_cookie_t cookie)
{
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(c, cookie, nullptr));
    // A property that is not set comes back with format 0, so it yields an empty list just as a
    // failed request does.
    if (!reply || reply->format != 32)
        return {};
    const auto *data = static_cast<const quint32 *>(xcb_get_property_value(reply.get()));
    // The length is in bytes: 16 bytes make four values.
    return QList<quint32>(data, data + xcb_get_property_value_length(reply.get()) / 4);
}

} // namespace

X11ClientWindows::X11ClientWindows(XcbConnection &connection, QObject *parent)
    : ClientWindows(parent)
    , m_connection(connection)
{
    if (!m_connection.isConnected())
        return;
    connect(&m_connection, &XcbConnection::eventReceived, this, &X11ClientWindows::handleEvent);
    connect(&m_connection, &XcbConnection::eventsRead, this, &X11ClientWindows::flushEvents);
    // This replaces whatever this connection had selected on the root. It goes out before the
    // probe, so a window manager that starts or quits during the probe still causes an event and a
    // second look.
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection.get(), m_connection.root(), XCB_CW_EVENT_MASK, &mask);
    m_available = probe();
    const auto watchScreen = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, [this] { Q_EMIT layoutChanged(); });
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    // Each new screen needs its own geometry connection, as the loop above saw only those present
    // at the start.
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen *screen) {
        watchScreen(screen);
        Q_EMIT layoutChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, [this] { Q_EMIT layoutChanged(); });
}

bool X11ClientWindows::probe()
{
    // In a Wayland session an X server may run too, but it knows only the X clients, so its window
    // list would be incomplete. Either variable is enough to decline.
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return false;
    const xcb_window_t root = m_connection.root();
    // A window manager that quit leaves its check window behind: it must still exist and name
    // itself.
    const QList<quint32> check
        = m_connection.cardinals(root, m_connection.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1);
    // If the root names window W, the same property on W must hold exactly W again; any other
    // answer counts as no window manager.
    if (check.isEmpty()
        || m_connection.cardinals(check[0], m_connection.atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 1) != check)
        return false;
    const QList<quint32> supported
        = m_connection.cardinals(root, m_connection.atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, XcbConnection::MaxAtoms);
    // These are what the class builds on: the list of windows, the request that moves them, and
    // the frame sizes needed to convert between frame and client area.
    return supported.contains(m_connection.atom("_NET_CLIENT_LIST"))
        && supported.contains(m_connection.atom("_NET_MOVERESIZE_WINDOW"))
        && supported.contains(m_connection.atom("_NET_FRAME_EXTENTS"));
}

QList<quint32> X11ClientWindows::clientList()
{
    return m_connection.cardinals(
        m_connection.root(), m_connection.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, XcbConnection::MaxClients);
}

void X11ClientWindows::setFollowing(bool following)
{
    // Stored first, as `followClientList` does nothing while it is false. It is kept even when no
    // window manager is available, so that `flushEvents` can begin following once one appears.
    m_following = following;
    if (following) {
        if (m_available)
            followClientList();
        return;
    }
    // Nothing of ours asks for other windows' events but this, so their selection can go.
    const quint32 none = XCB_EVENT_MASK_NO_EVENT;
    // Event selections belong to a connection, so clearing them here leaves those of Qt and of
    // other clients untouched.
    for (quint32 window : std::as_const(m_watched))
        xcb_change_window_attributes(m_connection.get(), window, XCB_CW_EVENT_MASK, &none);
    m_watched.clear();
    m_changed.clear();
    xcb_flush(m_connection.get());
}

void X11ClientWindows::followClientList()
{
    if (!m_following)
        return;
    const QList<quint32> list = clientList();
    const QSet<quint32> now(list.cbegin(), list.cend());
    const quint32 mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_PROPERTY_CHANGE;
    for (quint32 window : list) {
        // With A and B watched and a new list of B and C, C is selected and noted as changed, B is
        // left alone, and A simply drops out when the set is replaced below.
        if (m_watched.contains(window))
            continue;
        xcb_change_window_attributes(m_connection.get(), window, XCB_CW_EVENT_MASK, &mask);
        // A new window counts as changed, so it is reported by the next `flushEvents` without
        // having to move first.
        m_changed.append(window);
    }
    m_watched = now;
    xcb_flush(m_connection.get());
}

void X11ClientWindows::handleEvent(const xcb_generic_event_t *event)
{
    // The top bit marks events sent by another client. Window managers send such configure events
    // to tell a window its place on the root, so they must count like the server's own.
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_CONFIGURE_NOTIFY) {
        const auto *configure = reinterpret_cast<const xcb_configure_notify_event_t *>(event);
        // Events still queued for a window that has left the list are dropped here.
        if (m_watched.contains(configure->window))
            m_changed.append(configure->window);
        return;
    }
    if (type != XCB_PROPERTY_NOTIFY)
        return;
    const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
    // Changes on the root only set flags; the new values are read in `flushEvents`, once for the
    // whole batch.
    if (change->window == m_connection.root()) {
        if (change->atom == m_connection.atom("_NET_CLIENT_LIST"))
            m_clientListChanged = true;
        else if (change->atom == m_connection.atom("_NET_ACTIVE_WINDOW"))
            m_activeChanged = true;
        else if (change->atom == m_connection.atom("_NET_CURRENT_DESKTOP"))
            m_layoutChanged = true;
        else if (change->atom == m_connection.atom("_NET_SUPPORTING_WM_CHECK")
            || change->atom == m_connection.atom("_NET_SUPPORTED"))
            m_supportChanged = true;
        return;
    }
    if (!m_watched.contains(change->window))
        return;
    // These properties feed the minimized, full-screen, frame, resizable and normal fields that
    // `clients` fills in; changes to others, such as titles, would only cause needless reads.
    if (change->atom == m_connection.atom("_NET_WM_STATE") || change->atom == m_connection.atom("_NET_FRAME_EXTENTS")
        || change->atom == XCB_ATOM_WM_NORMAL_HINTS || change->atom == m_connection.atom("_NET_WM_WINDOW_TYPE"))
        m_changed.append(change->window);
}

void X11ClientWindows::flushEvents()
{
    // Support is settled before anything else, as the steps below ask the window manager's
    // properties and mean nothing without one. `exchange` clears the flag before the work begins.
    if (std::exchange(m_supportChanged, false)) {
        const bool now = probe();
        // A window manager replaced by another between two batches can leave the answer unchanged,
        // and then no signal is sent.
        if (now != m_available) {
            m_available = now;
            if (now)
                followClientList();
            else
                m_watched.clear();
            Q_EMIT availableChanged(now);
        }
    }
    // Notes gathered without a window manager are discarded, so they cannot surface as stale
    // signals when one returns.
    if (!m_available) {
        m_changed.clear();
        m_clientListChanged = m_layoutChanged = false;
        m_activeChanged = false;
        return;
    }
    // Must come before the changed windows are reported, as it adds newly listed ones to them.
    if (std::exchange(m_clientListChanged, false))
        followClientList();
    if (!m_changed.isEmpty()) {
        // The list is taken out before the signal, so a receiver that causes new notes does not
        // alter the one being delivered. Sorting brings duplicates together for `unique`: 7, 5, 7
        // becomes 5, 7.
        QList<quint32> changed = std::exchange(m_changed, {});
        std::sort(changed.begin(), changed.end());
        changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
        Q_EMIT windowsChanged(changed);
    }
    if (std::exchange(m_activeChanged, false)) {
        // Read now rather than per event, so several focus changes in one batch give only the
        // latest window.
        const QList<quint32> active
            = m_connection.cardinals(m_connection.root(), m_connection.atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
        // The window manager sets no window here while nothing has the focus; that is not passed
        // on.
        if (!active.isEmpty() && active[0] != XCB_NONE)
            Q_EMIT activated(active[0]);
    }
    if (std::exchange(m_layoutChanged, false))
        Q_EMIT layoutChanged();
}

QList<ClientWindow> X11ClientWindows::clients(const QList<quint32> &ids)
{
    if (!m_available)
        return {};
    xcb_connection_t *c = m_connection.get();
    // An empty `ids` means all clients, so a caller with nothing to ask about must not call this.
    const QList<quint32> windows = ids.isEmpty() ? clientList() : ids;
    const xcb_atom_t extentsAtom = m_connection.atom("_NET_FRAME_EXTENTS");
    const xcb_atom_t typeAtom = m_connection.atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t stateAtom = m_connection.atom("_NET_WM_STATE");
    const xcb_atom_t pidAtom = m_connection.atom("_NET_WM_PID");
    const xcb_atom_t normalType = m_connection.atom("_NET_WM_WINDOW_TYPE_NORMAL");
    QSet<xcb_atom_t> standardTypes;
    for (const char *name : StandardTypes)
        standardTypes.insert(m_connection.atom(name));
    const xcb_atom_t hidden = m_connection.atom("_NET_WM_STATE_HIDDEN");
    const xcb_atom_t fullScreen = m_connection.atom("_NET_WM_STATE_FULLSCREEN");
    const xcb_atom_t above = m_connection.atom("_NET_WM_STATE_ABOVE");
    const xcb_atom_t skipTaskbar = m_connection.atom("_NET_WM_STATE_SKIP_TASKBAR");

    // Eight requests per window, all sent before the first reply is awaited: 50 windows cost
    // roughly one round trip instead of 400.
    struct Cookies
    {
        quint32 window;
        xcb_get_geometry_cookie_t geometry;
        xcb_translate_coordinates_cookie_t position;
        xcb_get_property_cookie_t extents, type, state, pid, transientFor;
        xcb_get_property_cookie_t hints;
    };
    QList<Cookies> cookies;
    cookies.reserve(windows.size());
    for (quint32 window : windows) {
        // The position is translated to the root because the geometry reply gives it relative to
        // the parent, which is usually the window manager's frame.
        cookies.append({ window, xcb_get_geometry(c, window),
            xcb_translate_coordinates(c, window, m_connection.root(), 0, 0),
            askProperty(c, window, extentsAtom, XCB_ATOM_CARDINAL, 4),
            askProperty(c, window, typeAtom, XCB_ATOM_ATOM, 16), askProperty(c, window, stateAtom, XCB_ATOM_ATOM, 32),
            askProperty(c, window, pidAtom, XCB_ATOM_CARDINAL, 1),
            askProperty(c, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 1),
            xcb_icccm_get_wm_normal_hints(c, window) });
    }
    const auto ownPid = quint32(getpid());
    QList<ClientWindow> result;
    for (const Cookies &cookie : std::as_const(cookies)) {
        const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(c, cookie.geometry, nullptr));
        const XcbReply<xcb_translate_coordinates_reply_t> position(
            xcb_translate_coordinates_reply(c, cookie.position, nullptr));
        // Every reply is collected before the check below can skip the window; a cookie left
        // unread would keep its reply stored in the connection.
        const QList<quint32> extents = values(c, cookie.extents);
        const QList<quint32> types = values(c, cookie.type);
        const QList<quint32> states = values(c, cookie.state);
        const QList<quint32> pid = values(c, cookie.pid);
        const QList<quint32> transientFor = values(c, cookie.transientFor);
        xcb_size_hints_t hints {};
        const bool hasHints = xcb_icccm_get_wm_normal_hints_reply(c, cookie.hints, &hints, nullptr) != 0;
        // The window was closed after it was listed, so the result may be shorter than `ids`.
        if (!geometry || !position)
            continue;
        ClientWindow window;
        window.id = cookie.window;
        // The first standard type decides; without one, a window that belongs to no other is a
        // normal one.
        const auto type = std::find_if(
            types.cbegin(), types.cend(), [&standardTypes](quint32 atom) { return standardTypes.contains(atom); });
        window.normal = type == types.cend() ? transientFor.value(0, XCB_NONE) == XCB_NONE : *type == normalType;
        // A window that stays above all others and keeps out of the taskbar is a panel or an
        // overlay (a status pill, a screen that covers a monitor), whatever type it names: moving
        // it out of the strip would tear it from the place it was put.
        if (states.contains(above) && states.contains(skipTaskbar))
            window.normal = false;
        window.minimized = states.contains(hidden);
        window.fullScreen = states.contains(fullScreen);
        // A window without a process number yields 0, which is never our own.
        window.own = pid.value(0) == ownPid;
        // Only a window that gives both limits can be found fixed in size; otherwise the field
        // keeps its default. Equal widths with different heights still count as resizable.
        if (hasHints && (hints.flags & XCB_ICCCM_SIZE_HINT_P_MIN_SIZE)
            && (hints.flags & XCB_ICCCM_SIZE_HINT_P_MAX_SIZE))
            window.resizable = hints.min_width != hints.max_width || hints.min_height != hints.max_height;
        // The property's order is left, right, top, bottom, while QMargins takes left, top, right,
        // bottom: 1, 1, 24, 2 becomes margins of 1, 24, 1, 2.
        if (extents.size() == 4)
            window.extents = QMargins(int(extents[0]), int(extents[2]), int(extents[1]), int(extents[3]));
        // With those margins, a client area of 800 by 600 at 100, 124 gives a frame of 802 by 626
        // at 99, 100.
        const QRect client(position->dst_x, position->dst_y, geometry->width, geometry->height);
        window.frame = client.marginsAdded(window.extents);
        result.append(window);
    }
    return result;
}

QList<QRect> X11ClientWindows::monitors() const
{
    QList<QRect> list;
    // Taken in native pixels, the unit of the frames from `clients`, and not in Qt's scaled
    // coordinates.
    for (QScreen *screen : QGuiApplication::screens())
        list.append(ScreenPixels::nativeGeometry(screen));
    return list;
}

bool X11ClientWindows::buttonsDown()
{
    if (!m_connection.isConnected())
        return false;
    xcb_connection_t *c = m_connection.get();
    // Waits for the server's answer, so this tells the state at the moment of the call; no answer
    // counts as no button held.
    const XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection.root()), nullptr));
    constexpr quint16 buttons
        = XCB_BUTTON_MASK_1 | XCB_BUTTON_MASK_2 | XCB_BUTTON_MASK_3 | XCB_BUTTON_MASK_4 | XCB_BUTTON_MASK_5;
    return reply && (reply->mask & buttons) != 0;
}

void X11ClientWindows::setFrames(const QList<std::pair<ClientWindow, QRect>> &frames)
{
    if (!m_available || frames.isEmpty())
        return;
    xcb_connection_t *c = m_connection.get();
    for (const auto &[window, frame] : frames) {
        const QMargins extents = window.extents;
        // The request carries the size of the client area, not of the frame: a frame of 802 with
        // side borders of 1 and 1 asks for 800.
        const int clientWidth = frame.width() - extents.left() - extents.right();
        // Compared with the frame as `clients` read it, so a mere move leaves the width out and
        // the window is not asked to resize.
        const bool resize = frame.width() != window.frame.width();
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window.id;
        message.type = m_connection.atom("_NET_MOVERESIZE_WINDOW");
        // A move gives 1 + 256 + 512 + 8192 = 8961, and a new width adds 1024. The height is never
        // flagged, so that of `frame` has no effect.
        message.data.data32[0] = NorthWest | HasX | HasY | FromPager | (resize ? HasWidth : 0);
        // A negative position, on a monitor left of or above the root's origin, keeps its bits in
        // the cast and is read as signed at the other end.
        message.data.data32[1] = quint32(frame.x());
        message.data.data32[2] = quint32(frame.y());
        // Borders wider than the frame would give zero or less, which no X window can have.
        message.data.data32[3] = quint32(std::max(clientWidth, 1));
        // Sent to the root with these masks, as the window manager is the client that listens
        // there for such requests.
        xcb_send_event(c, 0, m_connection.root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
    }
    xcb_flush(c);
}

#include "moc_X11ClientWindows.cpp"
