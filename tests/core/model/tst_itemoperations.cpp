/*
 * Checks how StoredState keeps plan items, open tasks, history, dismissals and the write-back
 * queue in step when an item is done, undone, postponed, resolved, released or re-estimated. Tests
 * build their own state, call an operation by item or task id, and compare single fields or the
 * whole state with a copy taken before. The ids carry the links between the parts: "t#1" and "t#2"
 * are chunks of task "t", and "routine:sport@" plus a day key stands for routine "sport" on that
 * day. Operations that depend on the current time take it as an argument, so the expected times
 * can be exact.
 */
#include "DayFixture.h"
#include "StateBuilders.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_itemoperations {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin
// Handed to moveToTomorrow, which stores it as the id of the recorded plan change. A fixed value
// lets the test compare that id exactly.
const QUuid changeID = QUuid::fromString(u"{6F1C2A3B-0000-4000-8000-000000000001}"_s);

} // namespace

// Qt Test runs the private slots as test cases. A slot ending in _data fills the table for the
// slot of the same name, which then runs once for each row and reads its columns with QFETCH.
class TestItemOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The item lasts 30 minutes in both rows. A 90-minute task keeps 60 minutes after the first
    // toggle, while a 30-minute task is used up and leaves the open tasks, so undoing has to
    // create it again.
    void shouldRestoreEverythingWhenToggledTwice_data()
    {
        QTest::addColumn<int>("taskMinutes");
        QTest::addColumn<bool>("taskRemovedInBetween");
        QTest::newRow("task keeps work left") << 90 << false;
        QTest::newRow("last chunk removes the task") << 30 << true;
    }
    void shouldRestoreEverythingWhenToggledTwice()
    {
        QFETCH(int, taskMinutes);
        QFETCH(bool, taskRemovedInBetween);
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30) };
        state.openTasks = { task(u"t"_s, taskMinutes) };
        // A full copy taken before the first toggle, so that the undo can be compared with the
        // exact starting point.
        const StoredState before = state;

        // Marking the item done books its 30 minutes under its category for the plan day and takes
        // the same time off the task with the same id.
        state.toggleDone(u"t"_s);

        QCOMPARE(findItem(state, u"t"_s)->status, ItemStatus::Done);
        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"focus"_s), 30);
        QCOMPARE(findTask(state, u"t"_s) == nullptr, taskRemovedInBetween);
        // findTask returns null once the task has been removed, so the estimate may only be read
        // in the other row. Estimates are in seconds: (90 - 30) * 60 = 3600.
        if (!taskRemovedInBetween)
            QCOMPARE(findTask(state, u"t"_s)->estimate, (taskMinutes - 30) * 60.0);

        state.toggleDone(u"t"_s);

        QCOMPARE(state.plan, before.plan);
        // value() yields 0 for an absent key too, so this holds whether the undo leaves a zero
        // entry or removes it.
        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"focus"_s), 0);
        // A task that survived must match its old self in every compared field. One that was
        // removed can only be rebuilt from what the item knows, so it is checked field by field
        // instead.
        if (!taskRemovedInBetween) {
            QCOMPARE(state.openTasks, before.openTasks);
        } else {
            // Rebuilt from the item: its duration as the estimate, whole and 30-minute chunks.
            QCOMPARE(state.openTasks.size(), 1);
            QCOMPARE(state.openTasks[0].estimate, 1800.0);
            QCOMPARE(state.openTasks[0].minChunk, 1800.0);
            QVERIFY(!state.openTasks[0].splittable);
        }
    }

    // With no task left in the state, everything the rebuilt task knows has to come from the plan
    // item. The item starts as done, so a single toggle is already the undo.
    void shouldKeepDeadlineWhenUndoingRemovedTask()
    {
        StoredState state = stateOn(today.key());
        // The id has a chunk suffix on purpose: the rebuilt task must be called "t", not "t#2", or
        // the other chunks of that task would no longer find it.
        PlanItem chunk = item(u"t#2"_s, today.at(u"09:00"), 30, ItemSource::Yarvo, ItemStatus::Done);
        chunk.sourceKeys = { u"yarvo:7"_s };
        chunk.postponeCount = 2;
        chunk.firstStep = u"Open the draft"_s;
        ItemDetails details;
        details.deadline = today.at(u"18:00");
        chunk.details = details;
        state.plan.items = { chunk };

        state.toggleDone(u"t#2"_s);

        QCOMPARE(state.openTasks.size(), 1);
        const OpenTask &rebuilt = state.openTasks[0];
        QCOMPARE(rebuilt.id, u"t"_s);
        QCOMPARE(rebuilt.deadline, std::optional<QDateTime>(today.at(u"18:00")));
        QCOMPARE(rebuilt.sourceKeys, QStringList { u"yarvo:7"_s });
        QCOMPARE(rebuilt.postponeCount, 2);
        QCOMPARE(rebuilt.firstStep, std::optional<QString>(u"Open the draft"_s));
        // Undoing is not postponing: although the count of 2 is carried over, the task must not be
        // held back until a later day.
        QVERIFY(!rebuilt.notBeforeDay);
    }

    // A task with the very id of the event is put into the state, so a lookup by id alone would
    // find it. Since the item is fixed, its 45 minutes go into the history and the task keeps its
    // full 60.
    void shouldCountMinutesOfFixedItemWithoutTouchingTasks()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { fixedEvent(u"appleCalendar:e@2026-03-02"_s, today.at(u"10:00"), 45) };
        state.openTasks = { task(u"appleCalendar:e@2026-03-02"_s, 60) };
        const QList<OpenTask> tasksBefore = state.openTasks;

        state.toggleDone(u"appleCalendar:e@2026-03-02"_s);

        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"project"_s), 45);
        QCOMPARE(state.openTasks, tasksBefore);
    }

    // Minutes are cut off, not rounded. The 59-second row shows the difference: 59 / 60 is 0.98,
    // which rounding would turn into 1, while 0 is expected.
    void shouldCountWholeMinutesOnly_data()
    {
        QTest::addColumn<double>("seconds");
        QTest::addColumn<int>("minutes");
        QTest::newRow("89 seconds") << 89.0 << 1;
        QTest::newRow("59 seconds") << 59.0 << 0;
    }
    void shouldCountWholeMinutesOnly()
    {
        QFETCH(double, seconds);
        QFETCH(int, minutes);
        StoredState state = stateOn(today.key());
        PlanItem short_ = item(u"x"_s, today.at(u"09:00"), 0);
        // The builder takes whole minutes, so the duration in seconds is set afterwards.
        short_.duration = seconds;
        state.plan.items = { short_ };

        state.toggleDone(u"x"_s);

        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"focus"_s), minutes);
    }

    void shouldNeverCountNegativeMinutes()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"x"_s, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done) };
        // The day has only 10 minutes on record while the item lasts 30. Undoing would give 10 -
        // 30 = -20, and the count has to stop at 0.
        state.history.insert(today.key(), DayRecord { today.key(), {}, { { u"focus"_s, 10 } }, 0, 0, 0, false, {} });

        state.toggleDone(u"x"_s);

        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"focus"_s), 0);
    }

    void shouldRecordRoutineOnceAndForgetItOnUndo()
    {
        StoredState state = stateOn(today.key());
        // The id is made of the routine's own id and the day key. The history stores just the
        // middle part, "sport", so the operation has to strip both ends.
        const QString id = u"routine:sport@"_s + today.key();
        state.plan.items = { item(id, today.at(u"07:00"), 30, ItemSource::Routine) };
        // The record starts with "sport" listed twice. Marking the routine done must leave it
        // there once, and undoing must remove it completely while "read" stays.
        state.history.insert(
            today.key(), DayRecord { today.key(), { u"sport"_s, u"read"_s, u"sport"_s }, {}, 0, 0, 0, false, {} });

        state.toggleDone(id);
        QCOMPARE(state.history.value(today.key()).doneRoutineIDs, (QStringList { u"read"_s, u"sport"_s }));

        state.toggleDone(id);
        QCOMPARE(state.history.value(today.key()).doneRoutineIDs, QStringList { u"read"_s });
        // Undoing an ordinary item whose task is missing rebuilds that task. A routine has no task
        // behind it, so none may appear here.
        QVERIFY(state.openTasks.isEmpty());
    }

    // The rows share the id "m", for which an open task exists. The refusal therefore comes from
    // the item being must-do, fixed or done, and not from a missing task.
    void shouldNotMoveToTomorrow_data()
    {
        QTest::addColumn<PlanItem>("target");
        PlanItem mustDo = item(u"m"_s, today.at(u"09:00"), 30);
        mustDo.isMustDo = true;
        QTest::newRow("must-do") << mustDo;
        QTest::newRow("fixed") << fixedEvent(u"m"_s, today.at(u"09:00"), 30);
        QTest::newRow("done") << item(u"m"_s, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done);
    }
    void shouldNotMoveToTomorrow()
    {
        QFETCH(PlanItem, target);
        StoredState state = stateOn(today.key());
        state.plan.items = { target };
        state.openTasks = { task(u"m"_s, 30) };
        const StoredState before = state;

        QVERIFY(!state.moveToTomorrow(u"m"_s, today.at(u"08:00"), today.calendar(), changeID));
        // An id that is not in the plan is refused in the same way, with false as the result.
        QVERIFY(!state.moveToTomorrow(u"missing"_s, today.at(u"08:00"), today.calendar(), changeID));

        // Comparing the whole state shows that a refused move leaves no trace: no raised count, no
        // plan change and no history record.
        QCOMPARE(state, before);
    }

    // A routine is not carried over to the next day. The call succeeds, but the item stays in the
    // plan as skipped, and neither a plan change nor a postponement in the history is recorded.
    void shouldSkipRoutineMovedToTomorrow()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"routine:r@2026-03-02"_s, today.at(u"09:00"), 30, ItemSource::Routine) };

        QVERIFY(state.moveToTomorrow(u"routine:r@2026-03-02"_s, today.at(u"08:00"), today.calendar(), changeID));

        QCOMPARE(state.plan.items[0].status, ItemStatus::Skipped);
        QVERIFY(state.plan.changes.isEmpty());
        QVERIFY(state.history.isEmpty());
    }

    // Moving one chunk moves the open rest of its task. Asking for "t#1" also takes "t#2" out of
    // the plan, while the done chunk "t" and the unrelated item stay.
    void shouldMoveOpenChunksToTomorrowAndCountOnce()
    {
        StoredState state = stateOn(today.key());
        PlanItem second = item(u"t#1"_s, today.at(u"10:00"), 30);
        second.postponeCount = 1;
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done), second,
            item(u"t#2"_s, today.at(u"11:00"), 30), item(u"other"_s, today.at(u"12:00"), 30) };
        OpenTask t = task(u"t"_s, 60);
        t.postponeCount = 1;
        state.openTasks = { t };

        QVERIFY(state.moveToTomorrow(u"t#1"_s, today.at(u"09:40"), today.calendar(), changeID));

        QCOMPARE(ids(state.plan.items), (QStringList { u"t"_s, u"other"_s }));
        // Two chunks leave the plan, but the count rises by one for the whole task, from 1 to 2.
        // The history below likewise counts one postponement.
        QCOMPARE(state.openTasks[0].postponeCount, 2);
        // The task is held back until the day after the plan day, here from 2 March to 3 March.
        QCOMPARE(state.openTasks[0].notBeforeDay, std::optional<QString>(u"2026-03-03"_s));
        QCOMPARE(state.plan.changes.size(), 1);
        const PlanChange &change = state.plan.changes[0];
        QCOMPARE(change.id, changeID);
        QCOMPARE(change.kind, PlanChange::Kind::ToTomorrow);
        QCOMPARE(change.title, second.title);
        // The detail text carries the count after the move, not the one before it.
        QCOMPARE(change.detail, u"postpone 2"_s);
        QCOMPARE(change.at, today.at(u"09:40"));
        QCOMPARE(state.history.value(today.key()).postponed, 1);
    }

    // The task is gone, so moving has to rebuild it from the item and then postpone it. The count
    // continues from the item: 4 becomes 5. The estimate is the item's duration, 45 * 60 = 2700
    // seconds.
    void shouldRebuildMovedTaskWithCountAndDeadline()
    {
        StoredState state = stateOn(u"not a day"_s);
        PlanItem lone = item(u"gone#3"_s, today.at(u"10:00"), 45);
        lone.postponeCount = 4;
        ItemDetails details;
        details.deadline = today.at(u"20:00");
        lone.details = details;
        state.plan.items = { lone };

        QVERIFY(state.moveToTomorrow(u"gone#3"_s, today.at(u"09:00"), today.calendar(), changeID));

        QCOMPARE(state.openTasks.size(), 1);
        QCOMPARE(state.openTasks[0].id, u"gone"_s);
        QCOMPARE(state.openTasks[0].estimate, 2700.0);
        QCOMPARE(state.openTasks[0].postponeCount, 5);
        QCOMPARE(state.openTasks[0].deadline, std::optional<QDateTime>(today.at(u"20:00")));
        // A plan day that is no day key is used as it is.
        QCOMPARE(state.openTasks[0].notBeforeDay, std::optional<QString>(u"not a day"_s));
        QCOMPARE(state.plan.changes[0].detail, u"postpone 5"_s);
    }

    // The health state is stored in both rows. The history is keyed by day, so a state without a
    // plan day must not gain a record.
    void shouldRecordSickDayOnlyWithPlanDay_data()
    {
        QTest::addColumn<QString>("day");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("fresh document") << QString() << false;
        QTest::newRow("planned day") << today.key() << true;
    }
    void shouldRecordSickDayOnlyWithPlanDay()
    {
        QFETCH(QString, day);
        QFETCH(bool, recorded);
        StoredState state = stateOn(day);
        HealthState sick;
        sick.status = HealthStatus::sick(today.key(), SickSeverity::Heavy);

        state.updateHealth(sick);

        QCOMPARE(state.health, sick);
        QCOMPARE(state.history.contains(day), recorded);
        if (recorded) {
            QVERIFY(state.history.value(day).sick);
            // Going back to the default health state clears the flag in the same day's record, so
            // a sick day entered by mistake does not stick.
            state.updateHealth(HealthState {});
            QVERIFY(!state.history.value(day).sick);
        }
    }

    // Both decisions take the task away for good and are expected to leave the same state, so they
    // share one set of checks.
    void shouldResolvePostponedTask_data()
    {
        QTest::addColumn<PostponeDecision>("decision");
        QTest::newRow("agent") << PostponeDecision::Agent;
        QTest::newRow("drop") << PostponeDecision::Drop;
    }
    void shouldResolvePostponedTask()
    {
        QFETCH(PostponeDecision, decision);
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60, ItemSource::AppleReminders);
        // The task comes from two source entries. Each key needs its own dismissal, or the other
        // one could bring the task back.
        t.sourceKeys = { u"appleReminders:a"_s, u"appleReminders:b"_s };
        t.deadline = today.at(u"17:00");
        state.openTasks = { t, task(u"u"_s, 30) };
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30), item(u"t#1"_s, today.at(u"10:00"), 30),
            item(u"u"_s, today.at(u"11:00"), 30) };
        state.plan.deferred = { t };
        // An older dismissal without a deadline already exists for the first key. It has to be
        // overwritten, which is why the loop below expects the same new value for both keys.
        state.dismissals.insert(u"appleReminders:a"_s, Dismissal { std::nullopt, today.at(u"00:00") });

        state.resolvePostponed(u"t"_s, decision, today.at(u"09:30"));

        QCOMPARE(state.dismissals.size(), 2);
        // A dismissal holds the task's deadline first and the time of the decision second.
        for (const Dismissal &d : std::as_const(state.dismissals))
            QCOMPARE(d, (Dismissal { today.at(u"17:00"), today.at(u"09:30") }));
        QCOMPARE(ids(state.openTasks), QStringList { u"u"_s });
        // Both chunks of "t" leave the plan together with the task, and the deferred list is
        // emptied below. Task "u" and its item are there to show that nothing else is touched.
        QCOMPARE(ids(state.plan.items), QStringList { u"u"_s });
        QVERIFY(state.plan.deferred.isEmpty());
    }

    // Deciding for today keeps the task: the count returns to 0 and the hold until 3 March is
    // lifted. The source key is set to show that this decision dismisses nothing.
    void shouldOnlyClearCountWhenResolvedForToday()
    {
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60);
        t.postponeCount = 3;
        t.notBeforeDay = u"2026-03-03"_s;
        t.sourceKeys = { u"yarvo:1"_s };
        state.openTasks = { t };

        state.resolvePostponed(u"t"_s, PostponeDecision::Today, today.at(u"09:30"));

        // The state holds its own copy of the task, so the local one can be turned into the
        // expected result after the call.
        t.postponeCount = 0;
        t.notBeforeDay.reset();
        QCOMPARE(state.openTasks, QList<OpenTask> { t });
        QVERIFY(state.dismissals.isEmpty());
    }

    // A chunk can outlive its task. The dismissal then has to be built from the item's source keys
    // and, where it has details, from their deadline; without one the dismissal's deadline stays
    // empty.
    void shouldResolveItemWhoseTaskIsGone_data()
    {
        QTest::addColumn<bool>("withDeadline");
        QTest::newRow("item without deadline") << false;
        QTest::newRow("item carrying a deadline") << true;
    }
    void shouldResolveItemWhoseTaskIsGone()
    {
        QFETCH(bool, withDeadline);
        StoredState state = stateOn(today.key());
        PlanItem chunk = item(u"t#1"_s, today.at(u"09:00"), 30, ItemSource::Yarvo);
        chunk.sourceKeys = { u"yarvo:9"_s };
        if (withDeadline) {
            ItemDetails details;
            details.deadline = today.at(u"16:00");
            chunk.details = details;
        }
        state.plan.items = { chunk };

        QVERIFY(state.resolveItem(u"t#1"_s, PostponeDecision::Drop, today.at(u"09:45")));

        // No task may be left over, even if one is rebuilt from the item on the way.
        QVERIFY(state.openTasks.isEmpty());
        QVERIFY(state.plan.items.isEmpty());
        const Dismissal expected { withDeadline ? std::optional<QDateTime>(today.at(u"16:00")) : std::nullopt,
            today.at(u"09:45") };
        QCOMPARE(state.dismissals.value(u"yarvo:9"_s), expected);
    }

    // Even a drop only skips the routine for this day: the item stays in the plan and no dismissal
    // is written that could suppress it later.
    void shouldOnlySkipRoutineItemWhenResolved()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"routine:r@2026-03-02"_s, today.at(u"09:00"), 30, ItemSource::Routine) };

        QVERIFY(state.resolveItem(u"routine:r@2026-03-02"_s, PostponeDecision::Drop, today.at(u"10:00")));

        QCOMPARE(state.plan.items[0].status, ItemStatus::Skipped);
        QVERIFY(state.dismissals.isEmpty() && state.openTasks.isEmpty());
    }

    // A fixed event has no task to decide about, and an unknown id has no item. Both calls return
    // false and leave the state as it was.
    void shouldNotResolveWithoutTask()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { fixedEvent(u"e"_s, today.at(u"09:00"), 30) };
        const StoredState before = state;

        QVERIFY(!state.resolveItem(u"e"_s, PostponeDecision::Drop, today.at(u"10:00")));
        QVERIFY(!state.resolveItem(u"missing"_s, PostponeDecision::Today, today.at(u"10:00")));

        QCOMPARE(state, before);
    }

    // Releasing takes an item out of the plan but keeps its task, so the time can be planned
    // again. Only "a" qualifies: "b" is fixed and "c" is done, and both stay in place.
    void shouldReleaseOnlyOpenMovableItem()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"a"_s, today.at(u"09:00"), 30), fixedEvent(u"b"_s, today.at(u"10:00"), 30),
            item(u"c"_s, today.at(u"11:00"), 30, ItemSource::QuickInput, ItemStatus::Done) };
        state.openTasks = { task(u"a"_s, 30) };

        for (const QString &id : { u"a"_s, u"b"_s, u"c"_s })
            state.releaseForReplan(id);

        QCOMPARE(ids(state.plan.items), (QStringList { u"b"_s, u"c"_s }));
        QCOMPARE(ids(state.openTasks), QStringList { u"a"_s });
    }

    // The second argument of applyQuickEstimate is the placeholder, 1800 seconds. A current
    // estimate equal to it is replaced by 45 * 60 = 2700; any other value, such as 900, counts as
    // the user's own and is kept.
    void shouldApplyQuickEstimate_data()
    {
        QTest::addColumn<double>("currentEstimate");
        QTest::addColumn<double>("expectedEstimate");
        QTest::newRow("placeholder replaced") << 1800.0 << 2700.0;
        QTest::newRow("user's estimate kept") << 900.0 << 900.0;
    }
    void shouldApplyQuickEstimate()
    {
        QFETCH(double, currentEstimate);
        QFETCH(double, expectedEstimate);
        StoredState state = stateOn(today.key());
        OpenTask provisional = task(u"q"_s, 0);
        provisional.estimate = currentEstimate;
        // Already filled in, so the incoming first step must not replace it. Title, category,
        // splittable flag and deadline are taken over from the estimate.
        provisional.firstStep = u"mine"_s;
        provisional.postponeCount = 1;
        state.openTasks = { provisional };
        OpenTask estimated = task(u"q"_s, 45, ItemSource::Yarvo);
        estimated.title = u"Write offer"_s;
        estimated.category = Category::Sales;
        estimated.splittable = true;
        estimated.firstStep = u"theirs"_s;
        estimated.deadline = today.at(u"18:00");
        // Differs from the expected 1800 on purpose, to show that the smallest chunk is not taken
        // over. The same goes for the source and the postpone count.
        estimated.minChunk = 600;

        state.applyQuickEstimate(estimated, 1800);

        const OpenTask &result = state.openTasks[0];
        QCOMPARE(result.estimate, expectedEstimate);
        QCOMPARE(result.title, u"Write offer"_s);
        QCOMPARE(result.category, Category::Sales);
        QVERIFY(result.splittable);
        QCOMPARE(result.firstStep, std::optional<QString>(u"mine"_s));
        QCOMPARE(result.deadline, estimated.deadline);
        QCOMPARE(result.source, ItemSource::QuickInput);
        QCOMPARE(result.minChunk, 1800.0);
        QCOMPARE(result.postponeCount, 1);
    }

    // The task may be gone by the time its estimate arrives. The result is then discarded instead
    // of being added as a new task.
    void shouldIgnoreEstimateOfVanishedTask()
    {
        StoredState state = stateOn(today.key());
        const StoredState before = state;
        state.applyQuickEstimate(task(u"q"_s, 45), 1800);
        QCOMPARE(state, before);
    }

    // Of the four keys of the done item, two may be queued: "appleReminders:2" has been dismissed,
    // and "appleCalendar:4" is not among the completable keys.
    void shouldWriteBackOnlyCompletableKeys()
    {
        StoredState state = stateOn(today.key());
        const QStringList keys { u"appleReminders:1"_s, u"appleReminders:2"_s, u"yarvo:3"_s, u"appleCalendar:4"_s };
        PlanItem done = item(u"d"_s, today.at(u"09:00"), 30, ItemSource::AppleReminders, ItemStatus::Done);
        done.sourceKeys = keys;
        state.plan.items = { done };
        state.completableSourceKeys = { u"appleReminders:1"_s, u"appleReminders:2"_s, u"yarvo:3"_s };
        state.dismissals.insert(u"appleReminders:2"_s, Dismissal { std::nullopt, today.at(u"08:00") });
        state.settings.remindersEnabled = true;

        // The first sync only queues the keys and reports nothing to do yet. The actions come with
        // a later call.
        QCOMPARE(state.syncWriteBack(today.at(u"09:30")), WriteBackQueue::Actions {});
        QCOMPARE(state.writeBack.pending.keys(), (QStringList { u"appleReminders:1"_s, u"yarvo:3"_s }));

        state.settings.remindersEnabled = false;
        // One minute later the queued key is due. Reminders have been switched off in between, so
        // only the other source's key is reported.
        const WriteBackQueue::Actions due = state.syncWriteBack(today.at(u"09:31"));
        QCOMPARE(due.complete, QStringList { u"yarvo:3"_s });
        QVERIFY(state.writeBack.pending.isEmpty()); // the switched-off source's key is dropped
    }
};

} // namespace tst_itemoperations

// Runs the tests with a QCoreApplication, so no display is needed. The .moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(tst_itemoperations::TestItemOperations)
#include "tst_itemoperations.moc"
