#pragma once

// The command-line tools the window-system tests drive the desktop with (openbox, xterm,
// xdotool, xprop, xwininfo, xrandr, wmctrl), as small helpers around QProcess.

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

namespace DesktopTools {

// Runs a tool to its end and gives its standard output, trimmed.
inline QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000))
        qWarning() << program << arguments << "did not finish";
    return QString::fromLocal8Bit(process.readAllStandardOutput()).trimmed();
}

inline QString rootProperty(const QString &name)
{
    return run(QStringLiteral("xprop"), { QStringLiteral("-root"), name });
}

// The window ids that a property of the root or a window lists ("… # 0x400001, 0x600003").
inline QList<quint32> windowList(const QString &xpropOutput)
{
    QList<quint32> windows;
    static const QRegularExpression hex(QStringLiteral("0x[0-9a-fA-F]+"));
    for (auto it = hex.globalMatch(xpropOutput); it.hasNext();)
        windows.append(it.next().captured().toUInt(nullptr, 16));
    return windows;
}

inline quint32 activeWindow()
{
    return windowList(rootProperty(QStringLiteral("_NET_ACTIVE_WINDOW"))).value(0);
}

inline QString windowProperty(quint32 window, const QString &name)
{
    return run(QStringLiteral("xprop"), { QStringLiteral("-id"), QString::number(window), name });
}

inline QString hexId(quint32 window)
{
    return QStringLiteral("0x%1").arg(window, 0, 16);
}

// The frame of a window on the root, as the server sees it.
inline QRect rootGeometry(quint32 window)
{
    const QString info = run(QStringLiteral("xwininfo"), { QStringLiteral("-id"), QString::number(window) });
    const auto value = [&](const QString &label) {
        const QRegularExpression pattern(label + QStringLiteral(":\\s+(-?\\d+)"));
        return pattern.match(info).captured(1).toInt();
    };
    return QRect(value(QStringLiteral("Absolute upper-left X")), value(QStringLiteral("Absolute upper-left Y")),
        value(QStringLiteral("Width")), value(QStringLiteral("Height")));
}

// Replaces the server's RandR monitors with these ("1280/338x1080/285+0+0"), the first one primary.
// The server must not reset between clients (Xvfb -noreset), or the monitors go with the last one.
inline void setMonitors(const QStringList &geometries)
{
    const QStringList existing
        = run(QStringLiteral("xrandr"), { QStringLiteral("--listmonitors") }).split(u'\n').mid(1);
    for (const QString &line : existing)
        run(QStringLiteral("xrandr"),
            { QStringLiteral("--delmonitor"), line.simplified().section(u' ', 1, 1).remove(u'+').remove(u'*') });
    for (qsizetype i = 0; i < geometries.size(); ++i)
        run(QStringLiteral("xrandr"),
            { QStringLiteral("--setmonitor"), QStringLiteral("kolvexa-%1").arg(i), geometries.at(i),
                i == 0 ? QStringLiteral("screen") : QStringLiteral("none") });
}

// A program that runs while the test needs it and is killed afterwards.
class Program
{
public:
    Program(const QString &program, const QStringList &arguments,
        const QProcessEnvironment &environment = QProcessEnvironment::systemEnvironment())
    {
        m_process.setProcessEnvironment(environment);
        m_process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_process.setStandardOutputFile(QProcess::nullDevice());
        m_process.start(program, arguments);
        m_process.waitForStarted();
    }
    ~Program() { stop(); }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished();
    }
    qint64 pid() const { return m_process.processId(); }

private:
    QProcess m_process;
};

// openbox's configuration as Debian installs it, which a new user's openbox reads: among others it
// binds Alt+Space to the window menu. Named outright, since openbox prefers the user's own.
inline const QString stockOpenboxConfig = QStringLiteral("/etc/xdg/openbox/rc.xml");

// openbox as the window manager, with its default configuration or another one; ready once it
// announces itself on the root.
class WindowManager
{
public:
    explicit WindowManager(const QString &configFile = {})
    {
        QStringList arguments;
        if (!configFile.isEmpty())
            arguments << QStringLiteral("--config-file") << configFile;
        start(QStringLiteral("openbox"), arguments, {});
    }
    // Another window manager of Debian's (fluxbox, metacity, icewm) as a new user has it, its
    // settings kept in `home`.
    WindowManager(const QString &program, const QStringList &arguments, const QString &home)
    {
        start(program, arguments, home);
    }
    qint64 pid() const { return m_program->pid(); }
    // openbox announces itself before it has taken in the windows that were there at its start,
    // and a window mapped in that time is lost to it for good: on a busy machine a test's first
    // window waited for it in vain. So ready means that a window mapped now is taken in.
    bool waitUntilReady()
    {
        const bool announced = QTest::qWaitFor(
            [] {
                return rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QStringLiteral("window id"));
            },
            20000);
        return announced && takesInAWindow();
    }
    // Ready, and its key bindings grabbed: openbox grabs them before it manages its first window.
    bool waitUntilKeysBound();

private:
    void start(const QString &program, const QStringList &arguments, const QString &home)
    {
        // A window manager that quit leaves its check window in the root's property.
        run(QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
        // Tests keep the machine's desktop entries out of sight; window managers still need
        // their themes and settings schemas from the system's folders.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_DATA_DIRS"));
        if (!home.isEmpty()) {
            environment.insert(QStringLiteral("HOME"), home);
            environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
            environment.remove(QStringLiteral("XDG_DATA_HOME"));
        }
        m_program = std::make_unique<Program>(program, arguments, environment);
    }
    // Maps a probe window again and again until the window manager has taken it in, then
    // destroys it. The probe never takes the focus.
    static bool takesInAWindow()
    {
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c)) {
            xcb_disconnect(c);
            return false;
        }
        const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
        const xcb_window_t probe = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, probe, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_OUTPUT,
            screen->root_visual, 0, nullptr);
        // WM_HINTS with only the input field set, to false.
        const quint32 hints[9] = { 1, 0, 0, 0, 0, 0, 0, 0, 0 };
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, probe, XCB_ATOM_WM_HINTS, XCB_ATOM_WM_HINTS, 32, 9, hints);
        const xcb_atom_t wmState = internAtom(c, "WM_STATE");
        // Only the window manager's event loop answers a map request; one lost at its start
        // is answered when it comes again.
        int checks = 0;
        const bool managed = QTest::qWaitFor(
            [&] {
                if (checks++ % 20 == 0) {
                    xcb_map_window(c, probe);
                    xcb_flush(c);
                }
                return hasProperty(c, probe, wmState);
            },
            60000);
        xcb_destroy_window(c, probe);
        xcb_flush(c);
        const bool gone = QTest::qWaitFor(
            [&] { return !windowList(rootProperty(QStringLiteral("_NET_CLIENT_LIST"))).contains(probe); }, 20000);
        xcb_disconnect(c);
        return managed && gone;
    }
    static xcb_atom_t internAtom(xcb_connection_t *c, const char *name)
    {
        xcb_intern_atom_reply_t *reply
            = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, quint16(std::strlen(name)), name), nullptr);
        const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return atom;
    }
    static bool hasProperty(xcb_connection_t *c, xcb_window_t window, xcb_atom_t property)
    {
        xcb_get_property_reply_t *reply = xcb_get_property_reply(
            c, xcb_get_property(c, 0, window, property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1), nullptr);
        const bool found = reply && reply->type != XCB_ATOM_NONE;
        std::free(reply);
        return found;
    }

    std::unique_ptr<Program> m_program;
};

// An xterm; its client window once the window manager lists it.
class Terminal
{
public:
    Terminal(const QStringList &arguments, const QString &program = QStringLiteral("xterm"))
        : m_program(program, arguments)
    { }
    // The window of the xterm started with `-class <name>`.
    quint32 waitForWindow(const QString &className)
    {
        // xdotool gives up on the whole search when a window it looks at goes away meanwhile, as
        // the previous test's windows may: so it searches again until it names one.
        QDeadlineTimer searching(60000);
        do {
            const QString found = run(QStringLiteral("xdotool"),
                { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"), QStringLiteral("--pid"),
                    QString::number(m_program.pid()), QStringLiteral("--class"), className });
            m_window = found.section(u'\n', 0, 0).toUInt();
            if (m_window == 0)
                QTest::qWait(100);
        } while (m_window == 0 && !searching.hasExpired());
        if (m_window == 0) {
            qWarning().noquote() << "No window of" << className << "was found";
            return 0;
        }
        // A killed xterm's id comes back with the next one, and openbox can take a late unmap
        // of the old window for the new one: it lets the new window go and leaves it mapped, where
        // a map request alone does nothing. So a window not taken in within a few seconds is
        // unmapped and mapped again.
        QElapsedTimer unanswered;
        unanswered.start();
        const bool managed = QTest::qWaitFor(
            [this, &unanswered] {
                if (windowList(rootProperty(QStringLiteral("_NET_CLIENT_LIST"))).contains(m_window))
                    return true;
                if (unanswered.hasExpired(5000)) {
                    run(QStringLiteral("xdotool"), { QStringLiteral("windowunmap"), QString::number(m_window) });
                    run(QStringLiteral("xdotool"), { QStringLiteral("windowmap"), QString::number(m_window) });
                    unanswered.restart();
                }
                return false;
            },
            60000);
        if (!managed)
            qWarning().noquote() << "The window manager never took in window" << m_window << "of" << className << "\n"
                                 << run(QStringLiteral("xwininfo"),
                                        { QStringLiteral("-id"), QString::number(m_window) })
                                 << "\n"
                                 << run(QStringLiteral("xwininfo"),
                                        { QStringLiteral("-id"), QString::number(m_window), QStringLiteral("-tree") })
                                 << "\n"
                                 << run(QStringLiteral("xprop"),
                                        { QStringLiteral("-id"), QString::number(m_window), QStringLiteral("WM_STATE"),
                                            QStringLiteral("WM_CLASS"), QStringLiteral("_NET_WM_PID") })
                                 << "\n"
                                 << rootProperty(QStringLiteral("_NET_CLIENT_LIST"));
        return managed ? m_window : 0;
    }
    quint32 window() const { return m_window; }
    void kill() { m_program.stop(); }

private:
    Program m_program;
    quint32 m_window = 0;
};

inline bool WindowManager::waitUntilKeysBound()
{
    if (!waitUntilReady())
        return false;
    Terminal probe({ QStringLiteral("-class"), QStringLiteral("KolvexaKeysBound") });
    return probe.waitForWindow(QStringLiteral("KolvexaKeysBound")) != 0;
}

inline void activate(quint32 window)
{
    run(QStringLiteral("xdotool"), { QStringLiteral("windowactivate"), QString::number(window) });
}

inline void writeFile(const QString &path, const QByteArray &text)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(text);
}

} // namespace DesktopTools
