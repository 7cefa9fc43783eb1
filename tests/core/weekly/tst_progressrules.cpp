/*
 * Checks the rules for weekly progress: where a goal stands on the way to its deadline, how often
 * a habit was done week by week, and which praise is earned and may be shown next. Small helpers
 * build goals, routines and day records and turn the records into a history keyed by ISO day,
 * which the cases hand to the functions under test. The cases share one fixed moment and the
 * Berlin calendar instead of reading the clock, so the day and week edges stay put. Praise is
 * tested in two stages: earning a list, then picking one entry from it.
 */
#include "LocalTime.h"
#include "weekly/GoalRoadmap.h"
#include "weekly/HabitTrend.h"
#include "weekly/PraiseRules.h"
#include "weekly/WeekStats.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_progressrules {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

// Must stay above the moment below, which is built from it: objects at namespace scope in one file
// are initialised in the order they are written.
const Calendar berlin = calendarIn("Europe/Berlin");
const QDateTime now = at(berlin, u"2026-03-05 18:00"_s); // a Thursday; the week began on 2 March

QDateTime dayStart(const QString &day)
{
    return berlin.startOfDay(QDate::fromString(day, Qt::ISODate));
}

// Deadline and start get odd hours, noon and 15:00, on purpose. The expected results are in whole
// days, so a computation that used these hours directly would fail: 1 March 15:00 to 10 March
// 12:00 would put the goal at 46 percent instead of 48.
Goal goal(int percent, const std::optional<QString> &deadlineDay = {}, const std::optional<QString> &startDay = {})
{
    Goal g;
    g.id = u"g"_s;
    g.title = u"Marathon"_s;
    g.percent = percent;
    if (deadlineDay)
        g.deadline = at(berlin, *deadlineDay + u" 12:00"_s);
    if (startDay)
        g.start = at(berlin, *startDay + u" 15:00"_s);
    return g;
}

// Zero family minutes leave the category out of the map instead of storing a 0, so such a record
// looks like a day on which no family time was noted.
DayRecord dayWith(
    const QString &day, const QStringList &routines = {}, int family = 0, const QMap<QString, int> &goalSteps = {})
{
    DayRecord r;
    r.day = day;
    r.doneRoutineIDs = routines;
    if (family)
        r.minutesByCategory.insert(u"family"_s, family);
    r.goalSteps = goalSteps;
    return r;
}

// Files each record under its own day, so a second record of the same day would replace the first.
// ISO days sort as text in calendar order, which makes the order of the list passed in irrelevant.
QMap<QString, DayRecord> historyOf(const QList<DayRecord> &records)
{
    QMap<QString, DayRecord> history;
    for (const DayRecord &r : records)
        history.insert(r.day, r);
    return history;
}

// Takes minutes but stores seconds: 60 becomes 3600.0.
Routine routine(const QString &id, int minutes)
{
    Routine r;
    r.id = id;
    r.duration = minutes * 60.0;
    return r;
}

// Keeps the order of the list, so comparing keys also checks which praise comes first.
QStringList keysOf(const QList<PraiseRules::Earned> &earned)
{
    QStringList keys;
    for (const PraiseRules::Earned &e : earned)
        keys.append(e.key);
    return keys;
}

} // namespace

// Qt Test runs a slot once for each row added by the slot of the same name with _data at its end,
// and once if there is no such partner. Rename both together, or the rows no longer reach the
// test.
class TestProgressRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Without a deadline there is no span to measure against, so the road covers just today, no
    // percentage is expected and the pace stays open. Reaching 100 percent still counts as done.
    void shouldMapGoalWithoutDeadlineOntoToday()
    {
        const GoalRoadmap roadmap = GoalRoadmap::compute(goal(20), {}, 0, now, berlin);

        QCOMPARE(roadmap.start, dayStart(u"2026-03-05"_s));
        QCOMPARE(roadmap.todayShare, 0.75); // 18:00 of a 24-hour day
        QVERIFY(!roadmap.expectedPercent);
        QCOMPARE(roadmap.pace, GoalRoadmap::Pace::Open);
        QVERIFY(roadmap.marks.isEmpty());
        QCOMPARE(GoalRoadmap::compute(goal(100), {}, 0, now, berlin).pace, GoalRoadmap::Pace::Done);
    }

    // The rows sit on both sides of each edge. Against the expected 48, a goal at 58 is ten points
    // up and already ahead, while one at 38 is ten points down and still on track. One point less
    // in either case tips the result.
    void shouldJudgePace_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<GoalRoadmap::Pace>("pace");
        // From 1 March to the end of 10 March at 18:00 on 5 March: 4.75 of 10 days, expected 48 percent.
        QTest::newRow("ahead") << 58 << GoalRoadmap::Pace::Ahead;
        QTest::newRow("just not ahead") << 57 << GoalRoadmap::Pace::OnTrack;
        QTest::newRow("just on track") << 38 << GoalRoadmap::Pace::OnTrack;
        QTest::newRow("behind") << 37 << GoalRoadmap::Pace::Behind;
        QTest::newRow("done") << 100 << GoalRoadmap::Pace::Done;
    }
    void shouldJudgePace()
    {
        QFETCH(int, percent);
        QFETCH(GoalRoadmap::Pace, pace);

        const GoalRoadmap roadmap
            = GoalRoadmap::compute(goal(percent, u"2026-03-10"_s, u"2026-03-01"_s), {}, 0, now, berlin);

        // Depends on the dates and the moment, not on the percentage reached, so it is the same in
        // each row, even for the finished goal.
        QCOMPARE(roadmap.expectedPercent, std::optional<int>(48));
        QCOMPARE(roadmap.pace, pace);
    }

    // The deadline day itself still belongs to the goal, so the rows begin with a deadline on the
    // day before.
    void shouldBeOverdueAfterDeadline_data()
    {
        QTest::addColumn<Goal>("g");
        QTest::addColumn<GoalRoadmap::Pace>("pace");
        QTest::newRow("deadline yesterday") << goal(40, u"2026-03-04"_s, u"2026-02-01"_s) << GoalRoadmap::Pace::Overdue;
        // Being done outranks being overdue: 100 percent wins although the deadline has passed.
        QTest::newRow("deadline yesterday, reached") << goal(100, u"2026-03-04"_s) << GoalRoadmap::Pace::Done;
        // A start two days after the deadline leaves no positive span to divide by. The goal must
        // still come out as overdue.
        QTest::newRow("start after deadline")
            << goal(10, u"2026-03-01"_s, u"2026-03-03"_s) << GoalRoadmap::Pace::Overdue;
    }
    void shouldBeOverdueAfterDeadline()
    {
        QFETCH(Goal, g);
        QFETCH(GoalRoadmap::Pace, pace);
        QCOMPARE(GoalRoadmap::compute(g, {}, 0, now, berlin).pace, pace);
    }

    // Of the five records, three become marks. The 4 March record has 0 steps for this goal and
    // the 2 March record belongs to another goal, so both drop out. The records are given out of
    // order, yet the marks must follow the calendar.
    void shouldPlaceStepDaysOnTheWay()
    {
        const QMap<QString, DayRecord> history = historyOf(
            { dayWith(u"2026-02-27"_s, {}, 0, { { u"g"_s, 2 } }), dayWith(u"2026-03-03"_s, {}, 0, { { u"g"_s, 1 } }),
                dayWith(u"2026-03-05"_s, {}, 0, { { u"g"_s, 7 } }), dayWith(u"2026-03-04"_s, {}, 0, { { u"g"_s, 0 } }),
                dayWith(u"2026-03-02"_s, {}, 0, { { u"other"_s, 4 } }) });

        // The 2 is today's step count, passed apart from the history. It replaces the 7 stored for
        // 5 March and is not added to it.
        const GoalRoadmap roadmap
            = GoalRoadmap::compute(goal(30, u"2026-03-10"_s, u"2026-03-01"_s), history, 2, now, berlin);

        QCOMPARE(roadmap.marks.size(), 3);
        // A step day before the start is kept but pinned to the beginning of the road, position
        // 0.0, rather than given a negative share.
        QCOMPARE(roadmap.marks[0], (GoalRoadmap::Mark { u"2026-02-27"_s, 0.0, 2 })); // before the start
        QCOMPARE(roadmap.marks[1].day, u"2026-03-03"_s);
        QCOMPARE(roadmap.marks[1].steps, 1);
        QCOMPARE(roadmap.marks[2].day, u"2026-03-05"_s);
        QCOMPARE(roadmap.marks[2].steps, 2); // today's steps stand in for today's record
    }

    // With neither start nor deadline, the earliest day with steps opens the road. With no history
    // and no steps today there is nothing to mark.
    void shouldStartAtFirstStepDayWithoutStart()
    {
        const QMap<QString, DayRecord> history = historyOf({ dayWith(u"2026-02-20"_s, {}, 0, { { u"g"_s, 1 } }) });

        QCOMPARE(GoalRoadmap::compute(goal(30), history, 0, now, berlin).start, dayStart(u"2026-02-20"_s));
        QCOMPARE(GoalRoadmap::compute(goal(30), {}, 0, now, berlin).marks.size(), 0);
    }

    void shouldTrendWeekByWeek()
    {
        // First done on Tuesday of the week five weeks before this one.
        const QMap<QString, DayRecord> history = historyOf({ dayWith(u"2026-01-27"_s, { u"sport"_s }),
            dayWith(u"2026-01-29"_s, { u"sport"_s }), dayWith(u"2026-02-16"_s, { u"sport"_s }),
            dayWith(u"2026-03-02"_s, { u"sport"_s }), dayWith(u"2026-03-03"_s, { u"read"_s }) });

        const HabitTrend trend = HabitTrend::compute(u"sport"_s, history, now, 12, berlin);

        QCOMPARE(trend.since, std::optional<QString>(u"2026-01-27"_s));
        QCOMPARE(trend.total, 4);
        QCOMPARE(trend.weeks.size(), 12);
        // Weeks run from oldest to newest, with the running week last. Index 11 is the week of 2
        // March, so five weeks earlier, 26 January, is index 6, and the six weeks before it lie
        // ahead of the habit's start.
        for (int i = 0; i < 12; ++i) {
            QCOMPARE(trend.weeks[i].beforeStart, i < 6);
            QCOMPARE(trend.weeks[i].current, i == 11);
        }
        QCOMPARE(trend.weeks[6].key, u"2026-01-26"_s);
        QCOMPARE(trend.weeks[6].count, 2);
        // 16 February is two weeks before 2 March, hence index 9.
        QCOMPARE(trend.weeks[9].count, 1);
        QCOMPARE(trend.weeks[11].count, 1);
        QCOMPARE(trend.weeks[0].count, 0);

        // Asking for no weeks empties the list alone. The total and the first day come from the
        // whole history, not from the weeks shown.
        const HabitTrend none = HabitTrend::compute(u"sport"_s, history, now, 0, berlin);
        QVERIFY(none.weeks.isEmpty());
        QCOMPARE(none.total, 4);
        QCOMPARE(none.since, trend.since);
        // A habit that was never done has no start, so even the running week, index 1 of two,
        // counts as before it.
        QVERIFY(HabitTrend::compute(u"never"_s, history, now, 2, berlin).weeks[1].beforeStart);

        // A record filed under a later key than its own day still names the first day.
        QMap<QString, DayRecord> misfiled = history;
        // Inserted by hand because the history helper would file it under its own day. In key
        // order it comes after the January records, so taking the first match would give 27
        // January instead of 20 January.
        misfiled.insert(u"2026-02-20"_s, dayWith(u"2026-01-20"_s, { u"sport"_s }));
        QCOMPARE(
            HabitTrend::compute(u"sport"_s, misfiled, now, 12, berlin).since, std::optional<QString>(u"2026-01-20"_s));
    }

    // The progress card asks for all routines' trends and all goals' roads at once; each must be
    // what asking for it alone gives.
    void shouldTrendAndMapManyAsEachAlone()
    {
        // Includes the awkward cases: a habit listed twice on one day, two goals stepped on the
        // same day, and a record dated after the fixed moment.
        const QMap<QString, DayRecord> history = historyOf({ dayWith(u"2025-12-30"_s, { u"sport"_s, u"read"_s }),
            dayWith(u"2026-02-16"_s, { u"sport"_s, u"sport"_s }, 0, { { u"g"_s, 2 } }),
            dayWith(u"2026-03-02"_s, { u"read"_s }, 0, { { u"g"_s, 1 }, { u"h"_s, 3 } }),
            dayWith(u"2026-03-29"_s, { u"sport"_s }, 0, { { u"h"_s, 1 } }) });
        // One habit is asked for twice and one was never done. Results answer the ids by position,
        // so neither may be merged or skipped.
        const QStringList ids { u"sport"_s, u"read"_s, u"never"_s, u"sport"_s };
        const QList<HabitTrend> all = HabitTrend::computeAll(ids, history, now, 12, berlin);
        QCOMPARE(all.size(), ids.size());
        for (qsizetype i = 0; i < ids.size(); ++i)
            QCOMPARE(all.at(i), HabitTrend::compute(ids.at(i), history, now, 12, berlin));

        // Today's steps before, after and in place of a record of today; a goal named twice; one
        // without steps; day starts kept from an earlier pass.
        QMap<QString, DayRecord> withToday = history;
        withToday.insert(u"2026-03-05"_s, dayWith(u"2026-03-05"_s, {}, 0, { { u"g"_s, 9 }, { u"h"_s, 4 } }));
        QList<Goal> goals;
        for (const QString &id : { u"g"_s, u"h"_s, u"g"_s, u"none"_s }) {
            Goal g = goal(40, u"2026-04-10"_s);
            g.id = id;
            goals.append(g);
        }
        // Takes the deadline from the goal without steps, so that the shared pass also meets a
        // road that spans just today.
        goals[3].deadline.reset();
        const QHash<QString, int> today { { u"g"_s, 2 } };
        // Lives outside the loop so that the three passes share it. The last pass repeats the
        // first history, which shows that day starts kept from the second leave the roads
        // unchanged.
        GoalRoadmap::DayStarts starts;
        for (const QMap<QString, DayRecord> &days : { history, withToday, history }) {
            QList<GoalRoadmap> roads;
            GoalRoadmap::computeEach(
                goals, days, today, now, berlin, &starts, [&](const GoalRoadmap &road) { roads.append(road); });
            QCOMPARE(roads.size(), goals.size());
            // A goal missing from today's steps reads as 0 here, since QHash::value returns a
            // default int. The shared pass has to treat it the same way.
            for (qsizetype i = 0; i < goals.size(); ++i)
                QCOMPARE(
                    roads.at(i), GoalRoadmap::compute(goals.at(i), days, today.value(goals.at(i).id), now, berlin));
        }
    }

    // The highest milestone reached is the one earned, not each one passed: 24 steps still give
    // 10, 25 give 25, and 1000 give 500, the top one in reach.
    void shouldEarnStepMilestones_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("key"); // empty: nothing earned
        QTest::newRow("9") << 9 << QString();
        QTest::newRow("10") << 10 << u"goal-steps:g:10"_s;
        QTest::newRow("24") << 24 << u"goal-steps:g:10"_s;
        QTest::newRow("25") << 25 << u"goal-steps:g:25"_s;
        QTest::newRow("1000") << 1000 << u"goal-steps:g:500"_s;
    }
    void shouldEarnStepMilestones()
    {
        QFETCH(int, steps);
        QFETCH(QString, key);

        // The goal stands at 50 percent so that no praise for reaching it mixes into the list.
        const QList<PraiseRules::Earned> earned
            = PraiseRules::earned(now, {}, {}, { goal(50) }, { { u"g"_s, steps } }, berlin);

        QCOMPARE(keysOf(earned), key.isEmpty() ? QStringList {} : QStringList { key });
        // The key names the milestone, but the praise carries the real count: 24 steps have the
        // key ending in 10 and a text about 24. The check also keeps the row without praise from
        // indexing an empty list.
        if (!key.isEmpty())
            QCOMPARE(earned[0].praise, Praise::goalSteps(u"Marathon"_s, steps));
    }

    // Reached goals come first for the whole list of goals, and step praise follows. Otherwise the
    // 25 step milestone of the first goal would stand before the second goal, which has no steps
    // and earns none.
    void shouldPraiseReachedGoalBeforeSteps()
    {
        Goal other = goal(100);
        other.id = u"h"_s;
        const QList<PraiseRules::Earned> earned
            = PraiseRules::earned(now, {}, {}, { goal(100), other }, { { u"g"_s, 30 } }, berlin);

        QCOMPARE(keysOf(earned), (QStringList { u"goal-done:g"_s, u"goal-done:h"_s, u"goal-steps:g:25"_s }));
        QCOMPARE(earned[0].praise, Praise::goalReached(u"Marathon"_s));
    }

    // Both limits are inclusive: four sport days and 180 minutes earn praise, one less does not.
    // The key ends in the Monday of the week, so the same praise can be earned again in another
    // week.
    void shouldPraiseSportAndReadingWeeks_data()
    {
        QTest::addColumn<int>("sportDays");
        QTest::addColumn<int>(
            "readingMinutes"); // done "reading" routine of 60 minutes plus a 59 and 60 minute "journal"
        QTest::addColumn<QStringList>("keys");
        QTest::newRow("3 sport days") << 3 << 0 << QStringList {};
        QTest::newRow("4 sport days") << 4 << 0 << QStringList { u"sport:2026-03-02"_s };
        QTest::newRow("179 reading minutes") << 0 << 179 << QStringList {};
        QTest::newRow("180 reading minutes") << 0 << 180 << QStringList { u"reading:2026-03-02"_s };
    }
    void shouldPraiseSportAndReadingWeeks()
    {
        QFETCH(int, sportDays);
        QFETCH(int, readingMinutes);
        QFETCH(QStringList, keys);
        QList<DayRecord> records;
        for (int i = 0; i < 4; ++i)
            records.append(dayWith(QDate(2026, 3, 2).addDays(i).toString(Qt::ISODate)));
        for (int i = 0; i < sportDays; ++i)
            records[i].doneRoutineIDs.append(u"sport"_s);
        // Reading: 60-minute "reading" on each of two days counts once per day even when listed twice,
        // and the journal adds the rest.
        QList<Routine> routines { routine(u"reading"_s, 60), routine(u"journal"_s, readingMinutes - 120),
            routine(u"reading"_s, 500) };
        // Rows about sport skip this block. Their journal routine has a length of -120 minutes,
        // which has no effect because it is not marked as done.
        if (readingMinutes) {
            records[0].doneRoutineIDs.append({ u"reading"_s, u"reading"_s });
            records[1].doneRoutineIDs.append(u"reading"_s);
            records[2].doneRoutineIDs.append(u"journal"_s);
        }
        const QMap<QString, DayRecord> history = historyOf(records);

        const QList<PraiseRules::Earned> earned = PraiseRules::earned(now, history, routines, {}, {}, berlin);

        QCOMPARE(keysOf(earned), keys);
        // Checks the sum itself, not just the side of the limit it falls on. Two days of 60 plus a
        // journal of 59 make 179. Of the two routines named reading the first counts, as the one
        // with 500 minutes would push the sum far past that.
        QCOMPARE(PraiseRules::readingMinutes(WeekStats::weekKeys(now, berlin), history, routines), readingMinutes);
    }

    // Praise takes at least 60 minutes above the usual, so 50 + 60 = 110 earns it and 109 does
    // not.
    void shouldPraiseMoreFamilyTimeThanUsual_data()
    {
        QTest::addColumn<int>("thisWeek");
        QTest::addColumn<bool>("earned");
        // Earlier weeks: 100, 0, 50 minutes and one week without records: the usual is 50.
        QTest::newRow("110 minutes") << 110 << true;
        QTest::newRow("109 minutes") << 109 << false;
    }
    void shouldPraiseMoreFamilyTimeThanUsual()
    {
        QFETCH(int, thisWeek);
        QFETCH(bool, earned);
        // The week of 16 February has a record without family time and counts as 0, while the week
        // of 9 February has no record and is left out: (100 + 0 + 50) / 3 = 50. Dividing by four
        // would give 37.5 and wrongly praise 109. Skipping the zero week would give 75 and deny
        // 110.
        const QMap<QString, DayRecord> history = historyOf(
            { dayWith(u"2026-02-23"_s, {}, 60), dayWith(u"2026-02-25"_s, {}, 40), dayWith(u"2026-02-16"_s, {}, 0),
                dayWith(u"2026-02-06"_s, {}, 50), dayWith(u"2026-03-03"_s, {}, thisWeek) });

        const QList<PraiseRules::Earned> list = PraiseRules::earned(now, history, {}, {}, {}, berlin);

        // The praise carries the surplus over the usual, 110 - 50 = 60, not the week's total.
        if (earned)
            QCOMPARE(list, (QList<PraiseRules::Earned> { { Praise::familyMore(60), u"family:2026-03-02"_s } }));
        else
            QVERIFY(list.isEmpty());
    }

    // Without an earlier week there is no usual to compare with, so even ten hours earn nothing.
    void shouldNotPraiseFamilyWithoutEarlierWeeks()
    {
        const QMap<QString, DayRecord> history = historyOf({ dayWith(u"2026-03-03"_s, {}, 600) });
        QVERIFY(PraiseRules::earned(now, history, {}, {}, {}, berlin).isEmpty());
    }

    // The limit goes by calendar day, not by 24 hours: 23:59 yesterday is only about 18 hours
    // back, yet no longer blocks.
    void shouldPraiseAtMostOnceADay()
    {
        const QList<PraiseRules::Earned> earned { { Praise::goalReached(u"A"_s), u"goal-done:a"_s },
            { Praise::goalReached(u"B"_s), u"goal-done:b"_s } };
        const QMap<QString, QDateTime> shownToday { { u"goal-done:a"_s, at(berlin, u"2026-03-05 00:05"_s) } };
        const QMap<QString, QDateTime> shownYesterday { { u"goal-done:a"_s, at(berlin, u"2026-03-04 23:59"_s) } };

        // One praise shown today holds back the others too, including one that has not been shown
        // yet.
        QVERIFY(!PraiseRules::next(earned, shownToday, now, berlin));
        // What was shown on an earlier day is not repeated, so the turn passes to the next entry
        // in the list.
        QCOMPARE(PraiseRules::next(earned, shownYesterday, now, berlin)->key, u"goal-done:b"_s);
        QCOMPARE(PraiseRules::next(earned, {}, now, berlin)->key, u"goal-done:a"_s);
        QMap<QString, QDateTime> allShown = shownYesterday;
        allShown.insert(u"goal-done:b"_s, at(berlin, u"2026-03-01 10:00"_s));
        QVERIFY(!PraiseRules::next(earned, allShown, now, berlin));
    }
};

} // namespace tst_progressrules

// Runs with a QCoreApplication and no GUI. The moc include after it is needed because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_progressrules::TestProgressRules)
#include "tst_progressrules.moc"
