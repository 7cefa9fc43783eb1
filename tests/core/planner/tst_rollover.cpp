/*
 * Checks how DayRollover::apply closes the day held in a stored state and opens the day that the
 * given time falls in. The tests build a state, let apply change it in place and then compare the
 * parts it touched; the return value tells whether a new day was opened. Open plan items and
 * deferred tasks feed the postpone counts of the tasks and the history record of the old day. Old
 * events, dismissals and source keys are pruned in the same call, and goal steps are banked.
 */
#include "DayFixture.h"
#include "StateBuilders.h"
#include "planner/DayRollover.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_rollover {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay monday; // 2 March 2026, Europe/Berlin
const DayFixture::LocalDay tuesday(QDate(2026, 3, 3));
const DayFixture::LocalDay thursday(QDate(2026, 3, 5));

// Makes a 60-minute task with a given count. It serves both as a stored task and as the copy in a
// plan's deferred list.
OpenTask counted(const QString &id, int postponeCount)
{
    OpenTask t = task(id, 60);
    t.postponeCount = postponeCount;
    return t;
}

} // namespace

// Every test builds its own StoredState, and the days shared above are const, so the tests can run
// in any order.
class TestRollover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRollOnlyOncePerDay()
    {
        StoredState state = stateOn(monday.key());
        const StoredState before = state;

        // One minute before midnight is still the same day: the call returns false and must leave
        // every field as it was.
        QVERIFY(!DayRollover::apply(state, monday.at(u"23:59"), monday.calendar()));
        QCOMPARE(state, before);

        // Midnight itself already belongs to the new day. The later call on Tuesday must change
        // nothing, or counts and goal steps would be added twice whenever apply runs again.
        QVERIFY(DayRollover::apply(state, tuesday.at(u"00:00"), monday.calendar()));
        const StoredState rolled = state;
        QVERIFY(!DayRollover::apply(state, tuesday.at(u"08:00"), monday.calendar()));
        QCOMPARE(state, rolled);
    }

    void shouldCloseOnlyOwnDayAfterMissedDays()
    {
        StoredState state = stateOn(monday.key());
        state.openTasks = { counted(u"t"_s, 0) };
        state.plan.items = { item(u"t"_s, monday.at(u"09:00"), 30) };
        CheckIn checkIn;
        checkIn.day = monday.key();
        state.checkIn = checkIn;
        state.health.canWork = true;

        // From Monday to Thursday two whole days are missed. They are not replayed: the task is
        // raised by one, not by three.
        QVERIFY(DayRollover::apply(state, thursday.at(u"07:30"), monday.calendar()));

        // The expected plan has nothing set but its day, so comparing whole plans also proves that
        // Monday's items are gone.
        QCOMPARE(state.plan, ([] {
            DayPlan p;
            p.day = thursday.key();
            return p;
        }()));
        // Tuesday and Wednesday get no record, and neither does the new day. The check-in and the
        // permission to work belonged to Monday and are cleared.
        QCOMPARE(state.history.keys(), QStringList { monday.key() });
        QCOMPARE(state.history.value(monday.key()).postponed, 1);
        QCOMPARE(state.openTasks[0].postponeCount, 1);
        QVERIFY(!state.checkIn);
        QVERIFY(!state.health.canWork);
    }

    void shouldCarryPostponements_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QList<OpenTask>>("deferred");
        QTest::addColumn<QList<OpenTask>>("tasks");
        QTest::addColumn<QList<int>>("counts"); // postpone counts of the tasks afterwards
        QTest::addColumn<int>("postponed"); // the old day's record

        const QDateTime nine = monday.at(u"09:00");
        // The ids t#1 and t#2 both lead to task t. Its count rises once, from 1 to 2, however many
        // chunks stayed open, and the finished chunk does not prevent that.
        QTest::newRow("task with two open chunks counts once")
            << QList<PlanItem> { item(u"t"_s, nine, 30, ItemSource::QuickInput, ItemStatus::Done),
                   item(u"t#1"_s, nine.addSecs(3600), 30), item(u"t#2"_s, nine.addSecs(7200), 30) }
            << QList<OpenTask> {} << QList<OpenTask> { counted(u"t"_s, 1) } << QList<int> { 2 } << 1;
        // The deferred copy already carries the raised count 3, so the task takes it over. The
        // open item does not add another one, and the second copy with 1 does not pull it back.
        // The day's record still counts one postponed task.
        QTest::newRow("deferred copy's count instead of an increment")
            << QList<PlanItem> { item(u"t"_s, nine, 30) } << QList<OpenTask> { counted(u"t"_s, 3), counted(u"t"_s, 1) }
            << QList<OpenTask> { counted(u"t"_s, 2) } << QList<int> { 3 } << 1;
        // A count never goes down here: 2 in the copy leaves the task at 5, and as nothing was
        // raised the day records 0.
        QTest::newRow("deferred count below the task's raises nothing")
            << QList<PlanItem> {} << QList<OpenTask> { counted(u"t"_s, 2) } << QList<OpenTask> { counted(u"t"_s, 5) }
            << QList<int> { 5 } << 0;
        // Only a hash followed by a number marks a chunk. Cutting b#x1 at the hash would raise
        // task b by mistake, which is why b is present and must stay at 0.
        QTest::newRow("ids with a hash but no number are looked up whole")
            << QList<PlanItem> { item(u"a#"_s, nine, 30), item(u"b#x1"_s, nine, 30) } << QList<OpenTask> {}
            << QList<OpenTask> { counted(u"a#"_s, 0), counted(u"b#x1"_s, 0), counted(u"b"_s, 0) }
            << QList<int> { 1, 1, 0 } << 2;
        // The first four items have a matching task, so the zeros come from the kind or status of
        // the item and not from a failed lookup. The item "gone" has no task and must be passed
        // over without being counted.
        QTest::newRow("fixed, routine, settled and orphan items raise nothing")
            << QList<PlanItem> { fixedEvent(u"f"_s, nine, 30), item(u"r"_s, nine, 30, ItemSource::Routine),
                   item(u"d"_s, nine, 30, ItemSource::QuickInput, ItemStatus::Done),
                   item(u"s"_s, nine, 30, ItemSource::QuickInput, ItemStatus::Skipped), item(u"gone"_s, nine, 30) }
            << QList<OpenTask> {}
            << QList<OpenTask> { counted(u"f"_s, 0), counted(u"r"_s, 0), counted(u"d"_s, 0), counted(u"s"_s, 0) }
            << QList<int> { 0, 0, 0, 0 } << 0;
    }
    void shouldCarryPostponements()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QList<OpenTask>, deferred);
        QFETCH(QList<OpenTask>, tasks);
        QFETCH(QList<int>, counts);
        QFETCH(int, postponed);
        StoredState state = stateOn(monday.key());
        state.plan.items = items;
        state.plan.deferred = deferred;
        state.openTasks = tasks;

        QVERIFY(DayRollover::apply(state, tuesday.at(u"06:00"), monday.calendar()));

        QList<int> after;
        // as_const keeps the loop from detaching the implicitly shared list.
        for (const OpenTask &t : std::as_const(state.openTasks))
            after.append(t.postponeCount);
        QCOMPARE(after, counts);
        QVERIFY(state.history.contains(monday.key())); // stored even when nothing was counted
        // value() returns a default record for a missing key, so a count of 0 would pass here even
        // without a record. The check above rules that out.
        QCOMPARE(state.history.value(monday.key()).postponed, postponed);
    }

    // Two open items raise two tasks. The record keeps the larger of the two numbers and not their
    // sum: 4 against 2 stays 4, and 1 against 2 becomes 2, not 3. On a sick day neither the record
    // nor the tasks change.
    void shouldKeepLargerPostponedCount_data()
    {
        QTest::addColumn<int>("recorded");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<int>("expected");
        QTest::addColumn<int>("taskCount");
        QTest::newRow("more recorded than raised") << 4 << false << 4 << 1;
        QTest::newRow("fewer recorded than raised") << 1 << false << 2 << 1;
        QTest::newRow("sick day counts nothing") << 1 << true << 1 << 0;
    }
    void shouldKeepLargerPostponedCount()
    {
        QFETCH(int, recorded);
        QFETCH(bool, sick);
        QFETCH(int, expected);
        QFETCH(int, taskCount);
        StoredState state = stateOn(monday.key());
        state.plan.items = { item(u"a"_s, monday.at(u"09:00"), 30), item(u"b"_s, monday.at(u"10:00"), 30) };
        state.openTasks = { counted(u"a"_s, 0), counted(u"b"_s, 0) };
        // The record is filled by position, with the recorded count fifth and the sick flag
        // seventh. Keep this in step with the members of DayRecord, because a swapped number could
        // go unnoticed.
        state.history.insert(monday.key(), DayRecord { monday.key(), {}, {}, 0, recorded, 0, sick, {} });

        DayRollover::apply(state, tuesday.at(u"06:00"), monday.calendar());

        QCOMPARE(state.history.value(monday.key()).postponed, expected);
        QCOMPARE(state.openTasks[0].postponeCount, taskCount);
    }

    void shouldMarkNewDaySickWhileSick()
    {
        StoredState state = stateOn(monday.key());
        state.health.status = HealthStatus::sick(monday.key(), SickSeverity::Light);

        DayRollover::apply(state, tuesday.at(u"06:00"), monday.calendar());

        // A new day normally starts without a record; while the sickness lasts, it gets one at
        // once. The key inside the record is checked too, since a default record would leave it
        // empty.
        QVERIFY(state.history.value(tuesday.key()).sick);
        QCOMPARE(state.history.value(tuesday.key()).day, tuesday.key());
    }

    void shouldDropEventsEndedBeforeNewDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QDate>("oldDay");
        QTest::addColumn<int>("secondsPastDayStart"); // when the event ends, relative to the new day's start
        QTest::addColumn<bool>("kept");
        QTest::newRow("ends exactly at the day start") << "Europe/Berlin"_ba << QDate(2026, 3, 2) << 0 << false;
        QTest::newRow("ends a second later") << "Europe/Berlin"_ba << QDate(2026, 3, 2) << 1 << true;
        // On 6 September 2026 clocks in Santiago jump from midnight to one, so the day has no
        // 00:00. The limit has to be the first moment that exists, or these two rows would come
        // out wrong.
        QTest::newRow("santiago day that starts at one") << "America/Santiago"_ba << QDate(2026, 9, 5) << 0 << false;
        QTest::newRow("santiago a second later") << "America/Santiago"_ba << QDate(2026, 9, 5) << 1 << true;
    }
    void shouldDropEventsEndedBeforeNewDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QDate, oldDay);
        QFETCH(int, secondsPastDayStart);
        QFETCH(bool, kept);
        const DayFixture::LocalDay before(oldDay, zone);
        const DayFixture::LocalDay after(oldDay.addDays(1), zone);
        StoredState state = stateOn(before.key());
        const QDateTime dayStart = after.calendar().startOfDay(after.date());
        PlanItem event = fixedEvent(u"e"_s, dayStart.addSecs(-3600), 60);
        // The event starts an hour before the new day and lasts 60 minutes, so it ends exactly on
        // the boundary. Duration is in seconds, so the offset moves the end by 0 or 1 second.
        event.duration += secondsPastDayStart;
        state.fixedEvents = { event, fixedEvent(u"tomorrow"_s, dayStart.addDays(1), 30) };

        // The rollover runs two hours into the day, when the event is over in every row. That it
        // is kept when it ends one second past the start shows that the limit is the start of the
        // day and not the current time.
        DayRollover::apply(state, dayStart.addSecs(7200), after.calendar());

        QCOMPARE(
            ids(state.fixedEvents), kept ? (QStringList { u"e"_s, u"tomorrow"_s }) : QStringList { u"tomorrow"_s });
    }

    void shouldDropDismissalsAfterThirtyDays()
    {
        StoredState state = stateOn(monday.key());
        const QDateTime now = tuesday.at(u"06:00");
        // 30 * 24 * 3600 seconds. A dismissal exactly this old is dropped and one a second younger
        // stays. One dated in the future, as after a clock change, stays as well.
        const qint64 thirtyDays = 2'592'000;
        state.dismissals = { { u"old"_s, Dismissal { std::nullopt, now.addSecs(-thirtyDays) } },
            { u"young"_s, Dismissal { std::nullopt, now.addSecs(-thirtyDays + 1) } },
            { u"future"_s, Dismissal { std::nullopt, now.addSecs(60) } } };

        DayRollover::apply(state, now, monday.calendar());

        QCOMPARE(state.dismissals.keys(), (QStringList { u"future"_s, u"young"_s }));
    }

    void shouldKeepOnlyKeysThatCanStillComplete()
    {
        StoredState state = stateOn(monday.key());
        OpenTask t = task(u"t"_s, 30, ItemSource::AppleReminders);
        t.sourceKeys = { u"appleReminders:open"_s };
        state.openTasks = { t };
        state.writeBack.pending = { { u"yarvo:pending"_s, monday.at(u"23:00") } };
        state.writeBack.reopening = { u"yarvo:reopening"_s };
        // A key survives for one of three reasons: an open task carries it, a write-back for it is
        // pending, or it is being reopened. The fourth key has none of these and is removed.
        state.completableSourceKeys
            = { u"appleReminders:open"_s, u"yarvo:pending"_s, u"yarvo:reopening"_s, u"appleReminders:finished"_s };

        DayRollover::apply(state, tuesday.at(u"06:00"), monday.calendar());

        QCOMPARE(state.completableSourceKeys,
            (QSet<QString> { u"appleReminders:open"_s, u"yarvo:pending"_s, u"yarvo:reopening"_s }));
    }

    void shouldBankGoalStepsOfOldDay()
    {
        StoredState state = stateOn(monday.key());
        Goal goal;
        goal.id = u"g"_s;
        goal.category = Category::Focus;
        goal.steps = 4;
        state.goals = { goal };
        state.plan.items = { item(u"a"_s, monday.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done) };

        DayRollover::apply(state, tuesday.at(u"06:00"), monday.calendar());

        // The finished item adds one step to the goal's 4, and the same step is stored in Monday's
        // record. The goal had no start, so it gets the beginning of the old day, the day the step
        // was made, and not that of Tuesday.
        QCOMPARE(state.goals[0].steps, 5);
        QCOMPARE(state.history.value(monday.key()).goalSteps.value(u"g"_s), 1);
        QCOMPARE(state.goals[0].start, std::optional<QDateTime>(monday.calendar().startOfDay(monday.date())));
    }

    void shouldOpenFirstDayOfFreshDocument()
    {
        // A default state has no plan day, so there is nothing to close. The call still returns
        // true and sets the day, but it must not write a record for a day that never was, nor give
        // the goal a start.
        StoredState state;
        Goal goal;
        goal.id = u"g"_s;
        state.goals = { goal };

        QVERIFY(DayRollover::apply(state, monday.at(u"08:00"), monday.calendar()));

        QCOMPARE(state.plan.day, monday.key());
        QVERIFY(state.history.isEmpty());
        QVERIFY(!state.goals[0].start);
    }
};

} // namespace tst_rollover

QTEST_GUILESS_MAIN(tst_rollover::TestRollover)
#include "tst_rollover.moc"
