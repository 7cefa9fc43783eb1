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

#include <cmath>
#include <xcb/screensaver.h>
#include <xcb/shape.h>
#include <xcb/xfixes.h>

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

    if (!m_connection->isConnected() || m_control == Control::Wayland)
        return;
    // The root's properties tell when a window manager comes and what it does; the hot key
    // waits for one, since a grab taken before it could take its own keys away.
    m_hotKey = new HotKeyGrab(*m_connection, this);
    connect(m_hotKey, &HotKeyGrab::pressed, this, &WindowSystem::hotKeyPressed);
    connect(m_hotKey, &HotKeyGrab::changed, this, &WindowSystem::hotKeyChanged);
    connect(m_connection.get(), &XcbConnection::eventReceived, this, &X11WindowSystem::handleEvent);
    connect(m_connection.get(), &XcbConnection::eventsRead, this, [this] {
        if (std::exchange(m_activeWindowChanged, false) && m_control == Control::Available)
            followActiveWindow();
        if (std::exchange(m_activationChanged, false))
            followActivation();
    });
    // A window manager that just announced itself goes on setting up the root's properties and
    // binds its keys somewhere in between: openbox binds them only after it has set its client
    // list and work area. It counts as ready once its root has been still for a moment.
    m_windowManagerSettling.setSingleShot(true);
    m_windowManagerSettling.setInterval(250);
    connect(&m_windowManagerSettling, &QTimer::timeout, this, [this] {
        if (std::exchange(m_windowManagerStarting, false))
            m_hotKey->windowManagerReady();
    });
    const quint32 mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection->get(), m_connection->root(), XCB_CW_EVENT_MASK, &mask);
    // A window manager that runs already has bound its keys.
    const std::optional<QByteArray> windowManager = windowManagerName();
    m_hotKey->setWindowManager(windowManager);
    if (windowManager)
        m_hotKey->windowManagerReady();
    // The user turning to one of our windows may find a key free that another program held.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            m_hotKey->retry();
    });
    watchCompositor();
    if (m_control == Control::Available)
        startControl();
}

void X11WindowSystem::startControl()
{
    if (std::exchange(m_controlStarted, true))
        return;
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

std::optional<QByteArray> X11WindowSystem::windowManagerName()
{
    const xcb_atom_t check = m_connection->atom("_NET_SUPPORTING_WM_CHECK");
    const quint32 window = m_connection->cardinals(m_connection->root(), check, XCB_ATOM_WINDOW, 1).value(0);
    // A window manager that quit leaves the property behind, naming a window that is gone.
    if (window == XCB_NONE || m_connection->cardinals(window, check, XCB_ATOM_WINDOW, 1).value(0) != window)
        return std::nullopt;
    return m_connection->text(window, m_connection->atom("_NET_WM_NAME"), 256);
}

void X11WindowSystem::followWindowManager()
{
    const std::optional<QByteArray> name = windowManagerName();
    m_windowManagerStarting = name.has_value();
    if (m_windowManagerStarting)
        m_windowManagerSettling.start();
    else
        m_windowManagerSettling.stop();
    m_hotKey->setWindowManager(name);
    const Control control = probe();
    if (control != m_control) {
        m_control = control;
        if (m_control == Control::Available)
            startControl();
    }
}

X11WindowSystem::~X11WindowSystem()
{
    // The grab is released on the connection, which goes before the children do.
    delete m_hotKey;
    delete m_clientWindows;
}

void X11WindowSystem::roundTrip()
{
    m_connection->roundTrip();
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
        if (change->atom == m_connection->atom("_NET_SUPPORTING_WM_CHECK")) {
            followWindowManager();
            return;
        }
        if (m_windowManagerStarting)
            m_windowManagerSettling.start();
        if (m_control != Control::Available)
            return;
        if (change->atom == m_connection->atom("_NET_ACTIVE_WINDOW")) {
            m_activeWindowChanged = true;
            m_activationChanged = m_activation.has_value();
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
    if (type == XCB_KEY_PRESS || type == XCB_KEY_RELEASE || type == XCB_MAPPING_NOTIFY) {
        m_hotKey->handleEvent(event);
        return;
    }
    if (m_activation) {
        // The window being activated was mapped, unmapped or became viewable, got or lost the
        // keyboard.
        xcb_window_t window = XCB_NONE;
        if (type == XCB_MAP_NOTIFY)
            window = reinterpret_cast<const xcb_map_notify_event_t *>(event)->window;
        else if (type == XCB_UNMAP_NOTIFY)
            window = reinterpret_cast<const xcb_unmap_notify_event_t *>(event)->window;
        else if (type == XCB_FOCUS_IN || type == XCB_FOCUS_OUT)
            window = reinterpret_cast<const xcb_focus_in_event_t *>(event)->event;
        else if (type == XCB_VISIBILITY_NOTIFY)
            window = reinterpret_cast<const xcb_visibility_notify_event_t *>(event)->window;
        if (window != XCB_NONE && window == m_activation->id) {
            // Once the keyboard has been there, the activation is through, whatever comes after
            // in the same batch: the user may already have moved on.
            const auto *focus = reinterpret_cast<const xcb_focus_in_event_t *>(event);
            if (type == XCB_FOCUS_IN && focus->detail != XCB_NOTIFY_DETAIL_POINTER)
                endActivation();
            else
                m_activationChanged = true;
        }
    }
    if (m_xfixesFirstEvent != 0 && type == m_xfixesFirstEvent + XCB_XFIXES_SELECTION_NOTIFY) {
        const bool compositing = m_roles->compositing();
        if (compositing != m_compositing) {
            m_compositing = compositing;
            for (const Cut &cut : std::as_const(m_cuts))
                applyCard(cut.window);
            Q_EMIT compositingChanged();
        }
    }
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
    m_floating.removeAll(nullptr);
    m_panels.append(window);
    m_floating.append(window);
    m_roles->makeFloatingPanel(window);
    // A sidebar coming up may find a key free that another program held.
    connect(window, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible && m_hotKey)
            m_hotKey->retry();
    });
}

bool X11WindowSystem::setReservedStrip(QWindow *window, const QRect &strip)
{
    return m_roles->setReservedStrip(window, strip, ownWindows());
}

void X11WindowSystem::activate(QWindow *window, quint32 timestamp)
{
    if (!m_connection->isConnected() || m_control == Control::Wayland || !window->handle()) {
        m_roles->activate(window, timestamp);
        return;
    }
    // A request for a window that is not mapped yet can reach the window manager before the
    // window does; it is made once the window is there.
    m_roles->activate(window, timestamp, false);
    if (m_floating.contains(window))
        giveBackWhenLeft(window);
    // Window managers drop an activation that reaches them before the window is theirs, or
    // leave the keyboard where it was: the activation is followed until the keyboard is there.
    if (m_activation && m_activation->id != xcb_window_t(window->winId()))
        endActivation();
    m_activation = Activation { window, xcb_window_t(window->winId()), timestamp, 0 };
    // A window manager maps the window before its frame: the window can be set the keyboard
    // once it is viewable, which its visibility notice tells.
    const quint32 mask
        = XCB_EVENT_MASK_STRUCTURE_NOTIFY | XCB_EVENT_MASK_FOCUS_CHANGE | XCB_EVENT_MASK_VISIBILITY_CHANGE;
    xcb_change_window_attributes(m_connection->get(), m_activation->id, XCB_CW_EVENT_MASK, &mask);
    followActivation();
}

void X11WindowSystem::followActivation()
{
    if (!m_activation)
        return;
    Activation &activation = *m_activation;
    if (!activation.window || !activation.window->isVisible()) {
        endActivation();
        return;
    }
    xcb_connection_t *c = m_connection->get();
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, activation.id), nullptr));
    if (!attributes) {
        endActivation();
        return;
    }
    // Its visibility notice comes once the window manager has mapped it and its frame.
    if (attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
        return;
    }
    const auto focus = [&] {
        const XcbReply<xcb_get_input_focus_reply_t> reply(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        return reply ? reply->focus : xcb_window_t(XCB_NONE);
    };
    // Done once the keyboard is there: whatever moves it on later is the user's doing.
    if (focus() == activation.id) {
        endActivation();
        return;
    }
    // A window manager that keeps the keyboard elsewhere wins in the end.
    constexpr int maxAsks = 4;
    if (activation.asks++ >= maxAsks) {
        QWindow *refused = activation.window;
        endActivation();
        Q_EMIT keyboardRefused(refused);
        return;
    }
    // The window manager is asked again, and the keyboard is set on the window at once, on
    // behalf of the same user action; where the window manager moved the focus since, that
    // action's time is too early for the server, and the present moment stands in.
    m_roles->activate(activation.window, activation.timestamp);
    const xcb_timestamp_t time = activation.timestamp == 0 ? XCB_CURRENT_TIME : activation.timestamp;
    xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, activation.id, time);
    if (time != XCB_CURRENT_TIME && focus() != activation.id)
        xcb_set_input_focus(c, XCB_INPUT_FOCUS_PARENT, activation.id, XCB_CURRENT_TIME);
    xcb_flush(c);
}

void X11WindowSystem::endActivation()
{
    if (!m_activation)
        return;
    // Moves and focus changes of our own windows need not wake us while nothing waits for them.
    if (m_activation->window) {
        const quint32 mask = 0;
        xcb_change_window_attributes(m_connection->get(), m_activation->id, XCB_CW_EVENT_MASK, &mask);
        xcb_flush(m_connection->get());
    }
    m_activation.reset();
}

void X11WindowSystem::giveBackWhenLeft(QWindow *window)
{
    m_givingBack.removeAll(nullptr);
    if (m_givingBack.contains(window))
        return;
    m_givingBack.append(window);
    // Taken for one action, the keyboard goes back with the window's input hint: until it is
    // activated again, the window manager gives it no keyboard, so a close request or typing
    // never lands on it by mistake.
    connect(window, &QWindow::activeChanged, this, [this, window] {
        if (window->isActive())
            return;
        m_givingBack.removeAll(window);
        disconnect(window, &QWindow::activeChanged, this, nullptr);
        window->setFlag(Qt::WindowDoesNotAcceptFocus, true);
    });
}

QRect X11WindowSystem::usableArea(QScreen *screen) const
{
    return m_roles->usableArea(screen, ownWindows());
}

bool X11WindowSystem::compositing() const
{
    if (m_compositing)
        return *m_compositing;
    return m_roles->compositing();
}

void X11WindowSystem::watchCompositor()
{
    xcb_connection_t *c = m_connection->get();
    const xcb_query_extension_reply_t *shape = xcb_get_extension_data(c, &xcb_shape_id);
    m_hasShape = shape && shape->present;
    const xcb_query_extension_reply_t *xfixes = xcb_get_extension_data(c, &xcb_xfixes_id);
    if (!xfixes || !xfixes->present)
        return;
    const XcbReply<xcb_xfixes_query_version_reply_t> version(xcb_xfixes_query_version_reply(
        c, xcb_xfixes_query_version(c, XCB_XFIXES_MAJOR_VERSION, XCB_XFIXES_MINOR_VERSION), nullptr));
    if (!version)
        return;
    m_xfixesFirstEvent = xfixes->first_event;
    m_compositing = m_roles->compositing();
    // A compositing manager owns this selection while it runs: its coming and going are told,
    // so nothing has to look.
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(m_connection->screenNumber());
    xcb_xfixes_select_selection_input(c, m_connection->root(), m_connection->atom(name.constData()),
        XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
            | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    xcb_flush(c);
}

void X11WindowSystem::setVisibleCards(QWindow *window, const QList<VisibleCard> &cards)
{
    if (!m_connection->isConnected() || m_control == Control::Wayland || !m_hasShape)
        return;
    m_cuts.removeIf([window](const Cut &cut) { return !cut.window || cut.window == window; });
    if (!cards.isEmpty())
        m_cuts.append({ window, cards });
    applyCard(window);
}

void X11WindowSystem::applyCard(QWindow *window)
{
    if (!window || !window->handle())
        return;
    xcb_connection_t *c = m_connection->get();
    const auto id = xcb_window_t(window->winId());
    const auto found
        = std::find_if(m_cuts.cbegin(), m_cuts.cend(), [window](const Cut &cut) { return cut.window == window; });
    if (found == m_cuts.cend() || compositing()) {
        // Uncut: the whole window again.
        for (const xcb_shape_kind_t kind : { XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT })
            xcb_shape_mask(c, XCB_SHAPE_SO_SET, kind, id, 0, 0, XCB_NONE);
        xcb_flush(c);
        return;
    }
    // Each rounded rectangle in the window's pixels, a row at a time where its corners curve.
    const qreal ratio = window->devicePixelRatio();
    std::vector<xcb_rectangle_t> rows;
    for (const VisibleCard &visible : found->cards) {
        const QRect card(QPoint(qRound(visible.rect.left() * ratio), qRound(visible.rect.top() * ratio)),
            QSize(qRound(visible.rect.width() * ratio), qRound(visible.rect.height() * ratio)));
        if (card.isEmpty())
            continue;
        const int radius = std::min({ qRound(visible.radius * ratio), card.width() / 2, card.height() / 2 });
        const auto row = [&](int y, int inset) {
            rows.push_back(
                { qint16(card.left() + inset), qint16(y), quint16(std::max(0, card.width() - 2 * inset)), 1 });
        };
        for (int i = 0; i < radius; ++i) {
            const double dy = radius - i - 0.5;
            const int inset = int(std::lround(radius - std::sqrt(std::max(0.0, double(radius) * radius - dy * dy))));
            row(card.top() + i, inset);
            row(card.bottom() - i, inset);
        }
        rows.push_back({ qint16(card.left()), qint16(card.top() + radius), quint16(card.width()),
            quint16(std::max(0, card.height() - 2 * radius)) });
    }
    for (const xcb_shape_kind_t kind : { XCB_SHAPE_SK_BOUNDING, XCB_SHAPE_SK_INPUT })
        xcb_shape_rectangles(
            c, XCB_SHAPE_SO_SET, kind, XCB_CLIP_ORDERING_UNSORTED, id, 0, 0, quint32(rows.size()), rows.data());
    xcb_flush(c);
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
