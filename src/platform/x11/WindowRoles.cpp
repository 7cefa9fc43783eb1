#include "x11/WindowRoles.h"

#include "ScreenPixels.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QScreen>
#include <QThread>
#include <QWindow>

#include <cstring>
#include <xcb/xcb_icccm.h>

namespace {

constexpr quint32 AllDesktops = 0xFFFFFFFF;
// Struts come as 12 cardinals: left, right, top, bottom, then the start and end of each.
constexpr quint32 StrutValues = 12;
// A cap on the client list; no desktop has more windows than this.

enum Strut {
    Left,
    Right,
    Top,
    Bottom,
    LeftStartY,
    LeftEndY,
    RightStartY,
    RightEndY,
    TopStartX,
    TopEndX,
    BottomStartX,
    BottomEndX
};

} // namespace

WindowRoles::WindowRoles(XcbConnection &connection)
    : m_connection(connection)
{ }

void WindowRoles::setPanelStates(xcb_window_t window)
{
    xcb_connection_t *c = m_connection.get();
    const xcb_atom_t states[] = {
        m_connection.atom("_NET_WM_STATE_ABOVE"),
        m_connection.atom("_NET_WM_STATE_STICKY"),
        m_connection.atom("_NET_WM_STATE_SKIP_TASKBAR"),
        m_connection.atom("_NET_WM_STATE_SKIP_PAGER"),
    };
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, window, m_connection.atom("_NET_WM_STATE"), XCB_ATOM_ATOM, 32,
        std::size(states), states);
    xcb_change_property(
        c, XCB_PROP_MODE_REPLACE, window, m_connection.atom("_NET_WM_DESKTOP"), XCB_ATOM_CARDINAL, 32, 1, &AllDesktops);
    // Qt maps the window on its own connection: ours must be done by then.
    m_connection.sync();
}

void WindowRoles::makeOverlay(QWindow *window, QScreen *screen)
{
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    if (screen) {
        window->setScreen(screen);
        window->setGeometry(screen->geometry());
    }
    if (m_connection.isConnected())
        setPanelStates(xcb_window_t(window->winId()));
}

void WindowRoles::makeFloatingPanel(QWindow *window)
{
    window->setFlags(Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    if (m_connection.isConnected())
        setPanelStates(xcb_window_t(window->winId()));
}

void WindowRoles::activate(QWindow *window, quint32 timestamp, bool ask)
{
    window->setFlag(Qt::WindowDoesNotAcceptFocus, false);
    if (!m_connection.isConnected() || !window->handle())
        return;
    xcb_connection_t *c = m_connection.get();
    const auto id = xcb_window_t(window->winId());
    // Qt writes the same hint on its own connection; ours has to reach the window manager
    // before the activation request below does.
    xcb_icccm_wm_hints_t hints {};
    xcb_icccm_wm_hints_set_input(&hints, 1);
    xcb_icccm_wm_hints_set_normal(&hints);
    xcb_icccm_set_wm_hints(c, id, &hints);
    if (!ask) {
        xcb_flush(c);
        return;
    }

    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = id;
    message.type = m_connection.atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = 1; // on behalf of an application
    message.data.data32[1] = timestamp == 0 ? XCB_CURRENT_TIME : timestamp;
    message.data.data32[2] = XCB_NONE;
    xcb_send_event(c, 0, m_connection.root(), XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
        reinterpret_cast<const char *>(&message));
    xcb_flush(c);
}

bool WindowRoles::setReservedStrip(QWindow *window, const QRect &strip, const QSet<xcb_window_t> &ours)
{
    if (!m_connection.isConnected() || !window->handle())
        return false;
    const QRect native = ScreenPixels::toNative(strip);
    QScreen *screen = QGuiApplication::screenAt(strip.center());
    const QRect monitor = ScreenPixels::nativeGeometry(screen);
    const int rootWidth = m_connection.screen()->width_in_pixels;
    const int rootHeight = m_connection.screen()->height_in_pixels;
    quint32 s[StrutValues] = {};
    // A strut is a distance from the root's edge: it may stack beside another dock at that edge,
    // but only where the monitor's edge is the root's, and never outside the root.
    const bool inRoot = !native.isEmpty() && native.left() >= 0 && native.top() >= 0 && native.right() < rootWidth
        && native.bottom() < rootHeight;
    if (inRoot && screen) {
        const QRect usable = usablePixels(screen, ours);
        if (monitor.left() <= 0 && native.left() <= usable.left()) {
            s[Left] = quint32(native.right() + 1);
            s[LeftStartY] = quint32(native.top());
            s[LeftEndY] = quint32(native.bottom());
        } else if (monitor.right() + 1 >= rootWidth && native.right() >= usable.right()) {
            s[Right] = quint32(rootWidth - native.left());
            s[RightStartY] = quint32(native.top());
            s[RightEndY] = quint32(native.bottom());
        }
    }
    const bool reserving = s[Left] != 0 || s[Right] != 0;

    xcb_connection_t *c = m_connection.get();
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t typeAtom = m_connection.atom("_NET_WM_WINDOW_TYPE");
    const xcb_atom_t type = m_connection.atom(reserving ? "_NET_WM_WINDOW_TYPE_DOCK" : "_NET_WM_WINDOW_TYPE_NORMAL");
    const bool typeChanged = m_connection.cardinals(id, typeAtom, XCB_ATOM_ATOM, 1).value(0) != type;
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, typeAtom, XCB_ATOM_ATOM, 32, 1, &type);
    if (reserving) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, id, m_connection.atom("_NET_WM_STRUT_PARTIAL"), XCB_ATOM_CARDINAL,
            32, StrutValues, s);
        xcb_change_property(
            c, XCB_PROP_MODE_REPLACE, id, m_connection.atom("_NET_WM_STRUT"), XCB_ATOM_CARDINAL, 32, 4, s);
    } else {
        xcb_delete_property(c, id, m_connection.atom("_NET_WM_STRUT_PARTIAL"));
        xcb_delete_property(c, id, m_connection.atom("_NET_WM_STRUT"));
    }
    m_connection.sync();
    // The states go with the unmap; they are written again before Qt maps the window anew.
    if (typeChanged && window->isVisible())
        remap(window);
    return reserving;
}

void WindowRoles::remap(QWindow *window)
{
    // Unmapping and mapping anew is an exchange with the window manager, which reads the
    // window's type only when it takes the window in. A map request it has not handled yet is
    // lost to an unmap sent now, and a map sent while it still holds the unmapped window in its
    // frame is lost with the frame; it also erases the states only once it has let go. So each
    // step waits for the window manager to finish the one before. Without a window manager
    // both waits end at once; a hung one costs only the bound.
    const auto id = xcb_window_t(window->winId());
    const xcb_atom_t state = m_connection.atom("WM_STATE");
    const auto waitFor = [](const auto &done) {
        const QDeadlineTimer deadline(std::chrono::milliseconds(500));
        while (!done() && !deadline.hasExpired())
            QThread::msleep(2);
    };
    xcb_connection_t *c = m_connection.get();
    waitFor([&] {
        const XcbReply<xcb_get_window_attributes_reply_t> reply(
            xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, id), nullptr));
        return !reply || reply->map_state == XCB_MAP_STATE_VIEWABLE;
    });
    const QRect geometry = window->geometry();
    window->hide();
    waitFor([&] {
        const QList<quint32> values = m_connection.cardinals(id, state, state, 1);
        return values.isEmpty() || values.first() == XCB_ICCCM_WM_STATE_WITHDRAWN;
    });
    setPanelStates(id);
    window->setGeometry(geometry);
    window->show();
}

QRect WindowRoles::usableArea(QScreen *screen, const QSet<xcb_window_t> &ours)
{
    if (!screen)
        return {};
    if (!m_connection.isConnected())
        return screen->geometry();
    return ScreenPixels::toLogical(usablePixels(screen, ours), screen);
}

QRect WindowRoles::usablePixels(QScreen *screen, const QSet<xcb_window_t> &ours)
{
    const QRect monitor = ScreenPixels::nativeGeometry(screen);
    const int rootWidth = m_connection.screen()->width_in_pixels;
    const int rootHeight = m_connection.screen()->height_in_pixels;

    xcb_connection_t *c = m_connection.get();
    const QList<quint32> clients = m_connection.cardinals(
        m_connection.root(), m_connection.atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, XcbConnection::MaxClients);
    const xcb_atom_t partialAtom = m_connection.atom("_NET_WM_STRUT_PARTIAL");
    const xcb_atom_t strutAtom = m_connection.atom("_NET_WM_STRUT");
    QList<std::pair<xcb_get_property_cookie_t, xcb_get_property_cookie_t>> cookies;
    for (quint32 client : clients) {
        if (ours.contains(client))
            continue;
        cookies.append({ xcb_get_property(c, 0, client, partialAtom, XCB_ATOM_CARDINAL, 0, StrutValues),
            xcb_get_property(c, 0, client, strutAtom, XCB_ATOM_CARDINAL, 0, 4) });
    }

    int left = monitor.left();
    int top = monitor.top();
    int right = monitor.right() + 1;
    int bottom = monitor.bottom() + 1;
    for (const auto &[partialCookie, strutCookie] : std::as_const(cookies)) {
        const XcbReply<xcb_get_property_reply_t> partial(xcb_get_property_reply(c, partialCookie, nullptr));
        const XcbReply<xcb_get_property_reply_t> plain(xcb_get_property_reply(c, strutCookie, nullptr));
        quint32 s[StrutValues] = {};
        if (partial && partial->format == 32 && xcb_get_property_value_length(partial.get()) == int(StrutValues * 4)) {
            std::memcpy(s, xcb_get_property_value(partial.get()), sizeof s);
        } else if (plain && plain->format == 32 && xcb_get_property_value_length(plain.get()) == 16) {
            std::memcpy(s, xcb_get_property_value(plain.get()), 4 * sizeof(quint32));
            // A plain strut spans its whole edge.
            s[LeftEndY] = s[RightEndY] = quint32(rootHeight - 1);
            s[TopEndX] = s[BottomEndX] = quint32(rootWidth - 1);
        } else {
            continue;
        }
        // Each strut is a band along an edge of the whole screen; it takes from this monitor
        // only where the band overlaps it.
        const auto spans = [](qint64 start, qint64 end, int low, int high) { return start < high && end >= low; };
        if (s[Left] > 0 && spans(s[LeftStartY], s[LeftEndY], monitor.top(), monitor.bottom() + 1))
            left = std::max<qint64>(left, std::min<qint64>(s[Left], right));
        if (s[Right] > 0 && spans(s[RightStartY], s[RightEndY], monitor.top(), monitor.bottom() + 1))
            right = std::min<qint64>(right, std::max<qint64>(qint64(rootWidth) - s[Right], left));
        if (s[Top] > 0 && spans(s[TopStartX], s[TopEndX], monitor.left(), monitor.right() + 1))
            top = std::max<qint64>(top, std::min<qint64>(s[Top], bottom));
        if (s[Bottom] > 0 && spans(s[BottomStartX], s[BottomEndX], monitor.left(), monitor.right() + 1))
            bottom = std::min<qint64>(bottom, std::max<qint64>(qint64(rootHeight) - s[Bottom], top));
    }
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

bool WindowRoles::compositing()
{
    if (!m_connection.isConnected())
        return false;
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_connection.screenNumber());
    xcb_connection_t *c = m_connection.get();
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(c, xcb_get_selection_owner(c, m_connection.atom(name.constData())), nullptr));
    return owner && owner->owner != XCB_NONE;
}

void WindowRoles::reassertAbove(const QList<xcb_window_t> &windows)
{
    if (!m_connection.isConnected())
        return;
    xcb_connection_t *c = m_connection.get();
    // A state that does not change makes no window manager look again: off, then on.
    for (const xcb_window_t window : windows) {
        for (const quint32 action : { 0u /* remove */, 1u /* add */ }) {
            xcb_client_message_event_t message {};
            message.response_type = XCB_CLIENT_MESSAGE;
            message.format = 32;
            message.window = window;
            message.type = m_connection.atom("_NET_WM_STATE");
            message.data.data32[0] = action;
            message.data.data32[1] = m_connection.atom("_NET_WM_STATE_ABOVE");
            message.data.data32[3] = 1; // from an application
            xcb_send_event(c, 0, m_connection.root(),
                XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                reinterpret_cast<const char *>(&message));
        }
    }
    xcb_flush(c);
}
