#include "DayFixture.h"
#include "SimulatedClock.h"
#include "TickHarness.h"
#include "model/DayKey.h"
#include "state/AppState.h"
#include "storage/AutoBackupSettings.h"
#include "storage/DailyBackup.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

class TestAppServices : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"Kolvexa"_s);
        QCoreApplication::setApplicationName(u"Kolvexa"_s);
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

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    TestAppServices test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_appservices.moc"
