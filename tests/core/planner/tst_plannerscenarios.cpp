// Whole days through the planner: each fixture is a day a user would recognise, with the plan
// it must give. Every fixture also goes through the checks that hold for any plan.

#include "PlannerFixture.h"

#include <QHashSeed>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;
namespace tst_plannerscenarios {

using PlannerFixture::Day;

namespace {

// A day and what its plan must look like. The scenarios fill it by position, and four members
// share one type, so swapping or inserting a list would still compile and compare the wrong
// things.
struct Scenario
{
    Day day;
    QStringList timeline;
    QStringList changes;
    QStringList deferred;
    QStringList sickSkipped;
};

// Routine r1 right after waking, two tasks and a meeting at ten.
Day quietDay()
{
    // Also the starting point of the replan scenarios, which rely on its first plan: the routine
    // at 06:30, t1 at 08:00, t2 at 09:00 and half an hour free before the meeting.
    Day day;
    day.routine(u"r1"_s, u"Morgenroutine"_s, 30, 0, 60).anchor = RoutineAnchor::AfterWake;
    day.task(u"t1"_s, u"Bericht"_s, 60);
    day.task(u"t2"_s, u"Anrufe"_s, 30, Category::Sales);
    day.event(u"e1"_s, u"Team-Meeting"_s, u"10:00", 60);
    return day;
}

Scenario quietWorkday()
{
    return { quietDay(),
        { u"06:30-07:00 routine:r1@2026-03-02"_s, u"08:00-09:00 t1"_s, u"09:00-09:30 t2"_s, u"10:00-11:00 e1"_s }, {},
        {}, {} };
}

Scenario mustDosFillTheMorning()
{
    Day day;
    // The third must-do is named with a quickInput prefix and still finds task m3. The three take
    // 120, 90 and 30 minutes and fill 08:00 to 12:00 exactly, so t0 waits until after lunch
    // although it has a deadline and was added first.
    day.checkIn(u"07:00", u"23:00", Energy::Normal, { u"m1"_s, u"m2"_s, u"quickInput:m3"_s });
    day.task(u"t0"_s, u"Rechnung"_s, 60).deadline = day.at(u"18:00");
    day.task(u"m1"_s, u"Angebot schreiben"_s, 120);
    day.task(u"m2"_s, u"Steuer"_s, 90, Category::Project);
    day.task(u"m3"_s, u"Arzt anrufen"_s, 30, Category::Sales);
    day.task(u"t1"_s, u"Aufräumen"_s, 60);
    day.event(u"e1"_s, u"Mittag mit Kunde"_s, u"12:00", 60, ItemSource::AppleCalendar, Category::Family);
    return { day,
        { u"08:00-10:00 m1 must"_s, u"10:00-11:30 m2 must"_s, u"11:30-12:00 m3 must"_s, u"12:00-13:00 e1"_s,
            u"13:00-14:00 t0"_s, u"14:00-15:00 t1"_s },
        {}, {}, {} };
}

Day longTaskDay()
{
    Day day;
    day.task(u"t1"_s, u"Konzept"_s, 360).splittable = true;
    day.event(u"e1"_s, u"Daily"_s, u"09:00", 60);
    day.event(u"e2"_s, u"Review"_s, u"11:30", 30);
    day.event(u"e3"_s, u"Kunde"_s, u"14:00", 60);
    return day;
}

// The chunks of 60, 90, 90 and 90 minutes cover 330 of 360. After 13:30 and after 16:30 the pause
// leaves a mere 15 minutes before the next meeting or the end of work, so the last 30 are
// deferred. The first chunk keeps the plain task id, later ones get a number.
Scenario longTaskAcrossMeetings()
{
    // Chunks of at most 90 minutes, a quarter of an hour apart; the last half hour fits nowhere.
    return { longTaskDay(),
        { u"08:00-09:00 t1"_s, u"09:00-10:00 e1"_s, u"10:00-11:30 t1#1"_s, u"11:30-12:00 e2"_s, u"12:00-13:30 t1#2"_s,
            u"14:00-15:00 e3"_s, u"15:00-16:30 t1#3"_s },
        { u"split Konzept 60+90+90+90+30"_s }, { u"t1 30min postpone 1"_s }, {} };
}

Scenario routineWindowAlreadyCovered()
{
    Day day;
    day.checkIn(u"06:30", u"22:30", Energy::Normal, { u"r1"_s });
    day.routine(u"r1"_s, u"Sport"_s, 60, u"17:00", u"20:00", Category::Body);
    day.routine(u"r2"_s, u"Mittagessen"_s, 45, u"12:00", u"14:00");
    day.routine(u"r3"_s, u"Lesen"_s, 30, u"20:00", u"22:00", Category::Learning);
    day.routine(u"r4"_s, u"Spaziergang"_s, 30, u"17:00", u"20:00");
    day.event(u"e1"_s, u"Gym"_s, u"18:00", 60, ItemSource::AppleCalendar, Category::Body);
    day.event(u"e2"_s, u"Lunch mit Anna"_s, u"12:30", 60, ItemSource::AppleCalendar, Category::Family);
    // This key carries no day, unlike the one in a block's id, and must be recognised all the
    // same.
    day.event(u"e3"_s, u"Buchclub"_s, u"21:00", 45, ItemSource::Yarvo, Category::Learning)
        .sourceKeys.append(u"routine:r3"_s);
    // Sport is the gym visit (and marks it a must-do), lunch is the lunch, the book club carries
    // the reading routine's key; only the walk needs a block of its own.
    return { day,
        { u"12:30-13:30 e2"_s, u"17:00-17:30 routine:r4@2026-03-02"_s, u"18:00-19:00 e1 must"_s, u"21:00-21:45 e3"_s },
        {}, {}, {} };
}

Scenario sickWorkdayWithRests()
{
    // The dropped rest at 10:15 still uses up its number, so rest:3 follows rest:1. Running is
    // deferred with a postpone count of 0, since sickness and not the user's day kept it out,
    // whereas the unfinished rest of a long task counts 1. Physio turns into a rest in its own
    // slot, even after work has ended.
    Day day;
    day.sick(SickSeverity::Light);
    day.task(u"t1"_s, u"Bericht"_s, 120);
    day.task(u"t2"_s, u"Laufen gehen"_s, 45, Category::Body);
    day.routine(u"r1"_s, u"Yoga"_s, 30, u"07:00", u"08:00");
    day.event(u"e1"_s, u"Projektmeeting"_s, u"10:00", 45);
    day.event(u"e2"_s, u"Physio"_s, u"16:00", 45, ItemSource::AppleCalendar, Category::Body);
    // Work ends at 13:25; rests at 09:00, (10:15 is taken by the meeting), 11:30 and 12:45; the
    // report is split into chunks of at most 45 minutes between them.
    return { day,
        { u"07:00-07:30 rest:routine:r1@2026-03-02"_s, u"08:00-08:45 t1"_s, u"09:00-09:15 rest:1@2026-03-02"_s,
            u"09:15-10:00 t1#1"_s, u"10:00-10:45 e1"_s, u"10:45-11:15 t1#2"_s, u"11:30-11:45 rest:3@2026-03-02"_s,
            u"12:45-13:00 rest:4@2026-03-02"_s, u"16:00-16:45 rest:e2@2026-03-02"_s },
        { u"split Bericht 45+45+30"_s, u"removed Physio sick"_s, u"removed Yoga sick"_s,
            u"removed Laufen gehen sick"_s },
        { u"t2 45min postpone 0"_s }, { u"Physio"_s, u"Yoga"_s, u"Laufen gehen"_s } };
}

Scenario recoveryDay()
{
    Day day;
    // Jogging shrinks from 45 to 25 minutes and stretching from 15 to 10, while reading and the
    // report keep their length. The shorter blocks are not reported as changes.
    day.recoveredToday();
    day.routine(u"r1"_s, u"Joggen"_s, 45, u"07:00", u"09:00", Category::Body);
    day.routine(u"r2"_s, u"Dehnen"_s, 15, u"07:00", u"09:00");
    day.routine(u"r3"_s, u"Lesen"_s, 30, u"20:00", u"21:00", Category::Learning);
    day.task(u"t1"_s, u"Bericht"_s, 60);
    return { day,
        { u"07:00-07:25 routine:r1@2026-03-02"_s, u"07:25-07:35 routine:r2@2026-03-02"_s, u"08:00-09:00 t1"_s,
            u"20:00-20:30 routine:r3@2026-03-02"_s },
        {}, {}, {} };
}

Scenario springForward()
{
    // Sunday 29 March 2026: the clocks jump from 02:00 to 03:00, so the window from 01:30 to
    // 03:30 holds one real hour.
    Day day(QDate(2026, 3, 29));
    // The day is a Sunday, so it is made a workday to give the tasks their working hours.
    day.input.settings.workdays = { 1, 2, 3, 4, 5, 6, 7 };
    // The clock and the wake time are set ahead of 01:30, otherwise the night window would already
    // have passed or fall into sleep. The 60-minute walk then fills the one real hour, shown as
    // 01:30 to 03:30. Cleaning takes 90 minutes, pauses for 15 and ends with 60.
    day.now(u"00:30");
    day.checkIn(u"01:00", u"23:00");
    day.routine(u"r1"_s, u"Nachtspaziergang"_s, 60, u"01:30", u"03:30");
    day.task(u"t1"_s, u"Steuer"_s, 120);
    day.task(u"t2"_s, u"Putzen"_s, 150, Category::Family).splittable = true;
    day.event(u"e1"_s, u"Brunch"_s, u"10:00", 120, ItemSource::AppleCalendar, Category::Family);
    return { day,
        { u"01:30-03:30 routine:r1@2026-03-29"_s, u"08:00-10:00 t1"_s, u"10:00-12:00 e1"_s, u"12:00-13:30 t2"_s,
            u"13:45-14:45 t2#1"_s },
        { u"split Putzen 90+60"_s }, {}, {} };
}

Scenario fallBack()
{
    // Sunday 25 October 2026: 02:00 to 03:00 happens twice. The window from 02:00 to 04:00 holds
    // three real hours; the first block ends when the clock shows 02:00 for the second time.
    Day day(QDate(2026, 10, 25));
    day.input.settings.workdays = { 1, 2, 3, 4, 5, 6, 7 };
    day.now(u"00:30");
    day.checkIn(u"01:00", u"23:00");
    // The hour starts at the first 02:00 and ends at the second, hence the label 02:00-02:00,
    // which is not an empty block. Tea follows at the second 02:00, so adding minutes to the clock
    // time instead of real time would fail here.
    day.routine(u"r1"_s, u"Lesen"_s, 60, u"02:00", u"04:00");
    day.routine(u"r2"_s, u"Tee"_s, 30, u"02:00", u"04:00");
    day.task(u"t1"_s, u"Steuer"_s, 60);
    return { day,
        { u"02:00-02:00 routine:r1@2026-10-25"_s, u"02:00-02:30 routine:r2@2026-10-25"_s, u"08:00-09:00 t1"_s }, {}, {},
        {} };
}

Scenario replanKeepsSettledItems()
{
    // The routine was done, a customer meeting landed on the calls and a task came in.
    Day day = quietDay();
    // The first plan is made here; what is added below is new to the second one. The report is
    // running and stays. The customer takes 09:00 to 09:45, the quarter hour left before the
    // meeting is too short for the calls, so they move to 11:00 and the mails follow.
    day.replanAt(u"08:30");
    day.mark(u"routine:r1@2026-03-02"_s, ItemStatus::Done);
    day.event(u"e2"_s, u"Kundentermin"_s, u"09:00", 45);
    day.task(u"t3"_s, u"Mails"_s, 30);
    return { day,
        { u"06:30-07:00 routine:r1@2026-03-02 done"_s, u"08:00-09:00 t1"_s, u"09:00-09:45 e2"_s, u"10:00-11:00 e1"_s,
            u"11:00-11:30 t2"_s, u"11:30-12:00 t3"_s },
        { u"moved Anrufe 09:00>11:00>fixed"_s, u"added Mails 11:30"_s }, {}, {} };
}

Scenario replanKeepsEndedBlocks()
{
    // Nothing was ticked off by 09:10: the missed blocks stay visible where they were.
    Day day = quietDay();
    // By now the routine and the report are over and the calls are running, and all three are
    // still open. None of them may move to a later time, so no change is expected.
    day.replanAt(u"09:10");
    return { day,
        { u"06:30-07:00 routine:r1@2026-03-02"_s, u"08:00-09:00 t1"_s, u"09:00-09:30 t2"_s, u"10:00-11:00 e1"_s }, {},
        {}, {} };
}

Scenario replanKeepsPlacementsWithoutReorder()
{
    Day day = quietDay();
    day.replanAt(u"07:30");
    // The deadline would put this task first in a fresh plan, as the reorder scenario shows.
    // Without reorder the placed tasks hold their slots and it gets the gap at 09:30.
    day.task(u"t0"_s, u"Bank anrufen"_s, 30).deadline = day.at(u"12:00");
    return { day,
        { u"06:30-07:00 routine:r1@2026-03-02"_s, u"08:00-09:00 t1"_s, u"09:00-09:30 t2"_s, u"09:30-10:00 t0"_s,
            u"10:00-11:00 e1"_s },
        { u"added Bank anrufen 09:30"_s }, {}, {} };
}

Scenario reorderPlacesAfresh()
{
    Day day = quietDay();
    day.replanAt(u"07:30");
    day.task(u"t0"_s, u"Bank anrufen"_s, 30).deadline = day.at(u"12:00");
    // The same day as above but for this flag. The bank call now goes first and pushes both tasks
    // back by half an hour, while the routine, already over at 07:30, and the fixed meeting stay.
    day.input.reorder = true;
    return { day,
        { u"06:30-07:00 routine:r1@2026-03-02"_s, u"08:00-08:30 t0"_s, u"08:30-09:30 t1"_s, u"09:30-10:00 t2"_s,
            u"10:00-11:00 e1"_s },
        { u"added Bank anrufen 08:00"_s, u"moved Bericht 08:00>08:30>busy"_s, u"moved Anrufe 09:00>09:30>busy"_s }, {},
        {} };
}

Scenario replanKeepsChunkIdentifiers()
{
    // The first hour of the concept is done and the estimate shrank by it.
    Day day = longTaskDay();
    day.replanAt(u"09:30");
    day.mark(u"t1"_s, ItemStatus::Done);
    // The estimate is in seconds: 300 minutes, the 360 of the task less the hour done. The
    // remaining chunks must keep the numbers #1 to #3 even though the plain t1 is finished, and
    // the earlier split entry stays beside the new one.
    day.input.openTasks[0].estimate = 300 * 60;
    return { day,
        { u"08:00-09:00 t1 done"_s, u"09:00-10:00 e1"_s, u"10:00-11:30 t1#1"_s, u"11:30-12:00 e2"_s,
            u"12:00-13:30 t1#2"_s, u"14:00-15:00 e3"_s, u"15:00-16:30 t1#3"_s },
        { u"split Konzept 60+90+90+90+30"_s, u"split Konzept 90+90+90+30"_s }, { u"t1 30min postpone 1"_s }, {} };
}

Scenario replanWithoutChangesAddsNothing()
{
    Day day = longTaskDay();
    // Replanning before work begins with nothing changed must not repeat the split entry or raise
    // the postpone count from 1 to 2.
    day.replanAt(u"07:00");
    return { day,
        { u"08:00-09:00 t1"_s, u"09:00-10:00 e1"_s, u"10:00-11:30 t1#1"_s, u"11:30-12:00 e2"_s, u"12:00-13:30 t1#2"_s,
            u"14:00-15:00 e3"_s, u"15:00-16:30 t1#3"_s },
        { u"split Konzept 60+90+90+90+30"_s }, { u"t1 30min postpone 1"_s }, {} };
}

// A scenario listed here goes through all four tests of the class. The names serve as row tags and
// are used to look a scenario up again, so they have to be unique. Each call builds the days anew.
QList<std::pair<const char *, Scenario>> scenarios()
{
    return {
        { "quiet workday", quietWorkday() },
        { "must-dos fill the morning", mustDosFillTheMorning() },
        { "long splittable task across meetings", longTaskAcrossMeetings() },
        { "routine window already covered", routineWindowAlreadyCovered() },
        { "sick workday with rests", sickWorkdayWithRests() },
        { "recovery day", recoveryDay() },
        { "spring forward", springForward() },
        { "fall back", fallBack() },
        { "replan keeps settled items", replanKeepsSettledItems() },
        { "replan keeps ended blocks", replanKeepsEndedBlocks() },
        { "replan keeps placements without reorder", replanKeepsPlacementsWithoutReorder() },
        { "reorder places afresh", reorderPlacesAfresh() },
        { "replan keeps chunk identifiers", replanKeepsChunkIdentifiers() },
        { "replan without changes adds nothing", replanWithoutChangesAddsNothing() },
    };
}

} // namespace

class TestPlannerScenarios : public QObject
{
    Q_OBJECT

private:
    static void scenarioRows()
    {
        QTest::addColumn<Scenario>("scenario");
        for (const auto &[name, scenario] : scenarios())
            QTest::newRow(name) << scenario;
    }

private Q_SLOTS:
    void shouldPlanDayAsExpected_data() { scenarioRows(); }
    void shouldPlanDayAsExpected()
    {
        QFETCH(Scenario, scenario);
        const DayPlan plan = scenario.day.plan();
        QCOMPARE(plan.day, scenario.day.key());
        QCOMPARE(PlannerFixture::timeline(plan, scenario.day.calendar()), scenario.timeline);
        QCOMPARE(PlannerFixture::changes(plan), scenario.changes);
        QCOMPARE(PlannerFixture::deferred(plan), scenario.deferred);
        QCOMPARE(plan.sickSkipped, scenario.sickSkipped);
        // The plan must carry the moment it was made for, taken from the input and not from the
        // system clock.
        QCOMPARE(plan.checkedAt, std::optional<QDateTime>(scenario.day.input.now));
    }

    void shouldPlaceEveryStartOnFiveMinuteGrid_data() { scenarioRows(); }
    void shouldPlaceEveryStartOnFiveMinuteGrid()
    {
        QFETCH(Scenario, scenario);
        const DayPlan plan = scenario.day.plan();
        const QDateTime dayStart = scenario.day.calendar().startOfDay(scenario.day.date());
        for (const PlanItem &item : plan.items) {
            if (item.isFixed)
                continue; // events keep the times their calendars give them
            // Measured in real time from the start of the day, 300 seconds to a step. A clock
            // change shifts by a full hour, which is itself a multiple of five minutes, so the
            // check also holds on those two days.
            QVERIFY2(dayStart.msecsTo(item.start) % (300 * 1000) == 0, qPrintable(item.id));
        }
    }

    void shouldNotOverlapOpenMovableItems_data() { scenarioRows(); }
    void shouldNotOverlapOpenMovableItems()
    {
        QFETCH(Scenario, scenario);
        const DayPlan plan = scenario.day.plan();
        QList<PlanItem> open;
        for (const PlanItem &item : plan.items) {
            // Fixed events may overlap as their calendars like, and settled blocks record what
            // happened, so neither is held to this rule.
            if (!item.isFixed && item.status == ItemStatus::Open)
                open.append(item);
        }
        for (qsizetype i = 0; i < open.size(); ++i) {
            for (qsizetype j = i + 1; j < open.size(); ++j) {
                const QDateTime endI = open[i].start.addMSecs(qRound64(open[i].duration * 1000));
                const QDateTime endJ = open[j].start.addMSecs(qRound64(open[j].duration * 1000));
                // Blocks that merely touch are allowed: one ending at 09:00 and one starting at
                // 09:00 fail the strict comparison. Real instants are compared, so the repeated
                // hour in autumn raises no false alarm.
                QVERIFY2(!(open[j].start < endI && open[i].start < endJ),
                    qPrintable(open[i].id + u" overlaps "_s + open[j].id));
            }
        }
    }

    void shouldGiveSamePlanForSameInput_data() { scenarioRows(); }
    void shouldGiveSamePlanForSameInput()
    {
        QFETCH(Scenario, scenario);
        // This plan has to be made before the seed changes, or both runs would use the same one.
        const DayPlan first = scenario.day.plan();
        // A second run from an input built afresh, with every hash of the second run seeded
        // differently, so an order that leaked from a hash into the plan would show here.
        QHashSeed::setDeterministicGlobalSeed();
        std::optional<Scenario> fresh;
        for (auto &[name, rebuilt] : scenarios()) {
            // The row's tag leads back to its scenario. The list is a temporary of this loop, so
            // the match can be moved out of it.
            if (qstrcmp(name, QTest::currentDataTag()) == 0)
                fresh = std::move(rebuilt);
        }
        QVERIFY(fresh);
        const DayPlan second = fresh->day.plan();
        // The seed is put back before the comparison, because a failing QCOMPARE returns at once
        // and would leave the fixed seed in place for the tests that follow.
        QHashSeed::resetRandomGlobalSeed();
        QCOMPARE(second, first);
    }
};

} // namespace tst_plannerscenarios

// Runs the test class with a core application and no GUI. The moc file is included below because
// the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(tst_plannerscenarios::TestPlannerScenarios)
#include "tst_plannerscenarios.moc"
