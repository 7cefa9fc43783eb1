/*
 * Runs the operations of AppState one at a time and checks what each leaves behind: changed
 * document properties, a new plan, a pending save. Most tests take a settled state from a Harness,
 * often built from a small stored document, set its clock, call one operation and compare. Spies
 * must be attached after the clock has moved, so that they count only what the operation itself
 * notifies. Two tests of quick input put in an estimator that answers after 20 ms, so their
 * results arrive only while a QTRY_ macro spins the event loop.
 */
#include "StateFixture.h"

#include <QCoroTimer>

#include <chrono>
#include <functional>

using namespace Qt::StringLiterals;

namespace tst_appstateoperations {

using namespace StateFixture;
using namespace std::chrono_literals;

using Operation = std::function<void(AppState &)>;

namespace {

// At namespace scope, so that the lambdas of the operation table can use it without a capture; no
// Harness exists yet when the rows are built.
const Day monday;

// Monday 09:00: two quick tasks planned back to back from now, a task that waits for tomorrow and
// a reminder at noon.
StoredState workday(const Day &day)
{
    StoredState document;
    document.openTasks = { quickTask(u"a"_s, 30), quickTask(u"b"_s, 30), quickTask(u"later"_s, 30) };
    // Index 2 is the task "later". The day after the Monday of these tests keeps it out of today's
    // plan, so the id stands for a known task without a block.
    document.openTasks[2].notBeforeDay = u"2026-03-03"_s;
    Reminder reminder;
    // Operations address this reminder as "reminder:r", the prefix plus this id, which keeps it
    // apart from the task ids.
    reminder.id = u"r"_s;
    reminder.title = u"Call the bank"_s;
    reminder.due = day.at(u"12:00");
    document.reminders = { reminder };
    return document;
}

// Returns the first plan item that belongs to the task, or null if it has none. The pointer leads
// into the plan's list, so read it before the plan changes again.
const PlanItem *itemOf(const AppState &state, const QString &taskID)
{
    for (const PlanItem &item : state.plan().items) {
        // Besides the bare task id, an id with a '#' part counts too: "a" matches "a" and "a#2",
        // but not "ab".
        if (item.id == taskID || item.id.startsWith(taskID + u'#'))
            return &item;
    }
    return nullptr;
}

// The document properties that notified, without the replan's own bookkeeping.
QStringList documentChanges(const PropertySpies &spies)
{
    QStringList names = spies.notified();
    // A replan notifies lastPlannerRun whatever it does to the plan, so with this name left in,
    // every replanning row would pass as a document change.
    names.removeAll(u"lastPlannerRun"_s);
    names.removeAll(u"replanNote"_s);
    names.removeAll(u"now"_s);
    return names;
}

OpenTask estimate(const QString &title, Category category, double seconds)
{
    // This id must not reach the document: the refined task has to keep the one addQuickInput
    // returned.
    OpenTask task = quickTask(u"model-chosen-id"_s, 0);
    task.title = title;
    task.category = category;
    task.estimate = seconds;
    // A provisional task is not splittable, so true shows that the flag came from the estimate.
    task.splittable = true;
    return task;
}

} // namespace

// Each test builds its own Harness and state, so the slots depend on no order. Qt Test runs a slot
// once for each row of the slot with the same name plus "_data".
class TestAppStateOperations : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The three flags are separate outcomes: whether a document property notified, whether the
    // planner ran, and whether a save is now pending. Ticking off a block, for example, changes
    // and saves the document without a replan, while startNow does all three.
    void shouldWriteBackReplanAndSaveAsEachOperationDemands_data()
    {
        QTest::addColumn<Operation>("operation");
        QTest::addColumn<bool>("changes");
        QTest::addColumn<bool>("replans");
        QTest::addColumn<bool>("saves");
        // The parameter type turns each lambda into an Operation. Streaming a bare lambda would
        // hand the row another type than the column declares.
        const auto row = [](const char *name, Operation operation, bool changes, bool replans, bool saves) {
            QTest::newRow(name) << operation << changes << replans << saves;
        };
        row(
            "toggleDone of a block", [](AppState &s) { s.toggleDone(u"a"_s); }, true, false, true);
        // An unknown id leaves the document alone but still schedules a save, unlike the same case
        // for moveToTomorrow, postpone and startNow below.
        row(
            "toggleDone of nothing still saves", [](AppState &s) { s.toggleDone(u"none"_s); }, false, false, true);
        row(
            "toggleDone of a reminder", [](AppState &s) { s.toggleDone(u"reminder:r"_s); }, true, false, true);
        row(
            "moveToTomorrow of a block", [](AppState &s) { s.moveToTomorrow(u"b"_s); }, true, false, true);
        row(
            "moveToTomorrow of nothing", [](AppState &s) { s.moveToTomorrow(u"none"_s); }, false, false, false);
        row(
            "moveToTomorrow of a reminder postpones it", [](AppState &s) { s.moveToTomorrow(u"reminder:r"_s); }, true,
            false, true);
        row(
            "postpone of a planned block", [](AppState &s) { s.postpone(u"b"_s); }, true, false, true);
        // The task has no block today, and then postpone replans, which it does not do for the
        // planned block above.
        row(
            "postpone of an unplanned task", [](AppState &s) { s.postpone(u"later"_s); }, true, true, true);
        row(
            "postpone of nothing", [](AppState &s) { s.postpone(u"none"_s); }, false, false, false);
        row(
            "startNow", [](AppState &s) { s.startNow(u"b"_s, 10); }, true, true, true);
        row(
            "startNow of nothing", [](AppState &s) { s.startNow(u"none"_s, 10); }, false, false, false);
        row(
            "laterToday", [](AppState &s) { s.laterToday(u"a"_s); }, true, true, true);
        row(
            "complete of a block", [](AppState &s) { s.complete(u"a"_s); }, true, false, true);
        row(
            "complete of a reminder", [](AppState &s) { s.complete(u"reminder:r"_s); }, true, false, true);
        // The prefix marks a reminder but no reminder has this id, so nothing is written and no
        // save is scheduled.
        row(
            "complete of an unknown reminder", [](AppState &s) { s.complete(u"reminder:x"_s); }, false, false, false);
        row(
            "reschedule of a reminder", [](AppState &s) { s.reschedule(u"reminder:r"_s, monday.at(u"15:00")); }, true,
            false, true);
        // A new time for a block brings a replan, while a new due time for a reminder, in the row
        // above, does not.
        row(
            "reschedule of a block", [](AppState &s) { s.reschedule(u"b"_s, monday.at(u"14:00")); }, true, true, true);
        row(
            "resolveItem", [](AppState &s) { s.resolveItem(u"b"_s, PostponeDecision::Drop); }, true, true, true);
        // Nothing to resolve, yet the document is written back and replanned, which stamps the plan.
        // Nothing to resolve, yet the document is written back and replanned, which stamps the plan.
        row(
            "resolvePostponed of nothing still replans",
            [](AppState &s) { s.resolvePostponed(u"none"_s, PostponeDecision::Today); }, true, true, true);
        row(
            "tidyUp", [](AppState &s) { s.tidyUp(); }, true, true, true);
        row(
            "updateHealth",
            [](AppState &s) {
                HealthState health;
                health.status = HealthStatus::sick(monday.key(), SickSeverity::Light);
                s.updateHealth(health);
            },
            true, true, true);
        row(
            "setPurpose", [](AppState &s) { s.setPurpose(BlockPurpose::forCategory(Category::Body), u"Gym"_s); }, true,
            true, true);
        // The title holds neither letters nor digits, and setPurpose then leaves the document, the
        // plan and the save timer as they were.
        row(
            "setPurpose of punctuation", [](AppState &s) { s.setPurpose(BlockPurpose::none(), u"?!"_s); }, false, false,
            false);
        row(
            "addReminder",
            [](AppState &s) {
                Reminder reminder;
                reminder.id = u"new"_s;
                reminder.title = u"Water the plants"_s;
                reminder.due = monday.at(u"18:00");
                // A failure here returns from the lambda only. The test goes on to its
                // comparisons, already marked as failed.
                QVERIFY(s.addReminder(reminder));
            },
            true, false, true);
        // The edit is passed as a function that changes the item's extras in place; a note has no
        // bearing on the plan, so no replan is expected.
        row(
            "updateExtras", [](AppState &s) { s.updateExtras(u"a"_s, [](ItemExtras &e) { e.note = u"draft"_s; }); },
            true, false, true);
    }
    void shouldWriteBackReplanAndSaveAsEachOperationDemands()
    {
        QFETCH(Operation, operation);
        QFETCH(bool, changes);
        QFETCH(bool, replans);
        QFETCH(bool, saves);
        Harness harness;
        auto state = harness.settled(workday(harness.day));
        // A minute later, so that a replan shows in its time stamp.
        state->setNow(harness.day.at(u"09:01"));
        const PropertySpies spies(state.get());
        // The stamp serves as the sign of a replan, because it moves even when the new plan equals
        // the old one.
        QSignalSpy replanned(state.get(), &AppState::lastPlannerRunChanged);

        operation(*state);

        QCOMPARE(!documentChanges(spies).isEmpty(), changes);
        QCOMPARE(replanned.count(), replans ? 1 : 0);
        // Relies on settled() handing over a state with no save pending; otherwise the rows that
        // expect false could not hold.
        QCOMPARE(state->savePending(), saves);
    }

    // Minutes go in and seconds come out: 3 is raised to the minimum of 5, giving 5 * 60 = 300,
    // while 30 gives 30 * 60 = 1800.
    void shouldStartItemAtBeginningOfMinuteForFiveMinutesAtLeast_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<double>("duration");
        QTest::newRow("3 minutes give 5") << 3 << 300.0;
        QTest::newRow("30 minutes") << 30 << 1800.0;
    }
    void shouldStartItemAtBeginningOfMinuteForFiveMinutesAtLeast()
    {
        QFETCH(int, minutes);
        QFETCH(double, duration);
        Harness harness;
        auto state = harness.settled(workday(harness.day));
        // The 42 seconds must vanish from the start: the block begins at 10:17:00, not at the
        // moment of the call.
        state->setNow(harness.day.at(u"10:17").addSecs(42));

        // "later" is barred until tomorrow and has no block yet, so startNow has to place it today
        // in spite of that.
        state->startNow(u"later"_s, minutes);

        const PlanItem *item = itemOf(*state, u"later"_s);
        QVERIFY(item);
        QCOMPARE(item->start, harness.day.at(u"10:17"));
        QCOMPARE(item->duration, duration);
    }

    void shouldIgnoreBlankQuickInput()
    {
        Harness harness;
        auto state = harness.settled();
        const PropertySpies spies(state.get());

        QCOMPARE(state->addQuickInput(u"  \n\t "_s), std::optional<QString>());

        // Compares the unfiltered list, so even a replan that changes nothing but its stamp would
        // fail here.
        QCOMPARE(spies.notified(), QStringList {});
        QVERIFY(!state->savePending());
    }

    void shouldPlanProvisionalTaskOfQuickInputAtOnce()
    {
        Harness harness;
        auto state = harness.settled();

        // No event loop runs between this call and the checks, so the task must be in the document
        // and in the plan by the time the call returns.
        const std::optional<QString> id = state->addQuickInput(u"  Write the report \n"_s);

        QVERIFY(id);
        QCOMPARE(QUuid::fromString(*id).isNull(), false);
        // QUuid prints its hex digits in lower case, so the id has to be converted to pass.
        QCOMPARE(*id, id->toUpper());
        const OpenTask &task = state->openTasks().last();
        QCOMPARE(task.id, *id);
        QCOMPARE(task.title, u"Write the report"_s);
        QCOMPARE(task.category, Category::Focus);
        QCOMPARE(task.estimate, 1800.0);
        // The smallest chunk equals the whole estimate of half an hour, in line with a task that
        // is not splittable.
        QCOMPARE(task.minChunk, 1800.0);
        QCOMPARE(task.source, ItemSource::QuickInput);
        QVERIFY(!task.splittable);
        QVERIFY(itemOf(*state, *id));
        QVERIFY(state->savePending());
    }

    // Only the estimate is protected from the answer. Title, category and splittable are taken
    // over in both rows, even when the user's 2700 seconds stand against the estimator's 3600.
    void shouldRefineQuickInputUnlessUserChangedEstimate_data()
    {
        QTest::addColumn<std::optional<double>>("userEstimate");
        QTest::addColumn<double>("expected");
        QTest::newRow("untouched") << std::optional<double>() << 3600.0;
        QTest::newRow("changed by the user meanwhile") << std::optional<double>(2700) << 2700.0;
    }
    void shouldRefineQuickInputUnlessUserChangedEstimate()
    {
        QFETCH(std::optional<double>, userEstimate);
        QFETCH(double, expected);
        Harness harness;
        auto state = harness.settled();
        QStringList asked;
        state->setQuickInputEstimator([&asked](QString text) -> QCoro::Task<std::optional<OpenTask>> {
            asked.append(text);
            // Suspends the estimator, so that addQuickInput returns first and the test can edit
            // the task before the answer arrives.
            co_await QCoro::sleepFor(20ms);
            co_return estimate(u"Quarterly report"_s, Category::Sales, 3600);
        });

        const QString id = *state->addQuickInput(u"report q1 1h"_s);
        if (userEstimate) {
            // Plays the user's edit. It happens before the event loop runs again, hence certainly
            // before the estimate is applied.
            StoredState edited = state->snapshot();
            edited.openTasks.last().estimate = *userEstimate;
            state->setSnapshot(edited);
        }

        // The title is the sign that the answer has been applied; after this wait the other fields
        // can be compared at once.
        QTRY_COMPARE(state->openTasks().last().title, u"Quarterly report"_s);
        QCOMPARE(asked, QStringList { u"report q1 1h"_s });
        const OpenTask &task = state->openTasks().last();
        QCOMPARE(task.id, id);
        QCOMPARE(task.category, Category::Sales);
        QCOMPARE(task.estimate, expected);
        QVERIFY(task.splittable);
        // The block already in the plan takes the new title too, not just the task.
        QCOMPARE(itemOf(*state, id)->title, u"Quarterly report"_s);
    }

    void shouldDropEstimateThatArrivesAfterStateIsGone()
    {
        Harness harness;
        auto state = harness.settled();
        bool answered = false;
        state->setQuickInputEstimator([&answered](QString) -> QCoro::Task<std::optional<OpenTask>> {
            co_await QCoro::sleepFor(20ms);
            answered = true;
            co_return estimate(u"Too late"_s, Category::Sales, 3600);
        });
        state->addQuickInput(u"something"_s);

        // Destroys the state while the estimator is still suspended, so the answer finds no
        // document to refine.
        state.reset();

        // Nothing is left to compare, so the test passes by getting through this wait. The flag is
        // set in the same resumption that returns the estimate, so the answer has been dealt with
        // once the wait ends.
        QTRY_VERIFY(answered);
    }

    // Times are minutes since midnight, so a default of 390 is 06:30. A clock time near the
    // default is rounded to five minutes and used; one far from it gives way to the default.
    void shouldCheckInWithWakeTimeFromClock_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<int>("wakeDefault");
        QTest::addColumn<int>("wokeAt");
        // 07:03 is 423, which rounds to 425.
        QTest::newRow("near the usual time, on the grid") << u"07:03"_s << 390 << 425;
        // 11:00 is 660, 270 minutes past the default, so the default itself is taken.
        QTest::newRow("far after the usual time") << u"11:00"_s << 390 << 390;
        // 23:58 is 1438 and would round to 1440, which is already the next day; 1435 is the last
        // step before it.
        QTest::newRow("capped before midnight") << u"23:58"_s << 1300 << 1435;
        // 05:31 is 331, 59 minutes before the default, and rounds down to 330.
        QTest::newRow("an hour early still counts") << u"05:31"_s << 390 << 330;
    }
    void shouldCheckInWithWakeTimeFromClock()
    {
        QFETCH(QString, clock);
        QFETCH(int, wakeDefault);
        QFETCH(int, wokeAt);
        Harness harness;
        StoredState document;
        document.settings.wakeDefault = wakeDefault;
        auto state = harness.settled(document);
        state->setNow(harness.day.at(clock));

        state->checkInNow();

        QVERIFY(state->checkIn());
        QCOMPARE(state->checkIn()->day, harness.day.key());
        QCOMPARE(state->checkIn()->wokeAt, wokeAt);
        QCOMPARE(state->checkIn()->sleepAt, state->settings().sleepDefault);
        // The time of the check-in is kept to the minute, while the wake time above is rounded.
        QCOMPARE(state->checkIn()->doneAt, std::optional(harness.day.at(clock)));
        QVERIFY(!state->needsCheckIn());
    }

    void shouldResubmitTodaysCheckInWithReordering()
    {
        Harness harness;
        auto state = harness.settled(workday(harness.day));
        state->checkInNow();
        const CheckIn first = *state->checkIn();
        state->setNow(harness.day.at(u"10:00"));

        // A second check-in on the same day keeps the first wake time and only renews doneAt; it
        // also replans with reordering, which leaves a note.
        state->checkInNow();

        QCOMPARE(state->checkIn()->wokeAt, first.wokeAt);
        QCOMPARE(state->checkIn()->doneAt, std::optional(harness.day.at(u"10:00")));
        QVERIFY(state->replanNote());
        QVERIFY(state->replanNote()->report.reordered);
        QCOMPARE(state->lastPlannerRun(), std::optional(harness.day.at(u"10:00")));
    }

    void shouldKeepOnlyThreeMustDos()
    {
        Harness harness;
        auto state = harness.settled(workday(harness.day));
        // Awake from 07:00 (420) to 23:00 (1380). The fourth id matches no task, but it is dropped
        // for its position: the first three stay, in their order.
        CheckIn checkIn { harness.day.key(), 420, 1380, Energy::High, { u"a"_s, u"b"_s, u"later"_s, u"x"_s }, {} };

        const AppState::PreparedCheckIn preview = state->preparedCheckIn(checkIn, std::nullopt);
        QCOMPARE(preview.state.checkIn->mustDoIDs.size(), 3);
        // preparedCheckIn works on a copy, so the state still has no check-in until submitCheckIn
        // is called.
        QCOMPARE(state->checkIn(), std::optional<CheckIn>());

        state->submitCheckIn(checkIn);

        QCOMPARE(state->checkIn()->mustDoIDs, (QStringList { u"a"_s, u"b"_s, u"later"_s }));
    }

    void shouldSaveScreenMinutesLaterUnlessSaveIsPending_data()
    {
        QTest::addColumn<bool>("pending");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("recorded");
        QTest::addColumn<int>("delay"); // of the pending save; -1 for none
        // 300'000 ms is five minutes, far longer than the 400 ms of an ordinary scheduled save.
        QTest::newRow("no save pending") << false << 5 << 5 << 300'000;
        // The save already under way must keep its short delay and not be pushed back to five
        // minutes.
        QTest::newRow("a short save pending") << true << 5 << 5 << 400;
        QTest::newRow("nothing to add") << false << 0 << 0 << -1;
    }
    void shouldSaveScreenMinutesLaterUnlessSaveIsPending()
    {
        QFETCH(bool, pending);
        QFETCH(int, minutes);
        QFETCH(int, recorded);
        QFETCH(int, delay);
        Harness harness;
        auto state = harness.settled();
        if (pending)
            state->scheduleSave();
        // findChild returns a single QTimer, so this test relies on the save timer being the one
        // it finds.
        auto *timer = state->findChild<QTimer *>();
        QVERIFY(timer);

        state->addScreenMinutes(minutes, u"2026-03-01"_s);

        QCOMPARE(state->history().value(u"2026-03-01"_s).screenMinutes, recorded);
        if (recorded > 0)
            QCOMPARE(state->history().value(u"2026-03-01"_s).day, u"2026-03-01"_s);
        QCOMPARE(state->savePending(), delay >= 0);
        // Allows a second for the time that has passed: of 300000 ms more than 299000 must remain.
        // For 400 only the upper bound decides, and a timer restarted with five minutes would
        // break it.
        if (delay >= 0)
            QVERIFY(timer->remainingTime() <= delay && timer->remainingTime() > delay - 1000);
    }

    void shouldGivePraiseOnceADayWithFirstGoalsStepsForSharedIdentifier()
    {
        Harness harness;
        StoredState document;
        Goal first;
        first.id = u"g"_s;
        first.title = u"Run"_s;
        first.steps = 12;
        // The copy keeps the id "g", so the two goals differ in title and steps only.
        Goal second = first;
        second.title = u"Read"_s;
        second.steps = 30;
        document.goals = { first, second };
        auto state = harness.settled(document);

        const QList<PraiseRules::Earned> earned = state->earnedPraise();

        QCOMPARE(earned.size(), 2);
        QCOMPARE(earned.at(0).praise, Praise::goalSteps(u"Run"_s, 12));
        // "Read" has 30 steps of its own but is praised for 12, because the count is looked up by
        // id and the first goal with that id supplies it.
        QCOMPARE(earned.at(1).praise, Praise::goalSteps(u"Read"_s, 12));
        QCOMPARE(state->takePraise(), std::optional(Praise::goalSteps(u"Run"_s, 12)));
        // The key names the mark that was reached, 10, and not the 12 steps counted.
        QCOMPARE(state->praised().value(u"goal-steps:g:10"_s), state->now());
        QVERIFY(state->savePending());
        // Clears the pending save, so the last check can show that a take without praise schedules
        // none.
        state->saveNow();

        QCOMPARE(state->takePraise(), std::optional<Praise>());
        QCOMPARE(state->praised().size(), 1);
        QVERIFY(!state->savePending());
    }

    void shouldCountTodaysDoneBlocksAsGoalSteps()
    {
        Harness harness;
        StoredState document = workday(harness.day);
        Goal goal;
        goal.id = u"g"_s;
        goal.title = u"Write"_s;
        goal.patterns = { u"a"_s };
        goal.steps = 4;
        document.goals = { goal };
        auto state = harness.settled(document);

        state->toggleDone(u"a"_s);

        QCOMPARE(state->stepsToday(state->goals().first()), 1);
        // The 4 stored steps plus the one block done today make 5.
        QCOMPARE(state->steps(state->goals().first()), 5);
    }
};

} // namespace tst_appstateoperations

// Runs under a QCoreApplication, which gives timers and coroutines an event loop without needing a
// display.
QTEST_GUILESS_MAIN(tst_appstateoperations::TestAppStateOperations)
#include "tst_appstateoperations.moc"
