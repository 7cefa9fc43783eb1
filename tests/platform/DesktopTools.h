#pragma once

// The command-line tools the window-system tests drive the desktop with (openbox, xterm,
// xdotool, xprop, xwininfo, xrandr, wmctrl), as small helpers around QProcess.

#include <QFile>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QTest>

#include <memory>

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
        // A window manager that quit leaves its check window in the root's property.
        run(QStringLiteral("xprop"),
            { QStringLiteral("-root"), QStringLiteral("-remove"), QStringLiteral("_NET_SUPPORTING_WM_CHECK") });
        QStringList arguments;
        if (!configFile.isEmpty())
            arguments << QStringLiteral("--config-file") << configFile;
        // Tests keep the machine's desktop entries out of sight; openbox still needs its theme.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_DATA_DIRS"));
        m_program = std::make_unique<Program>(QStringLiteral("openbox"), arguments, environment);
    }
    bool waitUntilReady()
    {
        return QTest::qWaitFor(
            [] {
                return rootProperty(QStringLiteral("_NET_SUPPORTING_WM_CHECK")).contains(QStringLiteral("window id"));
            },
            20000);
    }
    // Ready, and its key bindings grabbed: openbox grabs them before it manages its first window.
    bool waitUntilKeysBound();

private:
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
        const QString found = run(QStringLiteral("xdotool"),
            { QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--all"), QStringLiteral("--pid"),
                QString::number(m_program.pid()), QStringLiteral("--class"), className });
        m_window = found.section(u'\n', 0, 0).toUInt();
        const bool managed = QTest::qWaitFor(
            [this] { return windowList(rootProperty(QStringLiteral("_NET_CLIENT_LIST"))).contains(m_window); }, 20000);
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
