#include "FakeWindowSystem.h"
#include "Shell.h"
#include "SimulatedClock.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HookInstaller.h"
#include "handoffs/ResumeCardModel.h"
#include "handoffs/ShellQuote.h"
#include "model/StoredState.h"
#include "storage/JSONStore.h"
#include "transitions/OverlayWindows.h"
#include "transitions/TransitionEngine.h"

#include <QDBusConnection>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_handoffdryrun {

namespace {

const QTimeZone dryRunZone("Europe/Berlin");

QByteArray dryRunRead(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool dryRunWrite(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.section(u'/', 0, -2));
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The items of that name below `root`; only the shown ones unless `hidden` too.
QList<QQuickItem *> dryRunItems(QQuickItem *root, const QString &name, bool hidden = false)
{
    QList<QQuickItem *> found;
    if (!root || (!hidden && !root->isVisible()))
        return found;
    if (root->objectName() == name)
        found.append(root);
    for (QQuickItem *child : root->childItems())
        found += dryRunItems(child, name, hidden);
    return found;
}

QQuickItem *dryRunItem(QQuickWindow *window, const QString &name, bool hidden = false)
{
    const QList<QQuickItem *> items = window ? dryRunItems(window->contentItem(), name, hidden) : QList<QQuickItem *>();
    return items.isEmpty() ? nullptr : items.first();
}

// The projects of the rows of the day window's resume card, as it draws them.
QStringList dryRunCardProjects(QQuickWindow *day, const QString &rowName)
{
    QStringList projects;
    if (QQuickItem *card = dryRunItem(day, u"resumeCard"_s)) {
        for (QQuickItem *row : dryRunItems(card, rowName))
            projects.append(row->property("modelData").toMap().value(u"project"_s).toString());
    }
    return projects;
}

// The command the agent runs for an event, as our installer wrote it into its settings.
QString dryRunHookCommand(const QByteArray &settings, const QString &event)
{
    const QJsonArray groups = QJsonDocument::fromJson(settings).object()[u"hooks"_s][event].toArray();
    for (const QJsonValue &group : groups) {
        for (const QJsonValue &hook : group[u"hooks"_s].toArray()) {
            const QString command = hook[u"command"_s].toString();
            if (command.contains(u"kolvexa-claude-hook.sh"_s))
                return command;
        }
    }
    return {};
}

} // namespace

// The whole program in a dry run, in a home of its own, with its clock in the test's hand: two
// agent sessions go through the hook the installer put into the agent's settings, the
// Feierabend screen lists their hand-offs, the resume card in the day window offers them the
// next morning, carrying one on starts the agent (a recording fake `claude`) in an xterm on the
// test display and marking the other done closes it, and every step outlives a restart.
class TestHandoffDryRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_markerID;
    std::unique_ptr<SimulatedClock> m_clock;
    std::unique_ptr<FakeWindowSystem> m_windows;
    std::unique_ptr<Shell> m_shell;
    // The day after today, so that every time the program sees lies ahead of the real clock
    // that the hook reads.
    const QDate m_day = QDateTime::currentDateTimeUtc().toTimeZone(dryRunZone).date().addDays(1);

    QString homePath(const QString &relative) const { return m_home.filePath(u"home/"_s + relative); }
    QString project(const QString &name) const { return homePath(u"projects/"_s + name); }
    QString document(const QString &session) const
    {
        return homePath(u".kolvexa/handoffs/"_s + session + u'-' + m_markerID + u".md"_s);
    }
    QDateTime at(int dayOffset, int hour, int minute) const
    {
        return QDateTime(m_day.addDays(dayOffset), QTime(hour, minute), dryRunZone);
    }
    HandoffCoordinator &coordinator() { return *m_shell->services().handoffs(); }
    ResumeCardModel *dayCard()
    {
        QQuickItem *card = dryRunItem(m_shell->dayWindow(), u"resumeCard"_s, true);
        return card ? card->property("model").value<ResumeCardModel *>() : nullptr;
    }

    QQuickItem *feierabendScreen()
    {
        for (QQuickWindow *window : m_shell->services().overlayWindows().windows()) {
            if (QQuickItem *screen = dryRunItem(window, u"feierabendScreen"_s))
                return screen;
        }
        return nullptr;
    }

    bool startProgram()
    {
        Shell::Options options { TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s }), {}, nullptr };
        options.config.version = u"1.4"_s;
        options.config.build = u"27"_s;
        options.config.clock = m_clock.get();
        options.config.timeZone = [] { return dryRunZone; };
        options.config.windowSystem = m_windows.get();
        m_shell = std::make_unique<Shell>(*qGuiApp, std::move(options));
        if (m_shell->start()) {
            m_shell.reset();
            return false;
        }
        return m_shell->services().handoffs() != nullptr;
    }

    // Quits as the program does, and starts it again at `now`.
    bool restartProgram(const QDateTime &now)
    {
        m_shell->services().shutDown();
        m_shell.reset();
        m_clock->set(now);
        return startProgram();
    }

    void moveClock(const QDateTime &now)
    {
        m_clock->set(now);
        m_shell->services().tick();
        m_shell->services().engine().tick();
    }

    // One turn of an agent session as the agent runs our hook: the event's command from its
    // settings through the shell, in the project's folder, the event's JSON on standard input.
    QByteArray runHook(const QString &event, const QString &session)
    {
        const QString command = dryRunHookCommand(dryRunRead(homePath(u".claude/settings.json"_s)), event);
        if (command.isEmpty())
            return "no command";
        QProcess hook;
        hook.setWorkingDirectory(project(session));
        hook.start(u"/bin/sh"_s, { u"-c"_s, command });
        if (!hook.waitForStarted())
            return "not started";
        hook.write("{\"session_id\":\"" + session.toUtf8() + "\",\"cwd\":\"" + project(session).toUtf8()
            + "\",\"hook_event_name\":\"" + event.toUtf8() + "\"}");
        hook.closeWriteChannel();
        hook.waitForFinished(60000);
        return hook.readAllStandardOutput();
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (!QDBusConnection::sessionBus().isConnected() || qEnvironmentVariableIsEmpty("KOLVEXA_TEST_DISPLAY"))
            QSKIP("needs a session bus and the test display (run through scripts/test)");
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // The names the program gives itself, which place its settings and its state.
        QCoreApplication::setOrganizationName(u"Kolvexa"_s);
        QCoreApplication::setApplicationName(u"Kolvexa"_s);
        QVERIFY(m_home.isValid());
        for (const QString &folder : { u"home/projects/alpha"_s, u"home/projects/beta"_s, u"bin"_s, u"config"_s,
                 u"data/Kolvexa"_s, u"runtime"_s })
            QVERIFY(QDir(m_home.path()).mkpath(folder));
        QVERIFY(QFile::setPermissions(
            m_home.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // What the terminal and the agent find comes from the program's environment.
        qputenv("HOME", QFile::encodeName(m_home.filePath(u"home"_s)));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_home.filePath(u"runtime"_s)));
        qputenv("PATH", QFile::encodeName(m_home.filePath(u"bin"_s)) + ":/usr/bin:/bin");
        qputenv("TERMINAL", "xterm");
        qputenv("DISPLAY", qgetenv("KOLVEXA_TEST_DISPLAY"));
        qputenv("KOLVEXA_RECORD", QFile::encodeName(m_home.filePath(u"record"_s)));

        // The fake agent notes its folder and its one argument, then that it ran.
        const QString agent = m_home.filePath(u"bin/claude"_s);
        QVERIFY(dryRunWrite(agent,
            "#!/bin/sh\npwd > \"$KOLVEXA_RECORD.folder\"\nprintf '%s' \"$1\" > \"$KOLVEXA_RECORD.argument\"\n"
            "printf '%s' \"$#\" > \"$KOLVEXA_RECORD.count\"\n: > \"$KOLVEXA_RECORD.done\"\n"));
        QVERIFY(QFile::setPermissions(agent, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        // The agent's settings, with an entry of the user's own that must stay.
        QVERIFY(dryRunWrite(homePath(u".claude/settings.json"_s), "{\"model\": \"opus\"}\n"));
        QCOMPARE(HookInstaller(m_home.filePath(u"home"_s)).installHooks().has_value(), false);

        // Onboarded, no check-in, every day a work day ending at 17:00.
        StoredState state;
        state.settings.onboardingDone = true;
        state.settings.dailyCheckIn = false;
        state.settings.workEnd = 17 * 60;
        state.settings.workdays = { 1, 2, 3, 4, 5, 6, 7 };
        state.settings.lockCodingTools = false;
        QVERIFY(
            !JSONStore::writeAtomically(m_home.filePath(u"data/Kolvexa/state.json"_s), JSONStore::encode(state).bytes));

        m_clock = std::make_unique<SimulatedClock>(at(0, 16, 56));
        m_windows = std::make_unique<FakeWindowSystem>();
        QVERIFY(startProgram());
    }

    void cleanupTestCase()
    {
        if (m_shell)
            m_shell->services().shutDown();
        m_shell.reset();
    }

    void theSessionsShouldWriteTheirHandoffsThroughTheInstalledHook()
    {
        // Four minutes before the end of work the program announces the break to the agents.
        QTRY_VERIFY(coordinator().marker().has_value());
        m_markerID = coordinator().marker()->id;
        QVERIFY(dryRunRead(homePath(u".claude/settings.json"_s)).contains("\"model\": \"opus\""));

        for (const QString &session : { u"alpha"_s, u"beta"_s }) {
            // The prompt starts the run and asks for the hand-off at a path of the folder.
            QVERIFY(runHook(u"UserPromptSubmit"_s, session).contains(document(session).toUtf8()));
            const QDateTime created = m_clock->now().addSecs(session == u"alpha"_s ? 30 : 60);
            QVERIFY(dryRunWrite(document(session),
                "---\nproject: " + project(session).toUtf8() + "\nbranch: main\nsession_id: " + session.toUtf8()
                    + "\ncreated: " + created.toOffsetFromUtc(3600).toString(Qt::ISODate).toUtf8()
                    + "\nprogress: 40\ngoal: Parser fertig\n---\n## Stand\nParser steht.\n## Nächste Schritte\n"
                      "- Tests\n"));
            // The stop ends the run: it counts as finished, not as an agent still at work.
            QVERIFY(runHook(u"Stop"_s, session).isEmpty());
            const QList<QByteArray> run = dryRunRead(homePath(u".kolvexa/runs/"_s + session)).split('\n');
            QCOMPARE(run.value(1), project(session).toUtf8());
            QVERIFY(!run.value(2).isEmpty());
        }
        QTRY_COMPARE(coordinator().handoffs(at(0, 16, 50)).size(), 2);
    }

    void theFeierabendScreenShouldListTheHandoffs()
    {
        moveClock(at(0, 17, 1));
        m_shell->services().engine().checkOut();
        QTRY_VERIFY(feierabendScreen());
        QQuickItem *screen = feierabendScreen();
        QTRY_COMPARE(screen->property("handoffCount").toInt(), 2);
        QStringList projects;
        for (const QVariant &row : screen->property("screenModel").value<QObject *>()->property("handoffs").toList())
            projects.append(row.toMap().value(u"project"_s).toString());
        QCOMPARE(projects, (QStringList { u"beta"_s, u"alpha"_s }));
    }

    void theResumeCardShouldOfferThemTheNextMorningAfterARestart()
    {
        QVERIFY(restartProgram(at(1, 8, 30)));
        QTRY_COMPARE(
            dryRunCardProjects(m_shell->dayWindow(), u"resumeLine"_s), (QStringList { u"beta"_s, u"alpha"_s }));
        QCOMPARE(dryRunItem(m_shell->dayWindow(), u"resumeLineProgress"_s)->property("text").toString(), u"40 %"_s);
    }

    void continueShouldStartTheAgentAndDoneShouldCloseTheOther()
    {
        ResumeCardModel *card = dayCard();
        QVERIFY(card);
        card->setExpanded(true);
        QTRY_COMPARE(
            dryRunCardProjects(m_shell->dayWindow(), u"resumeSaved"_s), (QStringList { u"beta"_s, u"alpha"_s }));
        const auto press = [this](const QString &session, const QString &button) {
            for (QQuickItem *row : dryRunItems(dryRunItem(m_shell->dayWindow(), u"resumeCard"_s), u"resumeSaved"_s)) {
                if (row->property("modelData").toMap().value(u"path"_s).toString() == document(session)) {
                    QQuickItem *item = dryRunItems(row, button).value(0);
                    return item && item->isEnabled() && QMetaObject::invokeMethod(item, "clicked");
                }
            }
            return false;
        };

        // Carried on: the agent starts in the project's folder with the document in its prompt,
        // and only then the hand-off leaves the card.
        QVERIFY(press(u"alpha"_s, u"resumeContinue"_s));
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(m_home.filePath(u"record.done"_s)), 20000);
        QCOMPARE(dryRunRead(m_home.filePath(u"record.folder"_s)), project(u"alpha"_s).toUtf8() + '\n');
        QCOMPARE(QString::fromUtf8(dryRunRead(m_home.filePath(u"record.argument"_s))),
            ShellQuote::resumePrompt(document(u"alpha"_s)));
        QCOMPARE(dryRunRead(m_home.filePath(u"record.count"_s)), "1");
        QTRY_COMPARE_WITH_TIMEOUT(
            dryRunCardProjects(m_shell->dayWindow(), u"resumeSaved"_s), QStringList { u"beta"_s }, 20000);

        // Done: closed at once, and the card, with nothing left, takes no space.
        QVERIFY(press(u"beta"_s, u"resumeDone"_s));
        QTRY_VERIFY(!dryRunItem(m_shell->dayWindow(), u"resumeCard"_s));
        QVERIFY(QFile::exists(document(u"alpha"_s)) && QFile::exists(document(u"beta"_s)));
    }

    void theClosedHandoffsShouldStayClosedAfterARestart()
    {
        QVERIFY(restartProgram(at(1, 8, 40)));
        QTRY_VERIFY(dayCard() && dayCard()->active());
        QCOMPARE(coordinator().closed().size(), 2);
        // The documents are read again, and the card, which follows every new reading, stays away.
        QTRY_COMPARE(coordinator().handoffs(at(0, 16, 50)).size(), 2);
        QVERIFY(!dayCard()->shown());
        QVERIFY(!dryRunItem(m_shell->dayWindow(), u"resumeCard"_s));
    }
};

} // namespace tst_handoffdryrun

QTEST_MAIN(tst_handoffdryrun::TestHandoffDryRun)
#include "tst_handoffdryrun.moc"
