/*
 * Checks how AppState replans: after loading a file of the day before, on request, just after
 * midnight and for a single released item. Most tests settle a state, change it by editing a
 * snapshot and handing it back, replan, and then look at the plan and what came with it, such as
 * the note, the time stamp or a pending save. Time is moved first, through the harness clock or
 * setNow, because a replan works from the current time.
 */
#include "RecordMetaTypes.h"
#include "StateFixture.h"

using namespace Qt::StringLiterals;

namespace tst_appstatereplan {

using namespace StateFixture;

namespace {

// A state file as a user's machine would hold it after Sunday: yesterday's plan with one block
// done and one left open, yesterday's check-in, and a task still to do.
QByteArray sundayFile()
{
    // Written with single quotes for legibility and turned into JSON at the end. The replacement
    // hits every single quote, so no value may contain an apostrophe.
    return QByteArray("{ 'settings': { 'onboardingDone': true },"
                      "  'checkIn': { 'day': '2026-03-01', 'wokeAt': 420, 'sleepAt': 1380, 'energy': 'normal',"
                      "               'mustDoIDs': [] },"
                      "  'openTasks': [ { 'id': 'report', 'title': 'Write the report', 'category': 'focus',"
                      "                   'estimate': 3600, 'source': 'manual', 'sourceKeys': [],"
                      "                   'postponeCount': 0, 'splittable': false, 'minChunk': 1800 } ],"
                      "  'plan': { 'day': '2026-03-01',"
                      "            'items': [ { 'id': 'report', 'title': 'Write the report', 'category': 'focus',"
                      "                         'start': '2026-03-01T09:00:00Z', 'duration': 1800,"
                      "                         'isFixed': false, 'isMustDo': false, 'source': 'manual',"
                      "                         'sourceKeys': [], 'status': 'open', 'postponeCount': 0 } ],"
                      "            'deferred': [], 'changes': [], 'sickSkipped': [] } }")
        .replace('\'', '"');
}

// An hour at 14:00 that the planner may not move. The title is set afterwards, since the purpose
// of a block is looked up by it.
PlanItem fixedEvent(const Day &day, const QString &title, Category category)
{
    PlanItem event = DayFixture::block(day, u"event"_s, u"14:00", 60, ItemStatus::Open, true, category);
    event.title = title;
    return event;
}

// The id doubles as the title, so two goals with one id can be told apart by category alone.
Goal goal(const QString &id, Category category)
{
    Goal g;
    g.id = id;
    g.title = id;
    g.category = category;
    return g;
}

} // namespace

// Like the operation tests, each slot starts from a Harness of its own and leaves nothing to the
// next.
class TestAppStateReplan : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldLoadRollOverReplanAndSaveStoredFile()
    {
        Harness harness;
        // The file must be there before make(), which loads it.
        writeAll(harness.statePath(), sundayFile());

        auto state = harness.make();

        QCOMPARE(state->plan().day, harness.day.key());
        QCOMPARE(state->checkIn(), std::optional<CheckIn>());
        // Yesterday is not lost when its plan and check-in give way to the new day; it moves into
        // the history.
        QVERIFY(state->history().contains(u"2026-03-01"_s));
        QCOMPARE(state->plan().items.size(), 1);
        QCOMPARE(state->plan().items.first().id, u"report"_s);
        // The old block began at 09:00 on Sunday. The open task has to be placed anew on Monday,
        // not carried over with its old start.
        QVERIFY(state->plan().items.first().start >= harness.day.at(u"09:00"));
        // The save runs on a delay, so the file is polled until it holds exactly what the state
        // encodes to.
        QTRY_COMPARE(readAll(harness.statePath()), JSONStore::encode(state->snapshot()).bytes);
    }

    void shouldStampEveryReplanButKeepNoteWhenNothingToReport()
    {
        Harness harness;
        auto state = harness.settled();
        // Asking for a reorder leaves a note even with an empty plan, which gives the ordinary
        // replan below something to keep.
        state->replan(true);
        QVERIFY(state->replanNote());
        QCOMPARE(state->replanNote()->at, harness.clock.now());
        // A copy, because the comparison after the next replan needs the old value.
        const ReplanNote note = *state->replanNote();
        // One minute in milliseconds, so that the new stamp differs from the time in the note.
        harness.clock.advance(60'000);
        QSignalSpy planSpy(state.get(), &AppState::planChanged);
        QSignalSpy noteSpy(state.get(), &AppState::replanNoteChanged);
        // Clears the pending save, so the last check proves that the ordinary replan schedules one
        // of its own, for the stamp alone.
        state->saveNow();

        state->replan();

        QCOMPARE(state->replanNote(), std::optional(note));
        QCOMPARE(noteSpy.count(), 0);
        QCOMPARE(planSpy.count(), 0);
        QCOMPARE(state->lastPlannerRun(), std::optional(state->now()));
        QVERIFY(state->savePending());
    }

    void shouldReportReplanJustAfterDayChangedAgainstNewEmptyPlan()
    {
        Harness harness;
        auto state = harness.settled();
        // Five past midnight on the next day, with no call to applyRollover: replan itself has to
        // bring the plan to the new date.
        state->setNow(Day(QDate(2026, 3, 3)).at(u"00:05"));

        state->replan(true);

        QCOMPARE(state->plan().day, u"2026-03-03"_s);
        QVERIFY(state->replanNote());
        QVERIFY(state->replanNote()->report.reordered);
    }

    void shouldRollOverOnlyOncePerDay()
    {
        Harness harness;
        auto state = harness.settled();
        state->setNow(Day(QDate(2026, 3, 3)).at(u"08:00"));
        // The first call on the new day does the work and says so; only then are the spies
        // attached, so they see the second call alone.
        QVERIFY(state->applyRollover());
        const PropertySpies spies(state.get());

        QVERIFY(!state->applyRollover());

        QCOMPARE(spies.notified(), QStringList {});
    }

    // The event is titled "RÜCKEN-fit". Purposes are stored under purposeKey, which ignores case,
    // accents, marks and extra spaces, so "Rücken  Fit!" and "rucken fit" both reach it while
    // "rucken" does not. Without a usable purpose the event's own category, Sales, stays.
    void shouldPlanFixedEventUnderItsBlockPurpose_data()
    {
        QTest::addColumn<QString>("storedTitle");
        QTest::addColumn<BlockPurpose>("purpose");
        QTest::addColumn<Category>("planned");
        QTest::newRow("category, spelled differently")
            << u"Rücken  Fit!"_s << BlockPurpose::forCategory(Category::Body) << Category::Body;
        QTest::newRow("goal that exists")
            << u"rucken fit"_s << BlockPurpose::forGoal(u"family-goal"_s) << Category::Family;
        QTest::newRow("goal that is gone") << u"rucken fit"_s << BlockPurpose::forGoal(u"gone"_s) << Category::Sales;
        QTest::newRow("no purpose") << u"rucken fit"_s << BlockPurpose::none() << Category::Sales;
        QTest::newRow("other title") << u"rucken"_s << BlockPurpose::forCategory(Category::Body) << Category::Sales;
    }
    void shouldPlanFixedEventUnderItsBlockPurpose()
    {
        QFETCH(QString, storedTitle);
        QFETCH(BlockPurpose, purpose);
        QFETCH(Category, planned);
        Harness harness;
        auto state = harness.settled();
        StoredState document = state->snapshot();
        // Two goals share an id, and the first one decides: Family is expected, never Learning.
        document.goals = { goal(u"family-goal"_s, Category::Family), goal(u"family-goal"_s, Category::Learning) };
        document.blockPurposes.insert(BlockPurpose::purposeKey(storedTitle), purpose);
        document.fixedEvents = { fixedEvent(harness.day, u"RÜCKEN-fit"_s, Category::Sales) };
        state->commit(document, true);

        state->replan();

        QCOMPARE(state->plannerInput(state->snapshot(), false).fixedEvents.first().category, planned);
        // The purpose acts on the planner's input only; the stored event keeps its own category.
        QCOMPARE(state->fixedEvents().first().category, Category::Sales);
        const auto planItem = std::find_if(state->plan().items.cbegin(), state->plan().items.cend(),
            [](const PlanItem &item) { return item.isFixed; });
        QVERIFY(planItem != state->plan().items.cend());
        QCOMPARE(planItem->category, planned);
    }

    void shouldFillPlannerInputFromDocumentAndNow()
    {
        Harness harness;
        auto state = harness.settled();
        StoredState document = state->snapshot();
        document.openTasks = { quickTask(u"a"_s, 30) };
        document.health.status = HealthStatus::sick(harness.day.key(), SickSeverity::Heavy);

        // The edited document was never committed, so the input has to come from the argument.
        // From the state itself comes the current time.
        const PlannerInput input = state->plannerInput(document, true);

        QCOMPARE(input.day, state->now());
        QCOMPARE(input.now, state->now());
        QCOMPARE(input.openTasks, document.openTasks);
        QCOMPARE(input.previous, std::optional(document.plan));
        QCOMPARE(input.health, document.health);
        QCOMPARE(input.calendar, harness.day.calendar());
        QVERIFY(input.reorder);
    }

    void shouldPlaceReleasedItemAfresh()
    {
        Harness harness;
        StoredState document;
        document.openTasks = { quickTask(u"a"_s, 30) };
        auto state = harness.settled(document);
        StoredState moved = state->snapshot();
        // Guards the calls to first() below, which need an item.
        QCOMPARE(moved.plan.items.size(), 1);
        moved.plan.items.first().start = harness.day.at(u"15:00");
        state->setSnapshot(moved);
        // A block that has not started keeps its place in an ordinary replan …
        state->replan();
        QCOMPARE(state->plan().items.first().start, harness.day.at(u"15:00"));

        // Releasing the item gives up its place at 15:00, and the planner puts it at the earliest
        // free time, 09:00, which is the state's current time.
        state->replanItem(u"a"_s);

        // … and is placed afresh once released.
        QCOMPARE(state->plan().items.size(), 1);
        QCOMPARE(state->plan().items.first().start, harness.day.at(u"09:00"));
    }
};

} // namespace tst_appstatereplan

QTEST_GUILESS_MAIN(tst_appstatereplan::TestAppStateReplan)
#include "tst_appstatereplan.moc"
