#pragma once

// The window system of an X11 session with an EWMH window manager, on a connection of its own.
// Nothing here runs on a timer: the application in front follows the root's _NET_ACTIVE_WINDOW
// and _NET_CLIENT_LIST, the idle thresholds follow the server's alarms, everything else is asked
// when the caller asks. In a Wayland session,
// without a display or under a window manager that does not report the active window, the
// application control is off and idle time comes from the session bus.

#include "WindowSystem.h"
#include "x11/XcbConnection.h"

#include <QDBusConnection>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <memory>
#include <optional>

class ApplicationDirectory;
class HotKeyGrab;
class IdleAlarms;
class LogindWake;
class SessionIdleTime;
class WindowIdentity;
class WindowRoles;
class X11ClientWindows;

class X11WindowSystem : public WindowSystem
{
    Q_OBJECT

public:
    // `systemBus` carries logind's sleep signals, `sessionBus` the idle monitors of a Wayland
    // desktop; tests hand in private buses.
    X11WindowSystem(ApplicationDirectory &directory, const QDBusConnection &systemBus,
        const QDBusConnection &sessionBus, QObject *parent = nullptr);
    ~X11WindowSystem() override;

    Control applicationControl() const override { return m_control; }
    QString frontmostAppId() const override { return m_frontmostAppId; }
    QStringList runningAppIds() const override;
    void hideApplications(const QSet<QString> &appIds) override;
    double idleSeconds() override;
    bool idleFor(double seconds) override;
    PointerState pointer() const override;
    void makeOverlay(QWindow *window, QScreen *screen) override;
    void makeFloatingPanel(QWindow *window) override;
    bool setReservedStrip(QWindow *window, const QRect &strip) override;
    void activate(QWindow *window, quint32 timestamp) override;
    QRect usableArea(QScreen *screen) const override;
    bool compositing() const override;
    void setVisibleCards(QWindow *window, const QList<VisibleCard> &cards) override;
    QuickAddHotKey registerHotKey() override;
    ClientWindows *clientWindows() override;

    // Waits until the server has answered a request on the layer's own connection and handles
    // the events that came before the answer: everything another client did before is seen.
    void roundTrip();

private:
    struct Client
    {
        xcb_window_t window;
        QString appId;
        bool regular;
    };

    Control probe();
    // What only an EWMH window manager allows: following the application in front.
    void startControl();
    // A window manager came, went or was replaced.
    void followWindowManager();
    std::optional<QByteArray> windowManagerName();
    void handleEvent(const xcb_generic_event_t *event);
    // Sees an activation through: once the window is mapped, the keyboard is asked for again
    // until it is there, or given up after a few tries.
    void followActivation();
    void endActivation();
    // A floating panel that had the keyboard takes none again once it lost it.
    void giveBackWhenLeft(QWindow *window);
    void watchCompositor();
    void applyCard(QWindow *window);
    void followActiveWindow();
    // Client windows other than ours, with their identities.
    QList<Client> clients() const;
    // Our own top-level windows; the panels among them never count as in front.
    QSet<xcb_window_t> ownWindows() const;
    bool isOwnPanel(xcb_window_t window) const;
    // Whether the window was made on the toolkit's connection, also once it is destroyed: the
    // server hands each client a range of window numbers of its own.
    bool isFromOurRange(xcb_window_t window) const;
    void restackOverlays(xcb_window_t active);
    bool isRegularType(xcb_window_t window) const;

    ApplicationDirectory &m_directory;
    std::unique_ptr<XcbConnection> m_connection;
    // Goes before the connection it sends its last requests on.
    std::unique_ptr<IdleAlarms> m_idleAlarms;
    std::unique_ptr<WindowIdentity> m_identity;
    std::unique_ptr<WindowRoles> m_roles;
    X11ClientWindows *m_clientWindows = nullptr;
    HotKeyGrab *m_hotKey = nullptr;
    LogindWake *m_wake = nullptr;
    SessionIdleTime *m_sessionIdle = nullptr;
    Control m_control = Control::NoDisplay;
    bool m_controlStarted = false;
    // A window manager announced itself and has not yet shown that it bound its keys.
    bool m_windowManagerStarting = false;
    // Runs out once a starting window manager's root has been still for a moment.
    QTimer m_windowManagerSettling;
    struct Activation
    {
        QPointer<QWindow> window;
        xcb_window_t id = XCB_NONE;
        quint32 timestamp = 0;
        int asks = 0;
    };
    std::optional<Activation> m_activation;
    bool m_activationChanged = false;
    QList<QPointer<QWindow>> m_floating;
    QList<QPointer<QWindow>> m_givingBack;
    struct Cut
    {
        QPointer<QWindow> window;
        QList<VisibleCard> cards;
    };
    QList<Cut> m_cuts;
    quint8 m_xfixesFirstEvent = 0;
    bool m_hasShape = false;
    // Whether a compositor runs, as last told, while XFixes tells its coming and going.
    std::optional<bool> m_compositing;
    bool m_hasScreenSaver = false;
    QList<QPointer<QWindow>> m_panels;
    QList<QPointer<QWindow>> m_overlays;
    // The toolkit connection's range of window numbers; a mask of 0 while it has none.
    quint32 m_ownIdBase = 0;
    quint32 m_ownIdMask = 0;
    // Window managers pass the focus through "none" on the way from one window to the next:
    // the active window is read once per batch of events, not once per change.
    bool m_activeWindowChanged = false;
    QString m_frontmostAppId;
    // What tells one application in front from another, also without an identifier.
    QString m_frontmostKey;
};
