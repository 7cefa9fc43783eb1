/*
 * Tests how a day looks at a given moment: the time state of an item, the work that was missed and
 * the part of the day a timeline shows. The day fixture turns clock texts into moments, so the
 * tests do not depend on the current time. The two lists of missed work complement each other: an
 * open block past its end is overdue, and a task with a missed deadline is listed only when no
 * such block, or one still ahead, carries it. The timeline tests stand apart and use whole hours
 * of the local day.
 */
#include "DayFixture.h"
#include "RecordMetaTypes.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "planner/DayProgress.h"
#include "planner/ItemTimeState.h"
#include "planner/TimelineWindow.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_dayprogress {

using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

// Leaving out notBeforeDay means the task is not postponed; when given, it is a day key such as
// 2026-03-03, not a moment.
OpenTask dueTask(const QString &id, std::optional<QDateTime> deadline, std::optional<QString> notBeforeDay = {})
{
    OpenTask task;
    task.id = id;
    task.title = id;
    task.estimate = 1800;
    task.deadline = deadline;
    task.notBeforeDay = notBeforeDay;
    return task;
}

// Keeps the order of the tasks, so a comparison with the result also checks their order.
QStringList ids(const QList<OpenTask> &tasks)
{
    QStringList result;
    for (const OpenTask &task : tasks)
        result.append(task.id);
    return result;
}

} // namespace

class TestDayProgress : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldGiveItemTimeStateAtMoment_data()
    {
        QTest::addColumn<ItemStatus>("status");
        QTest::addColumn<bool>("fixed");
        QTest::addColumn<Category>("category");
        QTest::addColumn<QString>("at");
        QTest::addColumn<ItemTimeState>("expected");
        // An open block from 09:00 to 10:00.
        QTest::newRow("before start") << ItemStatus::Open << false << Category::Focus << u"08:59"_s
                                      << ItemTimeState::Upcoming;
        // The start belongs to the block and the end does not, so 09:00 is Now and 10:00 is
        // already over.
        QTest::newRow("at start") << ItemStatus::Open << false << Category::Focus << u"09:00"_s << ItemTimeState::Now;
        QTest::newRow("last minute") << ItemStatus::Open << false << Category::Focus << u"09:59"_s
                                     << ItemTimeState::Now;
        QTest::newRow("at end") << ItemStatus::Open << false << Category::Focus << u"10:00"_s << ItemTimeState::Overdue;
        // Done wins over the clock, even an hour before the block starts.
        QTest::newRow("done before start")
            << ItemStatus::Done << false << Category::Focus << u"08:00"_s << ItemTimeState::Done;
        // Skipping matters only once the block has ended: until then it is Now like an open one,
        // afterwards it is Past and not Overdue.
        QTest::newRow("skipped running") << ItemStatus::Skipped << false << Category::Focus << u"09:30"_s
                                         << ItemTimeState::Now;
        QTest::newRow("skipped over") << ItemStatus::Skipped << false << Category::Focus << u"10:00"_s
                                      << ItemTimeState::Past;
        // Same category and status as the overdue row, so the fixed flag alone makes the
        // difference: an event that has ended is not work left undone.
        QTest::newRow("fixed event over")
            << ItemStatus::Open << true << Category::Focus << u"11:00"_s << ItemTimeState::Past;
        QTest::newRow("pause over") << ItemStatus::Open << false << Category::Pause << u"11:00"_s
                                    << ItemTimeState::Past;
    }
    void shouldGiveItemTimeStateAtMoment()
    {
        QFETCH(ItemStatus, status);
        QFETCH(bool, fixed);
        QFETCH(Category, category);
        QFETCH(QString, at);
        QFETCH(ItemTimeState, expected);
        const Day day;
        const PlanItem item = block(day, u"a"_s, u"09:00", 60, status, fixed, category);
        QCOMPARE(timeState(item, day.at(at)), expected);
    }

    void shouldListOverdueItemsByStart()
    {
        // Given a plan that lists a later missed block first, a done one, a pause and an event.
        const Day day;
        // At 11:00 the other four drop out for different reasons: one by its status, one by its
        // category, one because it is fixed, and the last because it starts only at 12:00.
        const QList<PlanItem> items {
            block(day, u"late"_s, u"10:00", 30),
            block(day, u"early"_s, u"08:00", 30),
            block(day, u"done"_s, u"08:30", 30, ItemStatus::Done),
            block(day, u"pause"_s, u"09:00", 15, ItemStatus::Open, false, Category::Pause),
            block(day, u"event"_s, u"09:15", 30, ItemStatus::Open, true),
            block(day, u"ahead"_s, u"12:00", 30),
        };
        // When asked at 11:00, then the two missed movable blocks come back in time order.
        const QList<PlanItem> overdue = DayProgress::overdueItems(items, day.at(u"11:00"));
        QCOMPARE(DayFixture::timeline(overdue, day.calendar()),
            (QStringList { u"08:00-08:30 early"_s, u"10:00-10:30 late"_s }));
    }

    // The tasks stay the same in all rows; only the blocks differ, and with them whether the task
    // "late" is still carried by the plan.
    void shouldListMissedDeadlinesThePlanNoLongerCarries_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QStringList>("missed");
        const Day day;
        // The chunk late#1 stands for the task late, so the part before the # has to be matched,
        // not the whole identifier.
        QTest::newRow("chunk still ahead")
            << QList<PlanItem> { block(day, u"late#1"_s, u"15:00", 30) } << QStringList();
        // Although the block has ended, the task is left out here because the overdue items
        // already show it.
        QTest::newRow("chunk overdue") << QList<PlanItem> { block(day, u"late"_s, u"09:00", 30) } << QStringList();
        // A finished block carries nothing further, yet the task is still among the open ones, so
        // its deadline has to come up again.
        QTest::newRow("chunk done") << QList<PlanItem> { block(day, u"late"_s, u"09:00", 30, ItemStatus::Done) }
                                    << QStringList { u"late"_s };
        QTest::newRow("no chunk") << QList<PlanItem>() << QStringList { u"late"_s };
        // The pause bears the identifier of the task on purpose: a match by identifier alone is
        // not enough.
        QTest::newRow("ended pause does not carry")
            << QList<PlanItem> { block(day, u"late"_s, u"09:00", 15, ItemStatus::Open, false, Category::Pause) }
            << QStringList { u"late"_s };
        // This one is still ahead at 11:00, so it is the fixed flag, not the time, that keeps it
        // from carrying the task.
        QTest::newRow("fixed event does not carry")
            << QList<PlanItem> { block(day, u"late"_s, u"15:00", 30, ItemStatus::Open, true) }
            << QStringList { u"late"_s };
    }
    void shouldListMissedDeadlinesThePlanNoLongerCarries()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QStringList, missed);
        // Given a task due yesterday evening, one due later today, one without a deadline and one
        // due yesterday but postponed to tomorrow.
        const Day day;
        // Five hours before the day's midnight, so 19:00 on the day before.
        const QDateTime yesterday = day.at(u"-05:00");
        const QList<OpenTask> tasks {
            dueTask(u"late"_s, yesterday),
            dueTask(u"today"_s, day.at(u"18:00")),
            dueTask(u"undated"_s, std::nullopt),
            dueTask(u"postponed"_s, yesterday, u"2026-03-03"_s),
        };
        // When asked at 11:00, then only the overdue task without an open block is listed.
        QCOMPARE(
            ids(DayProgress::missedDeadlines(tasks, items, day.at(u"11:00"), day.at(u"00:00"), day.key())), missed);
    }

    // The last two columns say how many hours the window can move back and forward. They are
    // counted from its unshifted place, so they do not depend on the shift asked for.
    void shouldPlaceTimelineWindowInsideWakingDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("wake");
        QTest::addColumn<QString>("sleep");
        QTest::addColumn<QString>("now");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<int>("earliest");
        QTest::addColumn<int>("latest");
        // The waking day is widened to whole hours, 07:00 to 24:00. The window is six hours long
        // and starts one hour before the current one, at 13:00. That leaves 7 - 13 = -6 hours back
        // and 24 - 19 = 5 forward.
        QTest::newRow("afternoon") << "Europe/Berlin"_ba << u"07:20"_s << u"23:10"_s << u"14:35"_s << 0 << u"13:00"_s
                                   << u"19:00"_s << -6 << 5;
        // Ten hours are asked for but only five are left, so the window stops at 13 + 5 = 18:00.
        QTest::newRow("shift clamped") << "Europe/Berlin"_ba << u"07:20"_s << u"23:10"_s << u"14:35"_s << 10
                                       << u"18:00"_s << u"24:00"_s << -6 << 5;
        // One hour before 06:00 would be 05:00, so the window is pushed to the start of the waking
        // day. From there it can only move forward, by 24 - 13 = 11 hours.
        QTest::newRow("before waking") << "Europe/Berlin"_ba << u"07:20"_s << u"23:10"_s << u"06:00"_s << 0
                                       << u"07:00"_s << u"13:00"_s << 0 << 11;
        // A bedtime earlier than the waking time belongs to the next day: 01:30 is rounded up to
        // 26:00. Starting at 22:00 would run until 28:00, so the window is pulled back to 20:00.
        QTest::newRow("bedtime after midnight") << "Europe/Berlin"_ba << u"08:00"_s << u"01:30"_s << u"23:10"_s << 0
                                                << u"20:00"_s << u"26:00"_s << -12 << 0;
        // A waking day shorter than six hours is shown whole, and there is nowhere to move.
        QTest::newRow("short day") << "Europe/Berlin"_ba << u"07:00"_s << u"09:00"_s << u"08:00"_s << 0 << u"07:00"_s
                                   << u"09:00"_s << 0 << 0;
        // This zone is 5:45 ahead of UTC, so rounding to whole hours in UTC would put the edges at
        // a quarter to or past. Moving back by two gives 13 - 2 = 11:00, with the same limits as
        // in the first row.
        QTest::newRow("quarter-hour zone") << "Asia/Kathmandu"_ba << u"07:20"_s << u"23:10"_s << u"14:35"_s << -2
                                           << u"11:00"_s << u"17:00"_s << -6 << 5;
    }
    void shouldPlaceTimelineWindowInsideWakingDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, wake);
        QFETCH(QString, sleep);
        QFETCH(QString, now);
        QFETCH(int, shift);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(int, earliest);
        QFETCH(int, latest);
        // The clocks do not change around this date in either zone, so counted hours and clock
        // hours agree, even past midnight.
        const Day day(QDate(2026, 3, 2), zone);
        const TimelineWindow window
            = TimelineWindow::make(day.at(now), day.at(wake), day.at(sleep), shift, day.calendar());
        QCOMPARE(window.start, day.at(start));
        QCOMPARE(window.end, day.at(end));
        QCOMPARE(window.earliestOffset, earliest);
        QCOMPARE(window.latestOffset, latest);
    }
};

} // namespace tst_dayprogress

QTEST_GUILESS_MAIN(tst_dayprogress::TestDayProgress)
#include "tst_dayprogress.moc"
