#include "x11/X11WindowSystem.h"

#include "ApplicationDirectory.h"
#include "ScreenPixels.h"
#include "dbus/LogindWake.h"
#include "dbus/SessionIdleTime.h"
#include "support/AppIdAliases.h"
#include "x11/HotKeyGrab.h"
#include "x11/IdleAlarms.h"
#include "x11/WindowIdentity.h"
#include "x11/WindowRoles.h"
#include "x11/X11ClientWindows.h"
#include "x11/XkbStateEvents.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QWindow>

#include <xcb/screensaver.h>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcPlatform, "com.zelmo.kolvexa.platform")

// The identifier of this program: its own windows (the day window) are in front as itself.
const QString OwnAppId = u"com.zelmo.kolvexa"_s;

} // namespace

X11WindowSystem::X11WindowSystem(ApplicationDirectory &directory, const QDBusConnection &systemBus,
    const QDBusConnection &sessionBus, QObject *parent)
    : WindowSystem(parent)
    , m_directory(directory)
    , m_connection(std::make_unique<XcbConnection>())
    , m_identity(std::make_unique<WindowIdentity>(*m_connection, directory))
    , m_roles(std::make_unique<WindowRoles>(*m_connection))
{
    m_wake = new LogindWake(systemBus, this);
    connect(m_wake, &LogindWake::woke, this, &WindowSystem::woke);

    m_control = probe();
    const auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (xcb_connection_t *toolkit = x11 ? x11->connection() : nullptr) {
        const xcb_setup_t *setup = xcb_get_setup(toolkit);
        m_ownIdBase = setup->resource_id_base;
        m_ownIdMask = setup->resource_id_mask;
    }
    // Keyboard state changes in other applications need not wake us.
    new XkbStateEvents(this);
    // Without a window manager yet, the client windows wait for one to start.
    if (m_connection->isConnected() && m_control != Control::Wayland)
        m_clientWindows = new X11ClientWindows(*m_connection, this);
    if (m_control != Control::Available)
        qCInfo(lcPlatform) << "Kolvexa: other applications cannot be watched or hidden here:" << m_control;

    if (m_connection->isConnected()) {
        const xcb_query_extension_reply_t *screenSaver
            = xcb_get_extension_data(m_connection->get(), &xcb_screensaver_id);
        m_hasScreenSaver = screenSaver && screenSaver->present;
    }
    if (!m_hasScreenSaver || m_control == Control::Wayland)
        m_sessionIdle = new SessionIdleTime(sessionBus, this);
    if (m_connection->isConnected() && m_control != Control::Wayland)
        m_idleAlarms = std::make_unique<IdleAlarms>(*m_connection);

    if (m_control != Control::Available)
        return;
    m_hotKey = new HotKeyGrab(*m_connection, this);
    connect(m_hotKey, &HotKeyGrab::pressed, this, &WindowSystem::hotKeyPressed);
    connect(m_hotKey, &HotKeyGrab::changed, this, &WindowSystem::hotKeyChanged);
    connect(m_connection.get(), &XcbConnection::eventReceived, this, &X11WindowSystem::handleEvent);
    connect(m_connection.get(), &XcbConnection::eventsRead, this, [this] {
        if (std::exchange(m_activeWindowChanged, false))
            followActiveWindow();
    });
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection->get(), m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    const auto watchScreen = [this](QScreen *screen) {
        connect(screen, &QScreen::geometryChanged, this, &WindowSystem::usableAreasChanged);
    };
    for (QScreen *screen : QGuiApplication::screens())
        watchScreen(screen);
    connect(qApp, &QGuiApplication::screenAdded, this, [this, watchScreen](QScreen *screen) {
        watchScreen(screen);
        Q_EMIT usableAreasChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, this, &WindowSystem::usableAreasChanged);
    connect(&m_directory, &ApplicationDirectory::changed, this, [this] {
        m_identity->clear();
        followActiveWindow();
    });
    followActiveWindow();
}

X11WindowSystem::~X11WindowSystem()
{
    // The grab is released on the connection, which goes before the children do.
    delete m_hotKey;
    delete m_clientWindows;
}

ClientWindows *X11WindowSystem::clientWindows()
{
    return m_clientWindows;
}

WindowSystem::Control X11WindowSystem::probe()
{
    if (qgetenv("XDG_SESSION_TYPE") == "wayland" || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        return Control::Wayland;
    if (!m_connection->isConnected())
        return Control::NoDisplay;
    const QList<quint32> supported = m_connection->cardinals(
        m_connection->root(), m_connection->atom("_NET_SUPPORTED"), XCB_ATOM_ATOM, XcbConnection::MaxAtoms);
    const bool complete = supported.contains(m_connection->atom("_NET_ACTIVE_WINDOW"))
        && supported.contains(m_connection->atom("_NET_CLIENT_LIST"));
    return complete ? Control::Available : Control::WindowManagerLacksSupport;
}

void X11WindowSystem::handleEvent(const xcb_generic_event_t *event)
{
    const quint8 type = event->response_type & 0x7f;
    if (type == XCB_PROPERTY_NOTIFY) {
        const auto *change = reinterpret_cast<const xcb_property_notify_event_t *>(event);
        if (change->window != m_connection->root())
            return;
        if (change->atom == m_connection->atom("_NET_ACTIVE_WINDOW")) {
            m_activeWindowChanged = true;
        } else if (change->atom == m_connection->atom("_NET_WORKAREA")) {
            // Window managers recompute the work area whenever a strut comes, goes or changes.
            Q_EMIT usableAreasChanged();
        } else if (change->atom == m_connection->atom("_NET_CLIENT_LIST")) {
            const QList<quint32> list = m_connection->cardinals(m_connection->root(),
                m_connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, XcbConnection::MaxClients);
            m_identity->keepOnly(QSet<xcb_window_t>(list.cbegin(), list.cend()));
        }
        return;
    }
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_MAPPING_NOTIFY)
        m_hotKey->handleEvent(event);
}

void X11WindowSystem::followActiveWindow()
{
    const QList<quint32> active
        = m_connection->cardinals(m_connection->root(), m_connection->atom("_NET_ACTIVE_WINDOW"), XCB_ATOM_WINDOW, 1);
    const xcb_window_t window = active.value(0, XCB_NONE);
    // Window managers clear the active window on the way from one window to the next (openbox
    // does on every switch, in its own round trip): no window in front leaves the last
    // application in front, as a desktop always has one.
    if (window == XCB_NONE)
        return;
    if (isOwnPanel(window)) {
        restackOverlays(window);
        return;
    }
    QString appId;
    QString key;
    const bool own = ownWindows().contains(window);
    // A window of ours that is closed already, such as an overlay the user just left: the window
    // manager still names it until it has moved the focus on, and that move tells where it went.
    // Asked about the gone window, we would take it for an unknown application in front.
    if (!own && isFromOurRange(window))
        return;
    if (own) {
        appId = OwnAppId;
        key = appId;
    } else {
        appId = m_identity->appIdOf(window);
        if (!appId.isEmpty()) {
            key = appId;
        } else {
            const quint32 pid = m_identity->pidOf(window);
            key = pid != 0 ? u"pid:%1"_s.arg(pid) : u"window:%1"_s.arg(window);
        }
    }
    if (key == m_frontmostKey && appId == m_frontmostAppId)
        return;
    m_frontmostKey = key;
    m_frontmostAppId = appId;
    Q_EMIT frontmostChanged(appId);
}

QSet<xcb_window_t> X11WindowSystem::ownWindows() const
{
    QSet<xcb_window_t> own;
    if (QGuiApplication::platformName() != u"xcb"_s)
        return own;
    const QWindowList windows = QGuiApplication::topLevelWindows();
    for (QWindow *window : windows) {
        if (window->handle())
            own.insert(xcb_window_t(window->winId()));
    }
    return own;
}

void X11WindowSystem::restackOverlays(xcb_window_t active)
{
    // Window managers keep a full-screen window above others while the focus is on it or on
    // another monitor, as of the last time they looked at it (openbox when its state changes).
    // Once one of our overlays has the keyboard, the others are looked at again, so a
    // full-screen window on their monitor cannot stay above them.
    QList<xcb_window_t> others;
    for (const QPointer<QWindow> &overlay : std::as_const(m_overlays)) {
        if (overlay && overlay->isVisible() && overlay->handle() && xcb_window_t(overlay->winId()) != active)
            others.append(xcb_window_t(overlay->winId()));
    }
    if (!others.isEmpty())
        m_roles->reassertAbove(others);
}

bool X11WindowSystem::isOwnPanel(xcb_window_t window) const
{
    for (const QPointer<QWindow> &panel : m_panels) {
        if (panel && panel->handle() && xcb_window_t(panel->winId()) == window)
            return true;
    }
    return false;
}

bool X11WindowSystem::isFromOurRange(xcb_window_t window) const
{
    return m_ownIdMask != 0 && (window & ~m_ownIdMask) == m_ownIdBase;
}

bool X11WindowSystem::isRegularType(xcb_window_t window) const
{
    const QList<quint32> types
        = m_connection->cardinals(window, m_connection->atom("_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32);
    return types.isEmpty() || types.contains(m_connection->atom("_NET_WM_WINDOW_TYPE_NORMAL"))
        || types.contains(m_connection->atom("_NET_WM_WINDOW_TYPE_DIALOG"));
}

QList<X11WindowSystem::Client> X11WindowSystem::clients() const
{
    QList<Client> result;
    if (m_control != Control::Available)
        return result;
    const QList<quint32> list = m_connection->cardinals(
        m_connection->root(), m_connection->atom("_NET_CLIENT_LIST"), XCB_ATOM_WINDOW, XcbConnection::MaxClients);
    const QSet<xcb_window_t> own = ownWindows();
    for (quint32 window : list) {
        if (own.contains(window))
            continue;
        // A window that is gone by now reads as nothing and is skipped.
        const QString appId = m_identity->appIdOf(window);
        if (!appId.isEmpty())
            result.append({ window, appId, isRegularType(window) });
    }
    return result;
}

QStringList X11WindowSystem::runningAppIds() const
{
    QStringList ids;
    for (const Client &client : clients()) {
        if (client.regular && !ids.contains(client.appId))
            ids.append(client.appId);
    }
    return ids;
}

void X11WindowSystem::hideApplications(const QSet<QString> &appIds)
{
    if (m_control != Control::Available || appIds.isEmpty())
        return;
    const QList<Client> all = clients();
    QSet<QString> regular;
    for (const Client &client : all) {
        if (client.regular)
            regular.insert(client.appId);
    }
    xcb_connection_t *c = m_connection->get();
    for (const Client &client : all) {
        if (!regular.contains(client.appId))
            continue;
        const bool blocked = std::any_of(
            appIds.cbegin(), appIds.cend(), [&](const QString &id) { return AppIdAliases::matches(id, client.appId); });
        if (!blocked)
            continue;
        // ICCCM: a client asks to be iconified with WM_CHANGE_STATE; the window manager obeys
        // for any sender.
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = client.window;
        message.type = m_connection->atom("WM_CHANGE_STATE");
        message.data.data32[0] = 3; // IconicState
        xcb_send_event(c, 0, m_connection->root(),
            XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
            reinterpret_cast<const char *>(&message));
    }
    xcb_flush(c);
}

double X11WindowSystem::idleSeconds()
{
    if (m_hasScreenSaver && m_control != Control::Wayland) {
        xcb_connection_t *c = m_connection->get();
        const XcbReply<xcb_screensaver_query_info_reply_t> info(
            xcb_screensaver_query_info_reply(c, xcb_screensaver_query_info(c, m_connection->root()), nullptr));
        if (info)
            return info->ms_since_user_input / 1000.0;
        return 0;
    }
    return m_sessionIdle ? m_sessionIdle->seconds() : 0;
}

bool X11WindowSystem::idleFor(double seconds)
{
    if (m_idleAlarms && m_idleAlarms->isAvailable())
        return m_idleAlarms->idleFor(seconds);
    return WindowSystem::idleFor(seconds);
}

PointerState X11WindowSystem::pointer() const
{
    PointerState state;
    if (!m_connection->isConnected() || m_control == Control::Wayland)
        return state;
    xcb_connection_t *c = m_connection->get();
    const XcbReply<xcb_query_pointer_reply_t> reply(
        xcb_query_pointer_reply(c, xcb_query_pointer(c, m_connection->root()), nullptr));
    if (!reply)
        return state;
    state.position = ScreenPixels::toLogical(QPoint(reply->root_x, reply->root_y));
    const std::pair<quint16, Qt::MouseButton> buttons[] = { { XCB_BUTTON_MASK_1, Qt::LeftButton },
        { XCB_BUTTON_MASK_2, Qt::MiddleButton }, { XCB_BUTTON_MASK_3, Qt::RightButton } };
    for (const auto &[mask, button] : buttons) {
        if (reply->mask & mask)
            state.buttons |= button;
    }
    state.screen = QGuiApplication::screenAt(state.position);
    return state;
}

void X11WindowSystem::makeOverlay(QWindow *window, QScreen *screen)
{
    m_panels.removeAll(nullptr);
    m_overlays.removeAll(nullptr);
    m_panels.append(window);
    m_overlays.append(window);
    m_roles->makeOverlay(window, screen);
}

void X11WindowSystem::makeFloatingPanel(QWindow *window)
{
    m_panels.removeAll(nullptr);
    m_panels.append(window);
    m_roles->makeFloatingPanel(window);
}

bool X11WindowSystem::setReservedStrip(QWindow *window, const QRect &strip)
{
    return m_roles->setReservedStrip(window, strip, ownWindows());
}

void X11WindowSystem::activate(QWindow *window, quint32 timestamp)
{
    m_roles->activate(window, timestamp);
}

QRect X11WindowSystem::usableArea(QScreen *screen) const
{
    return m_roles->usableArea(screen, ownWindows());
}

bool X11WindowSystem::compositing() const
{
    return m_roles->compositing();
}

QuickAddHotKey X11WindowSystem::registerHotKey()
{
    if (!m_hotKey) {
        qCCritical(lcQuickAdd, "hotkey registration failed: install %d, register %d", 0, -1);
        return QuickAddHotKey::None;
    }
    return m_hotKey->grab();
}

#include "moc_X11WindowSystem.cpp"
