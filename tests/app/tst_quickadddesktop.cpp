#include "DesktopTools.h"
#include "KolvexaProcess.h"
#include "PrivateBus.h"
#include "ProgramHome.h"
#include "TestPaths.h"
#include "XServer.h"

#include <QDBusConnection>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRect>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_quickadddesktop {

using namespace DesktopTools;

namespace {

constexpr int startTimeoutMs = 60'000;

const QString LeftHalf = u"1280/338x1080/285+0+0"_s;
const QString RightHalf = u"1280/338x1080/285+1280+0"_s;
const QRect RightMonitor(1280, 0, 1280, 1080);

// "--quick-add" first: it must not take the test switch after it for its value.
const QStringList quickAddDryRun { u"--quick-add"_s, u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"09:00"_s };

QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The titles of the open tasks in a state file.
QStringList openTaskTitles(const QString &statePath)
{
    QStringList titles;
    const QJsonArray tasks = QJsonDocument::fromJson(readAll(statePath)).object().value("openTasks"_L1).toArray();
    for (const QJsonValue &task : tasks)
        titles.append(task.toObject().value("title"_L1).toString());
    return titles;
}

// The program's quick-add panel: its visible window of 660 × 230, or 0 while none is shown.
quint32 panelOf(qint64 pid)
{
    const QStringList ids = run(u"xdotool"_s, { u"search"_s, u"--onlyvisible"_s, u"--pid"_s, QString::number(pid) })
                                .split(u'\n', Qt::SkipEmptyParts);
    for (const QString &id : ids) {
        const QRect frame = rootGeometry(id.toUInt());
        if (frame.size() == QSize(660, 230))
            return id.toUInt();
    }
    return 0;
}

void type(const QString &text)
{
    run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"40"_s, text });
}

// How a start of the program ended, and what it wrote to its error channel.
struct Ended
{
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray errors;
};

Ended runToEnd(const QProcessEnvironment &environment, const QStringList &arguments)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.setStandardOutputFile(QProcess::nullDevice());
    program.start(testPath(KOLVEXA_BINARY), arguments);
    if (!program.waitForFinished(startTimeoutMs))
        return { QProcess::CrashExit, -1, "the start did not end" };
    return { program.exitStatus(), program.exitCode(), program.readAllStandardError() };
}

} // namespace

// Quick add in the whole program on a desktop of its own (Xvfb with two monitors, openbox as
// installed, which keeps Alt+Space for its window menu, a private session bus), driven with
// xdotool as a user would from another application: "kolvexa --quick-add" starts the program
// and opens the panel, opens the panel of the running program, also from where there is no
// display, and keeps it open when run again; a start of the same user on another session bus is
// refused; and Ctrl+Alt+Space opens the panel too. The functions run in that order on one
// program, as a user meets them.
class TestQuickAddDesktop : public QObject
{
    Q_OBJECT

    XServer m_server;
    QTemporaryDir m_folder;
    std::unique_ptr<PrivateBus> m_bus;
    // The bus of another session of the same user: a second login, or a terminal with its own.
    QTemporaryDir m_otherFolder;
    std::unique_ptr<PrivateBus> m_otherBus;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<ProgramHome> m_home;
    std::unique_ptr<QProcess> m_program;
    std::unique_ptr<Terminal> m_xterm;

    QString statePath() const { return m_home->filePath(u"data/Kolvexa/state.json"_s); }

    QProcessEnvironment programEnvironment() const
    {
        QProcessEnvironment environment = m_home->environment(m_server.display(), m_bus->address());
        // As in tst_testhook: the renderer's textures outlive the program's closed windows.
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:abort_on_error=1"_s);
        return environment;
    }

    // The xterm in front with the pointer on the right monitor, as the user works before a quick add.
    void workInTheTerminal()
    {
        activate(m_xterm->window());
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), m_xterm->window(), startTimeoutMs);
        run(u"xdotool"_s, { u"mousemove"_s, u"1900"_s, u"500"_s });
    }

    // Waits for the panel to be shown under the pointer with the keyboard, types a line into it
    // and waits until the line is stored as a task; the panel is closed again with Escape.
    void addThroughThePanel(const QString &line)
    {
        quint32 panel = 0;
        QTRY_VERIFY_WITH_TIMEOUT((panel = panelOf(m_program->processId())) != 0, startTimeoutMs);
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), panel, startTimeoutMs);
        QVERIFY2(RightMonitor.contains(rootGeometry(panel)), qPrintable(QDebug::toString(rootGeometry(panel))));

        type(line);
        run(u"xdotool"_s, { u"key"_s, u"Return"_s });
        QTRY_VERIFY_WITH_TIMEOUT(openTaskTitles(statePath()).contains(line), startTimeoutMs);

        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_COMPARE_WITH_TIMEOUT(panelOf(m_program->processId()), quint32(0), startTimeoutMs);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_server.isRunning());
        QVERIFY(m_folder.isValid());
        m_bus = std::make_unique<PrivateBus>(m_folder);
        QVERIFY(!m_bus->address().isEmpty());
        // Before anything in this process opens the session bus.
        qputenv("DBUS_SESSION_BUS_ADDRESS", m_bus->address().toUtf8());
        QVERIFY(QDBusConnection::sessionBus().isConnected());
        m_otherBus = std::make_unique<PrivateBus>(m_otherFolder);
        QVERIFY(!m_otherBus->address().isEmpty());
        setMonitors({ LeftHalf, RightHalf });
        m_windowManager = std::make_unique<WindowManager>(stockOpenboxConfig);
        QVERIFY(m_windowManager->waitUntilKeysBound());
        m_home = std::make_unique<ProgramHome>();
        QVERIFY(m_home->make());
        m_xterm = std::make_unique<Terminal>(QStringList { u"-class"_s, u"KolvexaWork"_s });
        QVERIFY(m_xterm->waitForWindow(u"KolvexaWork"_s) != 0);
    }

    void shouldStartTheProgramAndOpenThePanel()
    {
        // given no program running, and the user in the xterm
        QVERIFY(!KolvexaProcess::instanceOnBus());
        workInTheTerminal();

        // when the desktop's shortcut runs "kolvexa --quick-add"
        m_program = std::make_unique<QProcess>();
        m_program->setProcessEnvironment(programEnvironment());
        m_program->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        m_program->setStandardOutputFile(QProcess::nullDevice());
        m_program->start(testPath(KOLVEXA_BINARY), quickAddDryRun);
        QVERIFY(m_program->waitForStarted());

        // then the program starts, keeps running, and its panel takes the line
        QTRY_VERIFY_WITH_TIMEOUT(KolvexaProcess::instanceOnBus(), startTimeoutMs);
        addThroughThePanel(u"Zahnarzt anrufen"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_program->state(), QProcess::Running);
    }

    void shouldOpenThePanelOfTheRunningProgram()
    {
        QVERIFY(m_program && m_program->state() == QProcess::Running);
        workInTheTerminal();

        // when the shortcut runs "kolvexa --quick-add" again
        QProcess second;
        second.setProcessEnvironment(programEnvironment());
        second.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        second.start(testPath(KOLVEXA_BINARY), { u"--quick-add"_s });
        QVERIFY(second.waitForFinished(startTimeoutMs));

        // then the second start hands over and ends, and the running program's panel takes the line
        QCOMPARE(second.exitStatus(), QProcess::NormalExit);
        QCOMPARE(second.exitCode(), 0);
        addThroughThePanel(u"Rechnung bezahlen"_s);
        if (QTest::currentTestFailed())
            return;
        QCOMPARE(m_program->state(), QProcess::Running);
    }

    void shouldOpenThePanelFromAStartWithoutADisplayAndKeepItOpenWhenAskedAgain()
    {
        QVERIFY(m_program && m_program->state() == QProcess::Running);
        workInTheTerminal();
        // A shortcut daemon or a terminal that has no display.
        QProcessEnvironment noDisplay = programEnvironment();
        noDisplay.remove(u"DISPLAY"_s);

        // when "kolvexa --quick-add" runs there, the running program opens its panel
        const Ended first = runToEnd(noDisplay, { u"--quick-add"_s });
        QVERIFY2(first.status == QProcess::NormalExit && first.code == 0, first.errors.constData());
        QTRY_VERIFY_WITH_TIMEOUT(panelOf(m_program->processId()) != 0, startTimeoutMs);

        // and when it runs again, as a user presses the shortcut a second time
        const Ended second = runToEnd(noDisplay, { u"--quick-add"_s });
        QVERIFY2(second.status == QProcess::NormalExit && second.code == 0, second.errors.constData());

        // then the panel is still open, with the keyboard, and takes the line
        addThroughThePanel(u"Steuererklaerung abgeben"_s);
    }

    void shouldRefuseAStartOfTheSameUserOnAnotherSessionBus()
    {
        QVERIFY(m_program && m_program->state() == QProcess::Running);
        // given the program running with the tasks it saved
        const QByteArray saved = readAll(statePath());
        QVERIFY(!saved.isEmpty());

        // when the same user starts it in another session, with its own bus
        QProcessEnvironment otherSession = programEnvironment();
        otherSession.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, m_otherBus->address());
        const Ended second = runToEnd(otherSession, {});

        // then that start says so in one line and ends, and the state is as the program left it
        QCOMPARE(second.status, QProcess::NormalExit);
        QCOMPARE(second.code, 1);
        const QList<QByteArray> lines = second.errors.trimmed().split('\n');
        QVERIFY2(lines.size() == 1 && lines.first().contains("already runs for this user"), second.errors.constData());
        QCOMPARE(readAll(statePath()), saved);
        QCOMPARE(m_program->state(), QProcess::Running);
    }

    void shouldEndWithAMessageWithoutADisplayOrARunningProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("quick add") << QStringList { u"--quick-add"_s };
        QTest::newRow("plain start") << QStringList {};
    }

    void shouldEndWithAMessageWithoutADisplayOrARunningProgram()
    {
        QFETCH(QStringList, arguments);
        // given a user of their own, with nothing running on their bus
        ProgramHome elsewhere;
        QVERIFY(elsewhere.make());
        QProcessEnvironment environment = elsewhere.environment(QString(), m_otherBus->address());
        environment.remove(u"DISPLAY"_s);
        environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0:abort_on_error=1"_s);

        const Ended start = runToEnd(environment, arguments);

        // then the start ends with a line that says why, not with an abort
        QCOMPARE(start.status, QProcess::NormalExit);
        QCOMPARE(start.code, 1);
        QVERIFY2(
            start.errors.trimmed().split('\n').constLast().contains("no display is set"), start.errors.constData());
        QVERIFY(!QFileInfo::exists(elsewhere.filePath(u"data/Kolvexa/state.json"_s)));
    }

    void shouldOpenThePanelWithCtrlAltSpaceWhereTheWindowManagerHasAltSpace()
    {
        QVERIFY(m_program && m_program->state() == QProcess::Running);
        workInTheTerminal();

        run(u"xdotool"_s, { u"key"_s, u"ctrl+alt+space"_s });

        addThroughThePanel(u"Blumen giessen"_s);
    }

    void cleanupTestCase()
    {
        if (m_program && m_program->state() != QProcess::NotRunning) {
            m_program->terminate();
            QVERIFY(m_program->waitForFinished(startTimeoutMs));
            QCOMPARE(m_program->exitCode(), 0);
        }
        m_program.reset();
        m_xterm.reset();
        m_windowManager.reset();
    }
};

} // namespace tst_quickadddesktop

QTEST_GUILESS_MAIN(tst_quickadddesktop::TestQuickAddDesktop)
#include "tst_quickadddesktop.moc"
