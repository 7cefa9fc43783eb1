#include "DayFixture.h"
#include "SimulatedClock.h"
#include "TickHarness.h"
#include "checkin/CheckInPresenter.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HookInstaller.h"
#include "model/DayKey.h"
#include "reservation/WindowReserver.h"
#include "sidebar/SidebarControl.h"
#include "sidebar/SidebarController.h"
#include "state/AppState.h"
#include "storage/AutoBackupSettings.h"
#include "storage/DailyBackup.h"
#include "transitions/TransitionEngine.h"
#include "weather/WeatherService.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <optional>

using namespace Qt::StringLiterals;

namespace tst_appservices {

class TestAppServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"Kolvexa"_s);
        QCoreApplication::setApplicationName(u"Kolvexa"_s);
    }

    void shouldRefreshAnInstalledHookScriptAtLaunch()
    {
        // given: the hook installed by an earlier version, whose script differs from ours
        std::optional<HookInstaller> installer;
        const auto installOld = [&installer](TickHarness &harness) {
            QVERIFY(QDir().mkpath(harness.home.filePath(u"home"_s)));
            installer.emplace(harness.home.filePath(u"home"_s));
            QCOMPARE(installer->installHooks().has_value(), false);
            QFile stale(installer->scriptPath());
            QVERIFY(stale.open(QIODevice::WriteOnly | QIODevice::Truncate));
            stale.write("#!/bin/sh\nexit 0\n");
        };
        // when: the program starts
        TickHarness harness({}, false, installOld);
        // then: the script is ours again, and still installed
        QVERIFY(installer);
        QFile script(installer->scriptPath());
        QFile carried(HookInstaller::defaultScriptSource());
        QVERIFY(script.open(QIODevice::ReadOnly) && carried.open(QIODevice::ReadOnly));
        QCOMPARE(script.readAll(), carried.readAll());
        QVERIFY(installer->isInstalled());
    }

    void shouldGiveTheStateTheClockTimeOnEachTick()
    {
        // given
        TickHarness harness;
        AppState &state = harness.services->state();
        // when
        harness.clock.set(harness.day.at(u"09:30"));
        harness.services->tick();
        // then
        QCOMPARE(state.now(), harness.day.at(u"09:30"));
    }

    void shouldTickJustAfterTheNextHalfMinuteTurns_data()
    {
        QTest::addColumn<QString>("now");
        QTest::addColumn<qint64>("wait");
        QTest::newRow("on the minute") << u"10:06:00.000"_s << qint64(30'050);
        QTest::newRow("just past the half") << u"10:06:30.500"_s << qint64(29'550);
        QTest::newRow("just before the half") << u"10:06:29.990"_s << qint64(60);
        QTest::newRow("just before the turn") << u"10:06:59.990"_s << qint64(60);
    }

    void shouldTickJustAfterTheNextHalfMinuteTurns()
    {
        QFETCH(QString, now);
        QFETCH(qint64, wait);
        const QDateTime at(QDate(2026, 3, 4), QTime::fromString(now, u"HH:mm:ss.zzz"_s), QTimeZone::utc());
        QCOMPARE(AppServices::untilNextTick(at).count(), wait);
    }

    void shouldReplanOnlyWhenATickStartsANewDay()
    {
        // given: a state planned at the start
        TickHarness harness;
        AppState &state = harness.services->state();
        const auto plannedAt = state.lastPlannerRun();
        QVERIFY(plannedAt);
        // when: a tick later the same day
        harness.clock.set(harness.day.at(u"17:00"));
        harness.services->tick();
        // then: no new pass, and no sample days outside a demonstration
        QVERIFY(!harness.services->sampleInstaller());
        QCOMPARE(state.lastPlannerRun(), plannedAt);
        QCOMPARE(state.plan().day, harness.day.key());

        // when: the first tick after midnight
        const QDateTime nextMorning = harness.day.calendar().addDays(harness.day.at(u"00:05"), 1);
        harness.clock.set(nextMorning);
        harness.services->tick();
        // then: the plan moved to the new day and was planned again
        QCOMPARE(state.plan().day, DayKey::string(nextMorning, harness.day.calendar()));
        QCOMPARE(state.lastPlannerRun(), std::optional(nextMorning));
    }

    void shouldWriteTheDailyBackupOnATick()
    {
        // given: backups switched on
        TickHarness harness({}, true);
        // when
        harness.services->tick();
        // then
        QCOMPARE(harness.backups().size(), 1);
        QVERIFY(harness.backups().first().contains(harness.day.key()));
        QVERIFY(!harness.services->dailyBackup().failed());
    }

    void shouldLeaveTheBackupFolderAloneWhileTheStateFileIsKept()
    {
        // given: backups switched on, a full folder of earlier backups, and a state file that
        // cannot be read (a folder in its place), so saving is refused for the run
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"not saving over"_s));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"no daily backup in this run"_s));
        TickHarness harness({}, true, [](TickHarness &h) {
            QDir().mkpath(h.statePath());
            QDir().mkpath(h.backupFolder());
            for (int day = 1; day <= 14; ++day) {
                QFile file(
                    QDir(h.backupFolder())
                        .filePath(u"Mirelo-Tagessicherung-2026-02-%1.kolvexa"_s.arg(day, 2, 10, QLatin1Char('0'))));
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("real");
            }
        });
        const QStringList before = harness.backups();
        // when: the ticks of a whole day and the first one of the next
        for (const QString &time : { u"09:00"_s, u"13:00"_s, u"23:59"_s }) {
            harness.clock.set(harness.day.at(time));
            harness.services->tick();
        }
        harness.clock.set(harness.day.calendar().addDays(harness.day.at(u"00:05"), 1));
        harness.services->tick();
        // then: not one backup written or rotated out, and no failure to report
        QCOMPARE(harness.backups(), before);
        QVERIFY(!harness.services->dailyBackup().failed());
        QVERIFY(harness.services->state().store()->keptFile());
    }

    void shouldFollowAChangeOfTheSystemsTimeZone()
    {
        // given: 13:00 in Berlin, planned on Berlin's day
        TickHarness harness;
        AppState &state = harness.services->state();
        harness.clock.set(harness.day.at(u"13:00"));
        harness.services->tick();
        QCOMPARE(state.plan().day, u"2026-03-02"_s);
        // when: the system moves to New Zealand, where it is already 01:00 of the next day
        harness.zone = QTimeZone("Pacific/Auckland");
        harness.services->tick();
        // then: the day is New Zealand's and was planned again
        QCOMPARE(state.timeZoneID(), QByteArray("Pacific/Auckland"));
        QCOMPARE(harness.services->calendar().timeZone(), harness.zone);
        QCOMPARE(state.plan().day, u"2026-03-03"_s);
        QCOMPARE(state.lastPlannerRun(), std::optional(harness.day.at(u"13:00")));
    }

    void shouldNeitherSaveNorBackUpSampleData()
    {
        // given: a dry run with sample data and backups switched on
        TickHarness harness({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s }, true);
        // when
        harness.services->tick();
        harness.services->shutDown();
        // then
        QVERIFY(harness.backups().isEmpty());
        QVERIFY(!QFile::exists(harness.statePath()));
    }

    void shouldInstallTheSampleDayAtStartOfADryRunWithSampleData()
    {
        // given
        TickHarness harness({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s });
        // when
        harness.services->start();
        // then: the sample's day, laid out as at 10:40, in memory only
        AppState &state = harness.services->state();
        QVERIFY(harness.services->sampleInstaller());
        QCOMPARE(state.now(), harness.day.at(u"10:40"));
        QCOMPARE(state.lastPlannerRun(), std::optional(harness.day.at(u"10:38")));
        QCOMPARE(state.plan().day, harness.day.key());
        QCOMPARE(state.plan().items.size(), 12);
        QCOMPARE(state.goals().size(), 3);
        QVERIFY(state.extras().contains(u"vertrieb"_s));
        harness.services->shutDown();
        QVERIFY(!QFile::exists(harness.statePath()));
    }

    void shouldWakeTheCheckInPresenterFromTheEngineOnceStarted()
    {
        // given a day without a check-in, onboarding done, overlays kept off the screen
        TickHarness harness({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s });
        AppServices &services = *harness.services;
        DaySettings settings = services.state().settings();
        settings.onboardingDone = true;
        services.state().setSettings(settings);
        QVERIFY(services.state().needsCheckIn());
        // when the user comes back before the start: nothing
        services.engine().simulateReturn();
        services.engine().tick();
        QVERIFY(!services.engine().presented());
        // when started, the next presence tick puts the ritual up
        services.start();
        QVERIFY(services.checkInPresenter().isStarted());
        QVERIFY(!services.engine().presented());
        services.engine().simulateReturn();
        services.engine().tick();
        QVERIFY(services.engine().presented());
        QCOMPARE(services.engine().presented()->kind, OverlayRequest::Kind::CheckIn);
        services.shutDown();
    }

    void shouldStartTheReserverOnlyWhenReservingOutsideADryRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("reserve");
        QTest::addColumn<bool>("onboarded");
        QTest::addColumn<WindowReserver::State>("state");
        QTest::addColumn<bool>("prompted");
        const QStringList dryRun { u"-kolvexaDryRun"_s, u"yes"_s };
        // No window manager here: a started reserver waits for one.
        QTest::newRow("reserving") << QStringList() << true << true << WindowReserver::State::Unavailable << true;
        QTest::newRow("before onboarding")
            << QStringList() << true << false << WindowReserver::State::Unavailable << false;
        QTest::newRow("reservation off") << QStringList() << false << true << WindowReserver::State::Idle << false;
        QTest::newRow("dry run") << dryRun << true << true << WindowReserver::State::Idle << false;
    }

    void shouldStartTheReserverOnlyWhenReservingOutsideADryRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, reserve);
        QFETCH(bool, onboarded);
        QFETCH(WindowReserver::State, state);
        QFETCH(bool, prompted);
        TickHarness harness(arguments);
        AppServices &services = *harness.services;
        DaySettings settings = services.state().settings();
        settings.sidebarReserve = reserve;
        settings.onboardingDone = onboarded;
        services.state().setSettings(settings);
        services.userDefaults().remove(u"accessibility.prompted"_s);
        services.start();
        QCOMPARE(services.reserver().state(), state);
        QCOMPARE(services.userDefaults().value(u"accessibility.prompted"_s).toBool(), prompted);
        // Switched off from the settings: stopped.
        settings.sidebarReserve = false;
        services.state().setSettings(settings);
        services.sidebarControl().applySidebarSettings(false);
        QCOMPARE(services.reserver().state(), WindowReserver::State::Idle);
        QVERIFY(!services.sidebarControl().reservationAvailable());
        services.shutDown();
    }

    void shouldPinTheSidebarWideOnlyInADryRun_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("expanded");
        QTest::newRow("dry run") << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSidebarPinnedWide"_s,
            u"yes"_s } << true;
        QTest::newRow("real run") << QStringList { u"-kolvexaSidebarPinnedWide"_s, u"yes"_s } << false;
    }

    void shouldPinTheSidebarWideOnlyInADryRun()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, expanded);
        TickHarness harness(arguments);
        harness.services->start();
        QCOMPARE(harness.services->sidebar().expanded(), expanded);
        harness.services->shutDown();
    }

    void shouldRefuseAWeatherOriginOffThisMachineAndSaySo_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("refused");
        QTest::newRow("loopback in a dry run")
            << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaWeatherOrigin"_s, u"http://127.0.0.1:9"_s }
            << false;
        QTest::newRow("another machine in a dry run")
            << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaWeatherOrigin"_s, u"http://192.0.2.7:9"_s }
            << true;
        QTest::newRow("a path in a dry run") << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaWeatherOrigin"_s,
            u"http://127.0.0.1:9/v1"_s } << true;
        QTest::newRow("outside a dry run the switch is not read")
            << QStringList { u"-kolvexaWeatherOrigin"_s, u"http://192.0.2.7:9"_s } << false;
    }

    void shouldRefuseAWeatherOriginOffThisMachineAndSaySo()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, refused);
        if (refused)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(u"weather origin .* is refused: .* no request"_s));
        TickHarness harness(arguments);
        QCOMPARE(harness.services->weather().refusesRequests(), refused);
    }

    void shouldStoreADropAndDockThere()
    {
        // The sidebar's window in the engine of the day window's views, which outlives it.
        QQmlEngine engine;
        engine.addImportPath(u"qrc:/qt/qml"_s);
        TickHarness harness({ u"-kolvexaDryRun"_s, u"yes"_s });
        AppServices &services = *harness.services;
        services.handOver(engine);
        services.start();
        QQuickWindow *panel = services.sidebarPanel();
        QVERIFY(panel);
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->geometry(), services.sidebar().restingStrip());
        QCOMPARE(services.state().settings().sidebarEdge, SidebarEdge::Right);

        services.sidebar().onDock(SidebarEdge::Left, 77u);
        QCOMPARE(services.state().settings().sidebarEdge, SidebarEdge::Left);
        QCOMPARE(services.state().settings().sidebarDisplay, std::optional<quint32>(77));
        QVERIFY(services.state().savePending());
        // Display 77 is not connected: the first one takes the sidebar, at its left edge.
        QCOMPARE(services.sidebar().edge(), SidebarEdge::Left);
        QCOMPARE(services.sidebar().displayId(), std::optional<quint32>(77));
        QVERIFY(services.sidebar().animating());
        QTRY_COMPARE(panel->geometry(), services.sidebar().restingStrip());
        QCOMPARE(panel->x(), QGuiApplication::primaryScreen()->geometry().x());
        services.shutDown();
    }

    void shouldListAnAgentsHandoffOnTheFeierabendScreenAcrossARestart()
    {
        // given: the hook installed, and an agent session that ran it and saved its hand-off
        QString document;
        const auto agentWorked = [&document](TickHarness &harness) {
            const QString home = harness.home.filePath(u"home"_s);
            QVERIFY(QDir().mkpath(home));
            const HookInstaller installer(home);
            QCOMPARE(installer.installHooks().has_value(), false);
            QProcess hook;
            hook.start(u"dash"_s, { installer.scriptPath(), u"UserPromptSubmit"_s });
            QVERIFY(hook.waitForStarted());
            hook.write(R"({"session_id":"agent-1","cwd":"/home/u/app","prompt":"go"})");
            hook.closeWriteChannel();
            QVERIFY(hook.waitForFinished(60000));
            const HandoffStore store(HandoffStore::rootIn(home));
            QVERIFY(QFile::exists(store.runsFolder() + u"/agent-1"_s));
            document = store.handoffsFolder() + u"/agent-1.md"_s;
            QFile file(document);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("---\nproject: /home/u/app\nsession_id: agent-1\ncreated: 2026-03-02T16:30:00Z\n"
                       "progress: 70\n---\n## Stand\nDie Liste steht. Der Rest folgt.\n");
        };
        TickHarness harness({}, false, agentWorked);
        // when: the Feierabend screen gathers its rows at 19:00
        harness.clock.set(harness.day.at(u"19:00"));
        TransitionEngine *engine = &harness.services->engine();
        // then: the hand-off shows as soon as the coordinator's scan is in
        QTRY_COMPARE(engine->feierabendContent({}).handoffs.size(), 1);
        const HandoffSummary row = engine->feierabendContent({}).handoffs.first();
        QCOMPARE(row.id, document);
        QCOMPARE(row.project, u"app"_s);
        QCOMPARE(row.stoppedAt, u"Die Liste steht."_s);
        QCOMPARE(row.progress, 70);

        // when: the user closes it, and the program starts again
        harness.services->handoffs()->close(document, harness.clock.now());
        QCOMPARE(engine->feierabendContent({}).handoffs.size(), 0);
        harness.services->shutDown();
        harness.services.reset();
        AppServices::Config config;
        config.clock = &harness.clock;
        config.timeZone = [&harness] { return harness.zone; };
        harness.services = std::make_unique<AppServices>(TestSwitches::fromArguments({}), std::move(config));
        engine = &harness.services->engine();
        // then: the document is read again, and stays closed
        QTRY_COMPARE(harness.services->handoffs()->handoffs(QDateTime::fromSecsSinceEpoch(0)).size(), 1);
        QCOMPARE(engine->feierabendContent({}).handoffs.size(), 0);
        harness.services->shutDown();
    }

    void shouldSaveAPendingChangeAtOnceOnShutDown()
    {
        // given: a change waiting for its delayed save
        TickHarness harness;
        AppState &state = harness.services->state();
        state.saveNow();
        StoredState document = state.snapshot();
        OpenTask task;
        task.id = u"pending"_s;
        task.title = u"Pending"_s;
        document.openTasks.append(task);
        state.commit(document, true);
        QVERIFY(state.savePending());
        // when
        harness.services->shutDown();
        // then
        QVERIFY(!state.savePending());
        QFile file(harness.statePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll().contains("\"pending\""));
    }
};

} // namespace tst_appservices

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    tst_appservices::TestAppServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appservices.moc"
