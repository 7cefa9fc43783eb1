#include "DesktopTools.h"
#include "KolvexaProcess.h"
#include "TestPaths.h"
#include "XServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tst_singleinstance {

namespace {

constexpr int startTimeoutMs = 60'000;

// The window manager's list of windows on the test display, one line each: id, desktop, x, y,
// width, height, class, …
std::optional<QByteArray> windowListing(const QProcessEnvironment &environment)
{
    QProcess wmctrl;
    wmctrl.setProcessEnvironment(environment);
    wmctrl.start(u"wmctrl"_s, { u"-l"_s, u"-x"_s, u"-G"_s });
    if (!wmctrl.waitForFinished(10'000))
        return std::nullopt;
    return wmctrl.readAllStandardOutput();
}

// The program's day windows on the test display, as the window manager lists them: its windows
// of at least 400 × 300 (the sidebar's strip and the status pill are smaller).
QStringList dayWindows(const QProcessEnvironment &environment)
{
    const std::optional<QByteArray> listing = windowListing(environment);
    if (!listing)
        return { u"wmctrl did not answer"_s };
    QStringList ids;
    const auto lines = listing->split('\n');
    for (const QByteArray &line : lines) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 7 || !fields.at(6).toLower().contains(".kolvexa"))
            continue;
        if (fields.at(4).toInt() >= 400 && fields.at(5).toInt() >= 300)
            ids.append(QString::fromLatin1(fields.at(0)));
    }
    return ids;
}

int dayWindowCount(const QProcessEnvironment &environment)
{
    return int(dayWindows(environment).size());
}

// What a program printed, both channels, and how it ended.
QByteArray runFor(const QProcessEnvironment &environment, const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    if (!process.waitForFinished(10'000))
        return program.toUtf8() + " did not answer\n";
    return process.readAll() + program.toUtf8() + " ended with " + QByteArray::number(process.exitCode()) + "\n";
}

// Every window the window manager lists, for a failure's message; and when it lists none, what
// the root says of the window manager and whether the windows in its list are there.
QByteArray everyWindow(const QProcessEnvironment &environment)
{
    const QByteArray listing = windowListing(environment).value_or("wmctrl did not answer");
    if (!listing.trimmed().isEmpty())
        return "windows:\n" + listing;
    QByteArray message
        = "no windows listed:\n" + runFor(environment, u"wmctrl"_s, { u"-l"_s, u"-x"_s, u"-G"_s }) + "the root:\n";
    const QByteArray root
        = runFor(environment, u"xprop"_s, { u"-root"_s, u"_NET_SUPPORTING_WM_CHECK"_s, u"_NET_CLIENT_LIST"_s });
    message += root;
    const QByteArray clientList = root.mid(root.indexOf("_NET_CLIENT_LIST"));
    const auto clients = clientList.left(clientList.indexOf('\n')).split(',');
    for (const QByteArray &entry : clients) {
        const QByteArray id = entry.mid(entry.lastIndexOf(' ') + 1).trimmed();
        if (id.startsWith("0x"))
            message
                += runFor(environment, u"xprop"_s, { u"-id"_s, QString::fromLatin1(id), u"WM_CLASS"_s, u"WM_STATE"_s });
    }
    return message;
}

using KolvexaProcess::instanceOnBus;

} // namespace

class TestSingleInstance : public QObject
{
    Q_OBJECT

    // A desktop of its own: the shared display's window manager carries what earlier tests left.
    XServer m_server;
    std::unique_ptr<DesktopTools::WindowManager> m_windowManager;
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;

    void startKolvexa(QProcess &process)
    {
        process.setProcessEnvironment(m_environment);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(testPath(KOLVEXA_BINARY), {});
        QVERIFY(process.waitForStarted());
    }

private Q_SLOTS:
    void initTestCase()
    {
        const auto environment = KolvexaProcess::environment(m_home);
        if (!environment)
            QSKIP("needs the test display (run through scripts/test)");
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        QVERIFY(!instanceOnBus());
        QVERIFY(m_server.isRunning());
        m_windowManager = std::make_unique<DesktopTools::WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        m_environment = *environment;
        m_environment.insert(u"DISPLAY"_s, m_server.display());
    }

    void shouldKeepOneInstanceThatASecondStartBringsBack()
    {
        // given a running program with its day window
        QProcess first;
        startKolvexa(first);
        QTRY_VERIFY_WITH_TIMEOUT(instanceOnBus(), startTimeoutMs);
        QTRY_VERIFY2_WITH_TIMEOUT(
            dayWindowCount(m_environment) == 1, everyWindow(m_environment).constData(), startTimeoutMs);

        // when the user closes the day window, the program keeps running
        QProcess close;
        close.setProcessEnvironment(m_environment);
        const QStringList shown = dayWindows(m_environment);
        QCOMPARE(shown.size(), 1);
        close.start(u"wmctrl"_s, { u"-i"_s, u"-c"_s, shown.first() });
        QVERIFY(close.waitForFinished());
        QTRY_COMPARE_WITH_TIMEOUT(dayWindowCount(m_environment), 0, 10'000);
        QCOMPARE(first.state(), QProcess::Running);

        // when the program is started again
        QProcess second;
        startKolvexa(second);
        QVERIFY(second.waitForFinished(startTimeoutMs));

        // then the second start ended well and the first one shows its window again
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(dayWindowCount(m_environment), 1, 10'000);
        QCOMPARE(first.state(), QProcess::Running);

        // and a start while the window is open still leaves one window
        QProcess third;
        startKolvexa(third);
        QVERIFY(third.waitForFinished(startTimeoutMs));
        QCOMPARE(third.exitCode(), 0);
        QCOMPARE(dayWindowCount(m_environment), 1);

        // when the session ends the program with SIGTERM, it quits in order
        first.terminate();
        QVERIFY(first.waitForFinished(startTimeoutMs));
        QCOMPARE(first.exitStatus(), QProcess::NormalExit);
        QCOMPARE(first.exitCode(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(!instanceOnBus(), 10'000);
    }
};

} // namespace tst_singleinstance

QTEST_GUILESS_MAIN(tst_singleinstance::TestSingleInstance)
#include "tst_singleinstance.moc"
