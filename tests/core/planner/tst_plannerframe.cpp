// The frame of a pass: what construction derives from the input, the time helpers, the rule for
// keeping earlier placements, and the order and sick-day triage of the open tasks.

#include "PlannerFixture.h"
#include "RecordMetaTypes.h"
#include "model/ItemID.h"
#include "model/TextOrder.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_plannerframe {

using PlannerFixture::Day;

namespace {

// Keeps the order of the list, so comparing the result also checks how the tasks were sorted.
QStringList ids(const QList<OpenTask> &tasks)
{
    QStringList result;
    for (const OpenTask &task : tasks)
        result.append(task.id);
    return result;
}

} // namespace

// The tests work on two levels. Those on derived values build a PlannerRun from the input and ask
// it directly, mostly without execute(), because construction already settles wake, sleep, work
// hours and health. Those on task order and triage go through day.plan() and read the finished
// timeline and the deferred list.
class TestPlannerFrame : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldIgnoreCheckInOfAnotherDay()
    {
        // Given yesterday's check-in with other times and a must-do.
        Day day;
        // Planned is 2 March. Only the day string is changed, so every other value of the check-in
        // would be taken if the day were not compared.
        day.checkIn(u"05:00", u"21:00", Energy::High, { u"t1"_s }).day = u"2026-03-01"_s;
        // When the pass is built, then wake, sleep, must-dos and chunk length come from the defaults.
        const PlannerRun run(day.input);
        // Wake and sleep are minutes from midnight: 390 is 06:30 and 1350 is 22:30. The chunk
        // length is in seconds: 5400 is 90 minutes.
        QCOMPARE(run.wake(), 390);
        QCOMPARE(run.sleep(), 1350);
        QVERIFY(run.mustIDs().isEmpty());
        QCOMPARE(run.maxChunk(), 5400.0);
    }

    // Energy sets 45, 90 or 120 minutes, and no check-in counts as normal. Sickness holds the
    // limit at 45 minutes whatever the energy says, as the last row shows with high energy.
    void shouldTakeLongestChunkFromEnergyAndHealth_data()
    {
        QTest::addColumn<bool>("checkedIn");
        QTest::addColumn<Energy>("energy");
        QTest::addColumn<bool>("sick");
        QTest::addColumn<double>("maxChunk");
        QTest::newRow("no check-in") << false << Energy::Normal << false << 5400.0;
        QTest::newRow("low") << true << Energy::Low << false << 2700.0;
        QTest::newRow("normal") << true << Energy::Normal << false << 5400.0;
        QTest::newRow("high") << true << Energy::High << false << 7200.0;
        QTest::newRow("sick without check-in") << false << Energy::Normal << true << 2700.0;
        QTest::newRow("sick with high energy") << true << Energy::High << true << 2700.0;
    }
    void shouldTakeLongestChunkFromEnergyAndHealth()
    {
        QFETCH(bool, checkedIn);
        QFETCH(Energy, energy);
        QFETCH(bool, sick);
        QFETCH(double, maxChunk);
        Day day;
        // Without a check-in the energy column has no effect; those rows only fill it.
        if (checkedIn)
            day.checkIn(u"07:00", u"23:00", energy);
        if (sick)
            day.sick(SickSeverity::Light);
        QCOMPARE(PlannerRun(day.input).maxChunk(), maxChunk);
    }

    // A sleep time not later than the wake time means the next day, so 1440 minutes are added:
    // 01:00 becomes 60 + 1440 = 1500. Equal times count as later too, 420 + 1440 = 1860, which
    // avoids an empty frame.
    void shouldSpanFrameFromWakeToSleep_data()
    {
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("sleep");
        QTest::addColumn<int>("sleepMinutes");
        QTest::addColumn<QString>("frameEnd");
        QTest::newRow("same day") << u"07:00"_s << u"23:00"_s << 1380 << u"23:00"_s;
        QTest::newRow("after midnight") << u"07:00"_s << u"01:00"_s << 1500 << u"25:00"_s;
        QTest::newRow("equal times give a whole day") << u"07:00"_s << u"07:00"_s << 1860 << u"31:00"_s;
    }
    void shouldSpanFrameFromWakeToSleep()
    {
        QFETCH(QString, wake);
        QFETCH(QString, sleep);
        QFETCH(int, sleepMinutes);
        QFETCH(QString, frameEnd);
        Day day;
        day.checkIn(wake, sleep);
        const PlannerRun run(day.input);
        QCOMPARE(run.sleep(), sleepMinutes);
        // The same span as points in time: minute counts above 1440 have to end up on the
        // following date.
        QCOMPARE(run.frame().startTime(), day.at(wake));
        QCOMPARE(run.frame().endTime(), day.at(frameEnd));
    }

    // A minute count is a clock time on the planned date, not time elapsed since midnight. The
    // difference shows only when the clocks change.
    void shouldResolveMinuteCountsOnPlannedDay_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QDateTime>("expected");
        const QTimeZone berlin("Europe/Berlin");
        QTest::newRow("next day") << QDate(2026, 3, 2) << 1500 << QDateTime(QDate(2026, 3, 3), QTime(1, 0), berlin);
        QTest::newRow("day before") << QDate(2026, 3, 2) << -30 << QDateTime(QDate(2026, 3, 1), QTime(23, 30), berlin);
        // 150 stands for 02:30, which does not exist on this date as the clock jumps from 02:00 to
        // 03:00. The result is the first valid moment, 03:00; counting elapsed minutes would give
        // 03:30.
        QTest::newRow("skipped hour") << QDate(2026, 3, 29) << 150
                                      << QDateTime(QDate(2026, 3, 29), QTime(3, 0), berlin);
        // 02:30 happens twice on this date. The expected value is written in UTC because the local
        // time would be ambiguous: 00:30 UTC is the first pass, still in summer time. QDateTime
        // compares moments, so the differing time zones do not matter.
        QTest::newRow("repeated hour takes first")
            << QDate(2026, 10, 25) << 150 << QDateTime::fromString(u"2026-10-25T00:30:00Z"_s, Qt::ISODate);
    }
    void shouldResolveMinuteCountsOnPlannedDay()
    {
        QFETCH(QDate, date);
        QFETCH(int, minutes);
        QFETCH(QDateTime, expected);
        const Day day(date);
        QCOMPARE(PlannerRun(day.input).at(minutes), expected);
    }

    // Focus, sales and project blocks end with the work day, but never outside the frame of 06:30
    // to 22:30: 1400 (23:20) is drawn back to 22:30 and 300 (05:00) up to 06:30. Family and pause
    // ignore the work end and may run until sleep.
    void shouldEndWorkBlocksWithWorkDayInsideFrame_data()
    {
        QTest::addColumn<int>("workEnd");
        QTest::addColumn<Category>("category");
        QTest::addColumn<QString>("limit");
        QTest::newRow("focus at work end") << 1020 << Category::Focus << u"17:00"_s;
        QTest::newRow("sales after sleep") << 1400 << Category::Sales << u"22:30"_s;
        QTest::newRow("project before wake") << 300 << Category::Project << u"06:30"_s;
        QTest::newRow("family until sleep") << 1020 << Category::Family << u"22:30"_s;
        QTest::newRow("pause until sleep") << 300 << Category::Pause << u"22:30"_s;
    }
    void shouldEndWorkBlocksWithWorkDayInsideFrame()
    {
        QFETCH(int, workEnd);
        QFETCH(Category, category);
        QFETCH(QString, limit);
        Day day;
        day.input.settings.workEnd = workEnd;
        QCOMPARE(PlannerRun(day.input).limit(category), day.at(limit));
    }

    void shouldKeepPlacementOnlyWhileStillValid_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("reorder");
        QTest::addColumn<bool>("valid");
        // now 10:00, a meeting from 12:00 to 13:00, work until 17:00, sleep 22:30.
        QTest::newRow("ahead and free") << u"10:30"_s << 30 << false << true;
        // A block must end after now; ending at 10:00 sharp counts as over.
        QTest::newRow("ends exactly now") << u"09:30"_s << 30 << false << false;
        // The end of work is inclusive: 16:00 plus 60 minutes is exactly 17:00. Half an hour later
        // the same block would reach 17:30 and is given up.
        QTest::newRow("ends exactly at work end") << u"16:00"_s << 60 << false << true;
        QTest::newRow("runs past work end") << u"16:30"_s << 60 << false << false;
        // Spans that only touch do not overlap, so a block may end at 12:00 when the meeting
        // starts.
        QTest::newRow("touches the meeting") << u"11:00"_s << 60 << false << true;
        QTest::newRow("overlaps the meeting") << u"11:30"_s << 60 << false << false;
        // Lasts until 11:00 and would thus still be running, so it is the start before 06:30 that
        // rules it out.
        QTest::newRow("before waking") << u"06:00"_s << 300 << false << false;
        // Reordering frees everything that has not started yet. The block of the next row, running
        // from 09:55 to 10:25, stays, because it would be wrong to move what the user is already
        // doing.
        QTest::newRow("reorder gives up what is ahead") << u"10:05"_s << 30 << true << false;
        QTest::newRow("reorder keeps what runs") << u"09:55"_s << 30 << true << true;
    }
    // The run has to be executed before asking: without the meeting in the busy list, the row that
    // overlaps it would count as valid.
    void shouldKeepPlacementOnlyWhileStillValid()
    {
        QFETCH(QString, start);
        QFETCH(int, minutes);
        QFETCH(bool, reorder);
        QFETCH(bool, valid);
        Day day;
        day.now(u"10:00");
        day.event(u"e1"_s, u"Meeting"_s, u"12:00", 60);
        day.input.reorder = reorder;
        PlannerRun run(day.input);
        run.execute(); // puts the meeting into the busy list
        QCOMPARE(run.stillValid(DayFixture::block(day, u"t1"_s, start, minutes)), valid);
        // The slot at 10:30 is free and passes in the first row, so here the status alone decides:
        // a settled block is not kept by this rule.
        QVERIFY(!run.stillValid(DayFixture::block(day, u"t1"_s, u"10:30", 30, ItemStatus::Done)));
    }

    // The user's answer outweighs the severity in both directions; without an answer a light
    // illness allows work and a heavy one does not. The work day ends at 13:25 on every sick day,
    // even when no work is done. Recovery applies on the day of recovery and leaves the work day
    // at full length.
    void shouldDeriveHealthFlags_data()
    {
        QTest::addColumn<bool>("sick");
        QTest::addColumn<SickSeverity>("severity");
        // An empty value means the user was not asked, which differs from an answer of false.
        QTest::addColumn<std::optional<bool>>("canWork");
        QTest::addColumn<bool>("recoveredToday");
        QTest::addColumn<bool>("worksToday");
        QTest::addColumn<bool>("recovery");
        QTest::addColumn<QString>("workEnd");
        QTest::newRow("healthy") << false << SickSeverity::Light << std::optional<bool>() << false << true << false
                                 << u"17:00"_s;
        QTest::newRow("light, not asked")
            << true << SickSeverity::Light << std::optional<bool>() << false << true << false << u"13:25"_s;
        QTest::newRow("heavy, not asked")
            << true << SickSeverity::Heavy << std::optional<bool>() << false << false << false << u"13:25"_s;
        QTest::newRow("light, cannot work")
            << true << SickSeverity::Light << std::optional<bool>(false) << false << false << false << u"13:25"_s;
        QTest::newRow("heavy, can work") << true << SickSeverity::Heavy << std::optional<bool>(true) << false << true
                                         << false << u"13:25"_s;
        QTest::newRow("recovered today") << false << SickSeverity::Light << std::optional<bool>() << true << true
                                         << true << u"17:00"_s;
    }
    void shouldDeriveHealthFlags()
    {
        QFETCH(bool, sick);
        QFETCH(SickSeverity, severity);
        QFETCH(std::optional<bool>, canWork);
        QFETCH(bool, recoveredToday);
        QFETCH(bool, worksToday);
        QFETCH(bool, recovery);
        QFETCH(QString, workEnd);
        Day day;
        if (recoveredToday)
            day.recoveredToday();
        if (sick)
            day.sick(severity, canWork);
        const PlannerRun run(day.input);
        QCOMPARE(run.sick(), sick);
        QCOMPARE(run.worksToday(), worksToday);
        QCOMPARE(run.recovery(), recovery);
        QCOMPARE(run.work().endTime(), day.at(workEnd));
    }

    // Recovery is tied to its date: 1 March has no effect on the plan of 2 March.
    void shouldNotCountRecoveryOfAnotherDay()
    {
        Day day;
        day.input.health.recoveredOn = u"2026-03-01"_s;
        QVERIFY(!PlannerRun(day.input).recovery());
    }

    void shouldKnowWorkdaysByWeekday_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("workday");
        QTest::newRow("monday") << QDate(2026, 3, 2) << true;
        QTest::newRow("friday") << QDate(2026, 3, 6) << true;
        QTest::newRow("saturday") << QDate(2026, 3, 7) << false;
        QTest::newRow("sunday") << QDate(2026, 3, 8) << false;
    }
    void shouldKnowWorkdaysByWeekday()
    {
        QFETCH(QDate, date);
        QFETCH(bool, workday);
        // The Day is a temporary that lives until the end of the full expression, so its input is
        // still there when the run answers.
        QCOMPARE(PlannerRun(Day(date).input).isWorkday(), workday);
    }

    // The day itself counts as allowed: a task with 2026-03-02 may be planned on 2 March, one with
    // 2026-03-03 may not.
    void shouldLeaveOutTasksNotDueBeforeLaterDay()
    {
        // Given a task postponed to tomorrow and one postponed to today.
        Day day;
        day.task(u"later"_s, u"Später"_s, 30).notBeforeDay = u"2026-03-03"_s;
        day.task(u"today"_s, u"Heute"_s, 30).notBeforeDay = u"2026-03-02"_s;
        // When planned, then only today's is in the plan, and the other is not even deferred.
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), QStringList { u"08:00-08:30 today"_s });
        QVERIFY(plan.deferred.isEmpty());
    }

    void shouldOrderTasksByDeadlineCountAndIdentifier()
    {
        // Given tasks stored in the opposite order of their urgency.
        Day day;
        // Keeps the highest count used here, 3, well below the limit, so that the counts matter
        // for the order alone.
        day.input.settings.postponeLimit = 10;
        day.task(u"t9"_s, u"Neun"_s, 15);
        day.task(u"t10"_s, u"Zehn"_s, 15);
        day.task(u"A"_s, u"A"_s, 15).postponeCount = 3;
        // 34:00 is 10:00 on the next day. The deadline puts B before A although A was postponed
        // three times, as counts only decide between equal deadlines or between tasks without one.
        day.task(u"B"_s, u"B"_s, 15).deadline = day.at(u"34:00");
        day.task(u"C"_s, u"C"_s, 15).deadline = day.at(u"18:00");
        // D and C share a deadline, so the count of 2 puts D first. Finish with the reference
        // before adding another task, since appending to a list may move its elements.
        OpenTask &d = day.task(u"D"_s, u"D"_s, 15);
        d.deadline = day.at(u"18:00");
        d.postponeCount = 2;
        // When planned, then deadlines come first, then the higher count, then identifiers.
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()),
            (QStringList { u"08:00-08:15 D"_s, u"08:15-08:30 C"_s, u"08:30-08:45 B"_s, u"08:45-09:00 A"_s,
                u"09:00-09:15 t10"_s, u"09:15-09:30 t9"_s }));
    }

    // Body tasks are deferred in every row, even the must-do. The must-do project stays even when
    // no work is possible, while the focus task depends on whether the user works that day.
    void shouldTriageTasksOnSickDay_data()
    {
        QTest::addColumn<SickSeverity>("severity");
        QTest::addColumn<std::optional<bool>>("canWork");
        QTest::addColumn<QStringList>("taskBlocks");
        QTest::addColumn<QStringList>("deferred");
        QTest::addColumn<QStringList>("sickSkipped");
        // The must-do project is split (30-minute minimum chunks fit around the first rest); the
        // focus task, when kept, is split into chunks of at most 45 minutes.
        const QStringList withoutWork { u"08:00-08:30 must must"_s, u"08:45-09:15 must#1 must"_s,
            u"09:30-10:00 family"_s };
        QTest::newRow("heavy, not asked")
            << SickSeverity::Heavy << std::optional<bool>() << withoutWork
            << QStringList { u"body"_s, u"bodyMust"_s, u"focus"_s } << QStringList { u"Sport"_s, u"Konzept"_s };
        QTest::newRow("light, not asked")
            << SickSeverity::Light << std::optional<bool>()
            << QStringList { u"08:00-08:30 must must"_s, u"08:45-09:15 must#1 must"_s, u"09:30-10:00 family"_s,
                   u"10:30-11:15 focus"_s, u"11:45-12:30 focus#1"_s }
            << QStringList { u"body"_s, u"bodyMust"_s } << QStringList { u"Sport"_s };
        QTest::newRow("light, cannot work")
            << SickSeverity::Light << std::optional<bool>(false) << withoutWork
            << QStringList { u"body"_s, u"bodyMust"_s, u"focus"_s } << QStringList { u"Sport"_s, u"Konzept"_s };
    }
    void shouldTriageTasksOnSickDay()
    {
        QFETCH(SickSeverity, severity);
        QFETCH(std::optional<bool>, canWork);
        QFETCH(QStringList, taskBlocks);
        QFETCH(QStringList, deferred);
        QFETCH(QStringList, sickSkipped);
        // Given a sick workday (work until 13:25, rests at 09:15, 10:15, 11:30 and 12:45) with a
        // body task and a body must-do, a family task, a focus task and a must-do project.
        Day day;
        day.sick(severity, canWork);
        day.checkIn(u"07:00", u"23:00", Energy::Normal, { u"must"_s, u"bodyMust"_s });
        day.task(u"body"_s, u"Sport"_s, 30, Category::Body);
        day.task(u"bodyMust"_s, u"Sport"_s, 30, Category::Body);
        day.task(u"family"_s, u"Familie"_s, 30, Category::Family);
        // The smallest chunk of 60 minutes exceeds the 45 minutes allowed on a sick day. The limit
        // wins: the 90 minutes become 10:30 to 11:15 and 11:45 to 12:30, fitted around the rest at
        // 11:30.
        day.task(u"focus"_s, u"Konzept"_s, 90).minChunk = 3600;
        day.task(u"must"_s, u"Angebot"_s, 60, Category::Project);
        // When planned.
        const DayPlan plan = day.plan();
        // Then the task blocks, the deferred tasks and the left-out titles show the triage, and
        // what was left out is deferred unchanged.
        QList<PlanItem> blocks;
        // Drops the rests, which have the routine source, so that the expected lists hold task
        // blocks only.
        for (const PlanItem &item : plan.items) {
            if (item.source != ItemSource::Routine)
                blocks.append(item);
        }
        QCOMPARE(PlannerFixture::timeline(blocks, day.calendar()), taskBlocks);
        QCOMPARE(ids(plan.deferred), deferred);
        QCOMPARE(plan.sickSkipped, sickSkipped);
        // Compares whole tasks, so a changed postpone count or duration would fail as well. The
        // ids were checked above, which means that each search finds its task before the result is
        // dereferenced.
        for (const OpenTask &task : plan.deferred) {
            const auto stored = std::find_if(day.input.openTasks.cbegin(), day.input.openTasks.cend(),
                [&](const OpenTask &t) { return t.id == task.id; });
            QCOMPARE(task, *stored);
        }
    }

    // Left-out titles are meant for reading and appear once, while the deferred list keeps both
    // tasks, as each still has to be done.
    void shouldListSameLeftOutTitleOnce()
    {
        Day day;
        day.sick(SickSeverity::Heavy);
        day.task(u"a"_s, u"Sport"_s, 30, Category::Body);
        day.task(u"b"_s, u"Sport"_s, 45, Category::Body);
        const DayPlan plan = day.plan();
        QCOMPARE(plan.sickSkipped, QStringList { u"Sport"_s });
        QCOMPARE(ids(plan.deferred), (QStringList { u"a"_s, u"b"_s }));
    }

    // The first chunk carries the plain task id and later ones add #1, #2 and so on. A suffix is
    // cut only if it is not empty and consists of numerals throughout, and only after the last
    // hash, because a task id may contain hashes itself.
    void shouldCutChunkNumberFromItemIdentifier_data()
    {
        QTest::addColumn<QString>("itemID");
        QTest::addColumn<QString>("taskID");
        QTest::newRow("whole") << u"T"_s << u"T"_s;
        QTest::newRow("first chunk") << u"T#1"_s << u"T"_s;
        QTest::newRow("two digits") << u"T#12"_s << u"T"_s;
        QTest::newRow("last hash only") << u"a#b#2"_s << u"a#b"_s;
        QTest::newRow("trailing hash") << u"T#"_s << u"T#"_s;
        QTest::newRow("not digits") << u"T#1a"_s << u"T#1a"_s;
        // Numerals are more than the decimal digits: the superscript two counts. The sign in the
        // next row takes two UTF-16 units, so the suffix must be read by code points; each half on
        // its own is no numeral.
        QTest::newRow("superscript numeral") << u"T#²"_s << u"T"_s;
        QTest::newRow("numeral outside the basic plane") << u"T#𝟙"_s << u"T"_s;
        QTest::newRow("no hash") << u"routine:r1@2026-03-02"_s << u"routine:r1@2026-03-02"_s;
    }
    void shouldCutChunkNumberFromItemIdentifier()
    {
        QFETCH(QString, itemID);
        QFETCH(QString, taskID);
        QCOMPARE(ItemID::taskID(itemID), taskID);
    }

    // The limit is inclusive: with 3, a task postponed three times is listed and one postponed
    // once is not. The order of the deferred list is kept.
    void shouldListDeferredTasksAtPostponeLimit()
    {
        DayPlan plan;
        for (const int count : { 1, 3, 5 }) {
            OpenTask task;
            task.id = QString::number(count);
            task.postponeCount = count;
            plan.deferred.append(task);
        }
        QCOMPARE(ids(Planner::needsDecision(plan, 3)), (QStringList { u"3"_s, u"5"_s }));
    }

    // The emoji is stored as a surrogate pair starting with 0xD83D, which is below 0xFF21, so
    // comparing QString units would reverse the first two results.
    void shouldOrderTextByCodePoints()
    {
        // U+FF21 (fullwidth A) lies below U+1F600 by code point, though not by UTF-16 unit.
        QVERIFY(TextOrder::less(u"\uFF21"_s, u"😀"_s));
        QVERIFY(!TextOrder::less(u"😀"_s, u"\uFF21"_s));
        // Digits are compared as characters, not as numbers: "1" is below "9". This is why t10
        // precedes t9 in the task order.
        QVERIFY(TextOrder::less(u"t10"_s, u"t9"_s));
        QVERIFY(TextOrder::less(u"a"_s, u"ab"_s));
        // Equal texts must not be less than each other, as sorting requires a strict order.
        QVERIFY(!TextOrder::less(u"a"_s, u"a"_s));
    }
};

} // namespace tst_plannerframe

// This test is a program of its own with its own main, and the class needs the moc include after
// it for its slots to be found.
QTEST_GUILESS_MAIN(tst_plannerframe::TestPlannerFrame)
#include "tst_plannerframe.moc"
