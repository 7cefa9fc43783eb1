/*
 * Checks the actions a user can take on planned items, open tasks and reminders: completing,
 * postponing, keeping for later today, rescheduling and placing. Each test builds a state for one
 * fixed day, calls a single action with an explicit current time, and then looks at the plan, the
 * open tasks, the history or the change log. The actions return whether they applied, and several
 * tests compare the state with a copy taken beforehand to show that a refusal leaves it untouched.
 * A task and its plan items are tied by identifier: chunks of task "t" are called "t", "t#1",
 * "t#2". The builders take durations in minutes, while the state itself counts in seconds.
 */
#include "DayFixture.h"
#include "LocalTime.h"
#include "StateBuilders.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_overdueactions {

using namespace StateBuilders;

namespace {

// The literal dates further down, such as 2026-03-03 for tomorrow, depend on this day and must
// move with it.
const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin
// Handed to postponeTask so that the logged change carries a known identifier and can be compared
// as a whole.
const QUuid changeID = QUuid::fromString(u"{6F1C2A3B-0000-4000-8000-000000000002}"_s);

} // namespace

class TestOverdueActions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldCompleteOpenItemLikeToggle()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30) };
        state.openTasks = { task(u"t"_s, 60) };
        // The copy is taken before either action runs, so toggling and completing start from the
        // same state and their full results can be compared.
        StoredState toggled = state;
        toggled.toggleDone(u"t"_s);

        QVERIFY(state.complete(u"t"_s, today.at(u"09:10")));
        QCOMPARE(state, toggled);

        // Unlike a toggle, complete does not reopen a done item: a repeated call returns false and
        // changes nothing.
        QVERIFY(!state.complete(u"t"_s, today.at(u"09:20"))); // already done
        QCOMPARE(state, toggled);
    }

    void shouldNotCompleteUnknownIdentifier()
    {
        StoredState state = stateOn(today.key());
        const StoredState before = state;
        QVERIFY(!state.complete(u"nope"_s, today.at(u"09:00")));
        QCOMPARE(state, before);
    }

    void shouldMarkUnplannedTaskDone_data()
    {
        // The marker is the plan item that complete adds for a task without open items in the
        // plan, so that the finished work still shows up there.
        QTest::addColumn<QStringList>("itemsInPlan"); // done items already carrying ids
        QTest::addColumn<QString>("markerID");
        QTest::newRow("nothing in the plan") << QStringList {} << u"t"_s;
        // A plan item carrying the task's own identifier is completed itself, so the marker
        // always finds that identifier free.
        QTest::newRow("done chunks in the plan") << QStringList { u"t#1"_s, u"t#2"_s } << u"t"_s;
    }
    void shouldMarkUnplannedTaskDone()
    {
        QFETCH(QStringList, itemsInPlan);
        QFETCH(QString, markerID);
        StoredState state = stateOn(today.key());
        for (const QString &id : itemsInPlan)
            state.plan.items.append(item(id, today.at(u"08:00"), 15, ItemSource::QuickInput, ItemStatus::Done));
        OpenTask t = task(u"t"_s, 60);
        t.deadline = today.at(u"18:00");
        // Two tasks share the identifier on purpose. Completing must remove both, or the duplicate
        // would remain open, and the marker must take its title and deadline from the first.
        state.openTasks = { t, task(u"t"_s, 10) };

        QVERIFY(state.complete(u"t"_s, today.at(u"09:10")));

        const PlanItem *marker = findItem(state, markerID);
        QVERIFY(marker);
        QCOMPARE(marker->title, t.title);
        QCOMPARE(marker->start, today.at(u"09:10"));
        // No time was planned for the task, so the marker sits at the moment of completion with no
        // length.
        QCOMPARE(marker->duration, 0.0);
        QCOMPARE(marker->status, ItemStatus::Done);
        QCOMPARE(marker->details->deadline, t.deadline);
        QVERIFY(state.openTasks.isEmpty());
    }

    void shouldCompleteAllOpenChunksWithoutMarker()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"t#1"_s, today.at(u"09:00"), 30), item(u"t#2"_s, today.at(u"10:00"), 30),
            item(u"other"_s, today.at(u"11:00"), 30) };
        state.openTasks = { task(u"t"_s, 60), task(u"other"_s, 30) };

        // At 08:00 neither chunk has begun, yet both are completed: their start times play no
        // part, only that they belong to "t" and are open.
        QVERIFY(state.complete(u"t"_s, today.at(u"08:00")));

        QCOMPARE(ids(state.plan.items), (QStringList { u"t#1"_s, u"t#2"_s, u"other"_s }));
        QCOMPARE(findItem(state, u"t#1"_s)->status, ItemStatus::Done);
        QCOMPARE(findItem(state, u"t#2"_s)->status, ItemStatus::Done);
        QCOMPARE(findItem(state, u"other"_s)->status, ItemStatus::Open);
        QCOMPARE(ids(state.openTasks), QStringList { u"other"_s });
        // The two chunks of 30 minutes are both credited to the day, which gives 60; the item
        // "other" adds nothing.
        QCOMPARE(state.history.value(today.key()).minutesByCategory.value(u"focus"_s), 60);
    }

    void shouldNotPostponeMustDo()
    {
        StoredState state = stateOn(today.key());
        state.openTasks = { task(u"t"_s, 60) };
        CheckIn checkIn;
        // The must-do list is set for the current day, the day on which the task is then refused.
        checkIn.day = today.key();
        checkIn.mustDoIDs = { u"t"_s };
        state.checkIn = checkIn;
        const StoredState before = state;

        QVERIFY(!state.postponeTask(u"t"_s, today.at(u"09:00"), today.calendar(), changeID));
        // An unknown identifier is refused the same way, and one comparison afterwards covers both
        // calls.
        QVERIFY(!state.postponeTask(u"x"_s, today.at(u"09:00"), today.calendar(), changeID));
        QCOMPARE(state, before);
    }

    void shouldPostponeTaskToTomorrow()
    {
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60);
        // Starting at 1 tells the task's own counter, which goes to 2, apart from the day's count
        // in the history, which goes to 1.
        t.postponeCount = 1;
        state.openTasks = { t };
        // The first item is done and must stay as a record of work; just the open chunk leaves the
        // plan.
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done),
            item(u"t#1"_s, today.at(u"10:00"), 30) };

        QVERIFY(state.postponeTask(u"t"_s, today.at(u"09:40"), today.calendar(), changeID));

        QCOMPARE(state.openTasks[0].postponeCount, 2);
        QCOMPARE(state.openTasks[0].notBeforeDay, std::optional<QString>(u"2026-03-03"_s));
        QCOMPARE(ids(state.plan.items), QStringList { u"t"_s });
        QCOMPARE(state.plan.changes,
            (QList<PlanChange> {
                { changeID, PlanChange::Kind::ToTomorrow, t.title, u"postpone 2"_s, today.at(u"09:40") } }));
        QCOMPARE(state.history.value(today.key()).postponed, 1);
    }

    void shouldKeepTaskForLaterToday()
    {
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60);
        t.postponeCount = 3;
        t.notBeforeDay = u"2026-03-03"_s;
        state.openTasks = { t };
        // At 09:30 the first item has used up its slot from 09:00 to 09:30, while the second is
        // still ahead at 11:00.
        state.plan.items = { item(u"t"_s, today.at(u"09:00"), 30), item(u"t#1"_s, today.at(u"11:00"), 30) };

        // The identifier of a chunk is enough to reach its task: the overdue item "t" goes
        // although "t#1" was named, and the chunk still to come stays.
        QVERIFY(state.laterToday(u"t#1"_s, today.at(u"09:30")));

        QCOMPARE(ids(state.plan.items), QStringList { u"t#1"_s });
        // Choosing to do the task today wipes its record of delays, so the count drops from 3 to 0
        // and the block until tomorrow is lifted.
        QCOMPARE(state.openTasks[0].postponeCount, 0);
        QVERIFY(!state.openTasks[0].notBeforeDay);

        QVERIFY(state.laterToday(u"t"_s, today.at(u"09:30"))); // nothing left to remove, still true
        QVERIFY(!state.laterToday(u"x"_s, today.at(u"09:30")));
    }

    void shouldRescheduleReminder_data()
    {
        QTest::addColumn<bool>("done");
        QTest::addColumn<bool>("changed");
        QTest::newRow("open reminder, even into the past") << false << true;
        QTest::newRow("done reminder") << true << false;
    }
    void shouldRescheduleReminder()
    {
        QFETCH(bool, done);
        QFETCH(bool, changed);
        StoredState state = stateOn(today.key());
        // The reminder is stored as "R", while reschedule addresses it as "reminder:R"; the prefix
        // tells it apart from plan items.
        Reminder r { u"R"_s, u"Call"_s, today.at(u"16:00"), ReminderRepeat::Never, 1, std::nullopt, std::nullopt };
        if (done)
            r.doneAt = today.at(u"15:00");
        state.reminders = { r };

        // 14:37:45 lies before the current time of 15:30 and has odd seconds. The time in the past
        // is accepted, and the seconds are cut to give 14:37.
        const QDateTime to = today.at(u"14:37").addSecs(45);
        QCOMPARE(state.reschedule(u"reminder:R"_s, to, today.at(u"15:30"), today.calendar()), changed);

        QCOMPARE(state.reminders[0].due, changed ? today.at(u"14:37") : r.due);
        QVERIFY(!state.reschedule(u"reminder:X"_s, to, today.at(u"15:30"), today.calendar()));
    }

    void shouldRescheduleItem_data()
    {
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("changed");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("notBeforeDay");
        QTest::addColumn<QString>("start"); // of item "t" when it stays today

        // The task's other chunks still to come go: the next planning pass places the rest anew.
        QTest::newRow("later today") << u"2026-03-02 15:20"_s << true << QStringList { u"t"_s } << QString()
                                     << u"15:20"_s;
        QTest::newRow("earlier today starts at the current minute")
            << u"2026-03-02 08:00"_s << true << QStringList { u"t"_s } << QString() << u"10:07"_s;
        // Moving to another day takes both open items out of the plan and holds the task back
        // until that day. With no item "t" left, the start column stays empty and is not checked.
        QTest::newRow("tomorrow") << u"2026-03-03 09:00"_s << true << QStringList {} << u"2026-03-03"_s << QString();
        // An earlier day is refused, so both items and the start at 11:00 stay as they were.
        QTest::newRow("yesterday") << u"2026-03-01 09:00"_s << false << QStringList { u"t"_s, u"t#1"_s } << QString()
                                   << u"11:00"_s;
    }
    void shouldRescheduleItem()
    {
        QFETCH(QString, to);
        QFETCH(bool, changed);
        QFETCH(QStringList, items);
        QFETCH(QString, notBeforeDay);
        QFETCH(QString, start);
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60);
        t.postponeCount = 2;
        state.openTasks = { t };
        state.plan.items = { item(u"t"_s, today.at(u"11:00"), 30), item(u"t#1"_s, today.at(u"12:00"), 30) };
        // The half minute matters for the row aiming at 08:00: the item is moved up to the current
        // minute, 10:07, and not to 10:07:30 or 10:08.
        const QDateTime now = today.at(u"10:07").addSecs(30);

        QCOMPARE(state.reschedule(u"t"_s, LocalTime::at(today.calendar(), to), now, today.calendar()), changed);

        QCOMPARE(ids(state.plan.items), items);
        QCOMPARE(state.openTasks[0].notBeforeDay.value_or(QString()), notBeforeDay);
        // The count stays at 2 in all rows, since picking a new time is not counted as a
        // postponement, even when the day changes.
        QCOMPARE(state.openTasks[0].postponeCount, 2);
        if (!start.isEmpty())
            QCOMPARE(findItem(state, u"t"_s)->start, today.at(start));
    }

    void shouldNotRescheduleRoutineToOtherDay()
    {
        StoredState state = stateOn(today.key());
        // The identifier of a routine item contains its day, and the item has no open task here
        // that could carry it over to another one.
        state.plan.items = { item(u"routine:r@2026-03-02"_s, today.at(u"09:00"), 30, ItemSource::Routine) };
        const StoredState before = state;

        QVERIFY(!state.reschedule(
            u"routine:r@2026-03-02"_s, today.at(u"09:00").addDays(1), today.at(u"08:00"), today.calendar()));
        QCOMPARE(state, before);
    }

    void shouldRebuildTaskMovedToLaterDayWithItsDeadline()
    {
        StoredState state = stateOn(today.key());
        // No open task belongs to this item, so moving it to a later day has to build one from the
        // item, or the work would be lost with it.
        PlanItem lone = item(u"gone"_s, today.at(u"11:00"), 40);
        ItemDetails details;
        details.deadline = today.at(u"23:00");
        lone.details = details;
        state.plan.items = { lone };

        QVERIFY(state.reschedule(u"gone"_s, today.at(u"09:00").addDays(2), today.at(u"08:00"), today.calendar()));

        QCOMPARE(state.openTasks.size(), 1);
        // The 40 planned minutes become the estimate: 40 * 60 = 2400 seconds.
        QCOMPARE(state.openTasks[0].estimate, 2400.0);
        // The deadline of today at 23:00 is kept as it was, although the task now waits until two
        // days later.
        QCOMPARE(state.openTasks[0].deadline, details.deadline);
        QCOMPARE(state.openTasks[0].notBeforeDay, std::optional<QString>(u"2026-03-04"_s));
    }

    void shouldClearRoomForPlacedItem()
    {
        StoredState state = stateOn(today.key());
        state.openTasks = { task(u"t"_s, 30), task(u"u"_s, 60) };
        // The wanted slot runs from 10:15 to 10:45. The routine (10:00 to 10:30) and "u" (10:20 to
        // 10:50) overlap it and are open, so they go. The fixed event and the done item overlap
        // too but stay, and "after" starts exactly when the slot ends, which is no overlap.
        state.plan.items = { item(u"routine:r@2026-03-02"_s, today.at(u"10:00"), 30, ItemSource::Routine),
            item(u"u"_s, today.at(u"10:20"), 30), fixedEvent(u"e"_s, today.at(u"10:00"), 60),
            item(u"done"_s, today.at(u"10:00"), 30, ItemSource::QuickInput, ItemStatus::Done),
            item(u"after"_s, today.at(u"10:45"), 30), item(u"t"_s, today.at(u"15:00"), 30) };

        QVERIFY(state.place(u"t"_s, today.at(u"10:15"), 1800, today.at(u"10:15")));

        // "t" keeps its last position in the list although it now starts before "after": placing
        // changes the start and does not sort.
        QCOMPARE(ids(state.plan.items), (QStringList { u"e"_s, u"done"_s, u"after"_s, u"t"_s }));
        QCOMPARE(findItem(state, u"t"_s)->start, today.at(u"10:15"));
    }

    void shouldPlaceTaskNotInPlan()
    {
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 60);
        t.notBeforeDay = u"2026-03-03"_s;
        state.openTasks = { t };
        state.plan.items = { item(u"t#1"_s, today.at(u"08:00"), 30, ItemSource::QuickInput, ItemStatus::Done) };

        // The length is given in seconds here, so 25 * 60 = 1500.
        QVERIFY(state.place(u"t"_s, today.at(u"10:00"), 25 * 60, today.at(u"10:00")));

        QCOMPARE(ids(state.plan.items), (QStringList { u"t#1"_s, u"t"_s }));
        QCOMPARE(findItem(state, u"t"_s)->duration, 1500.0);
        QCOMPARE(findItem(state, u"t"_s)->start, today.at(u"10:00"));
        // Placing the task today overrides the block until tomorrow, which has to be cleared.
        QVERIFY(!state.openTasks[0].notBeforeDay);
        // For this task the chosen length replaces the old estimate of 60 minutes; a splittable
        // task, as in the next test, keeps its own.
        QCOMPARE(state.openTasks[0].estimate, 1500.0);
    }

    void shouldKeepEstimateOfSplittableTask()
    {
        StoredState state = stateOn(today.key());
        OpenTask t = task(u"t"_s, 120);
        t.splittable = true;
        state.openTasks = { t };
        state.plan.items = { item(u"t"_s, today.at(u"08:00"), 30), item(u"t#1"_s, today.at(u"12:00"), 30),
            item(u"t#2"_s, today.at(u"14:00"), 30) };

        // The chosen 1500 seconds cover just one chunk of a task of 120 minutes, so taking them as
        // the estimate would lose the rest of the work.
        QVERIFY(state.place(u"t#1"_s, today.at(u"10:00"), 1500, today.at(u"09:00")));

        QCOMPARE(state.openTasks[0].estimate, 7200.0);
        // The chunk already past stays; the other one still to come goes.
        QCOMPARE(ids(state.plan.items), (QStringList { u"t"_s, u"t#1"_s }));
    }

    void shouldNotPlace_data()
    {
        QTest::addColumn<PlanItem>("target");
        // Both targets are named "x" so that the test can address either one with the same call.
        QTest::newRow("fixed") << fixedEvent(u"x"_s, today.at(u"09:00"), 30);
        QTest::newRow("done") << item(u"x"_s, today.at(u"09:00"), 30, ItemSource::QuickInput, ItemStatus::Done);
    }
    void shouldNotPlace()
    {
        QFETCH(PlanItem, target);
        StoredState state = stateOn(today.key());
        state.plan.items = { target };
        const StoredState before = state;

        QVERIFY(!state.place(u"x"_s, today.at(u"10:00"), 1800, today.at(u"09:00")));
        QVERIFY(!state.place(u"unknown"_s, today.at(u"10:00"), 1800, today.at(u"09:00")));
        QCOMPARE(state, before);
    }

    void shouldFindFreeItemIdentifier()
    {
        StoredState state = stateOn(today.key());
        QCOMPARE(state.freeItemID(u"T"_s), u"T"_s);
        state.plan.items = { item(u"T"_s, today.at(u"09:00"), 30), item(u"T#2"_s, today.at(u"10:00"), 30) };
        // "T#1" is free here as well but is not offered: with "T" and "T#2" taken, the result is
        // "T#3".
        QCOMPARE(state.freeItemID(u"T"_s), u"T#3"_s);
    }
};

} // namespace tst_overdueactions

QTEST_GUILESS_MAIN(tst_overdueactions::TestOverdueActions)
#include "tst_overdueactions.moc"
