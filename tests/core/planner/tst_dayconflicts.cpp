/*
 * Fixes which plan items count as overlapping at a given moment, and what a replan report says
 * about the plans before and after it. DayConflicts::detect is checked against written pairs
 * first, and its result then serves as the yardstick for the sibling functions that give
 * identifiers, a count or a filtered set. Most report tests write both plans by hand, so they
 * depend on ReplanReport::make and not on the planner. The last test takes both plans from real
 * planner passes to show that the two fit together.
 */
#include "PlannerFixture.h"
#include "model/DayPlan.h"
#include "model/PlanItem.h"
#include "planner/DayConflicts.h"
#include "planner/ReplanReport.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_dayconflicts {

using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

// The identifier doubles as the title and the estimate is the same throughout, so these tasks
// differ by identifier alone.
OpenTask waiting(const QString &id)
{
    OpenTask task;
    task.id = id;
    task.title = id;
    task.estimate = 1800;
    return task;
}

// A QSet has no dependable order, so the texts are sorted before comparing. The order inside a
// pair is left as it came, which lets a row below check it.
QStringList pairs(const QSet<Conflict> &conflicts)
{
    QStringList result;
    for (const Conflict &conflict : conflicts)
        result.append(conflict.first + u'/' + conflict.second);
    result.sort();
    return result;
}

} // namespace

class TestDayConflicts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Expected pairs have to be listed in sorted order, as they are compared with the sorted
    // output of pairs().
    void shouldFindOverlapsThatStillMatter_data()
    {
        const Day day;
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("conflicts");
        // The end is exclusive: a ends at 10:00, just as b begins.
        QTest::newRow("touching") << QList<PlanItem> { block(day, u"a"_s, u"09:00", 60),
            block(day, u"b"_s, u"10:00", 60) }
                                  << u"08:00"_s << QStringList();
        // A runs until 10:00, B from 09:30 to 09:45 and C from 09:50. B and C do not meet, so
        // checking only neighbours in time would miss A/C.
        QTest::newRow("one long, two short") << QList<PlanItem> { block(day, u"A"_s, u"09:00", 60),
            block(day, u"B"_s, u"09:30", 15), block(day, u"C"_s, u"09:50", 70) }
                                             << u"08:00"_s << QStringList { u"A/B"_s, u"A/C"_s };
        // The two shared the time from 09:30 to 10:00, but at 10:00 a has ended, so nothing is
        // left to resolve even though b runs on until 10:30.
        QTest::newRow("earlier one over")
            << QList<PlanItem> { block(day, u"a"_s, u"09:00", 60), block(day, u"b"_s, u"09:30", 60) } << u"10:00"_s
            << QStringList();
        QTest::newRow("done does not count")
            << QList<PlanItem> { block(day, u"a"_s, u"09:00", 60, ItemStatus::Done), block(day, u"b"_s, u"09:30", 60) }
            << u"08:00"_s << QStringList();
        QTest::newRow("zero length does not count")
            << QList<PlanItem> { block(day, u"a"_s, u"09:00", 60), block(day, u"b"_s, u"09:30", 0) } << u"08:00"_s
            << QStringList();
        QTest::newRow("fixed events count") << QList<PlanItem> {
            block(day, u"e"_s, u"09:00", 60, ItemStatus::Open, true), block(day, u"t"_s, u"09:30", 60)
        } << u"08:00"_s << QStringList { u"e/t"_s };
        // Items are told apart as entries, not by identifier, so two blocks of the same name still
        // conflict. The set of affected identifiers then holds just x.
        QTest::newRow("same identifier twice")
            << QList<PlanItem> { block(day, u"x"_s, u"09:00", 60), block(day, u"x"_s, u"09:30", 60) } << u"08:00"_s
            << QStringList { u"x/x"_s };
        // e2 runs until 10:30 and so meets t at 10:15, while e1 has ended at 10:00. This is the
        // row where the filtered set differs from the full one.
        QTest::newRow("fixed events among themselves")
            << QList<PlanItem> { block(day, u"e1"_s, u"09:00", 60, ItemStatus::Open, true),
                   block(day, u"e2"_s, u"09:30", 60, ItemStatus::Open, true), block(day, u"t"_s, u"10:15", 30) }
            << u"08:00"_s << QStringList { u"e1/e2"_s, u"e2/t"_s };
        // b starts first, yet a is named first: the order in a pair follows the identifiers, not
        // the time.
        QTest::newRow("smaller identifier first")
            << QList<PlanItem> { block(day, u"b"_s, u"09:00", 60), block(day, u"a"_s, u"09:30", 60) } << u"08:00"_s
            << QStringList { u"a/b"_s };
    }
    void shouldFindOverlapsThatStillMatter()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QString, now);
        QFETCH(QStringList, conflicts);
        const Day day;
        const QSet<Conflict> all = DayConflicts::detect(items, day.at(now));
        QCOMPARE(pairs(all), conflicts);
        // The answers that list no pairs agree with the pairs.
        QCOMPARE(DayConflicts::conflictingIDs(items, day.at(now)), DayConflicts::itemIDs(all));
        // The size is that of a set, so a pair found twice would have to count once.
        QCOMPARE(DayConflicts::count(items, day.at(now)), all.size());
        QSet<QString> fixed;
        for (const PlanItem &item : std::as_const(items)) {
            if (item.isFixed)
                fixed.insert(item.id);
        }
        // Derives the expected filtered set from the full one: a pair stays if at least one side
        // can be moved. From e1/e2 and e2/t only e2/t remains.
        QSet<Conflict> withMovable;
        for (const Conflict &conflict : all) {
            if (!fixed.contains(conflict.first) || !fixed.contains(conflict.second))
                withMovable.insert(conflict);
        }
        QCOMPARE(pairs(DayConflicts::detectWithMovable(items, day.at(now))), pairs(withMovable));
    }

    void shouldNameEveryItemOfConflicts()
    {
        const QSet<Conflict> conflicts { { u"a"_s, u"b"_s }, { u"a"_s, u"c"_s } };
        // The extra parentheses keep the commas in the braces from being read as further macro
        // arguments.
        QCOMPARE(DayConflicts::itemIDs(conflicts), (QSet<QString> { u"a"_s, u"b"_s, u"c"_s }));
    }

    void shouldReportResolvedOverlapsOfMovableItems()
    {
        // Given a chunk at 09:30 that a meeting now covers, and the replan that moved it to 10:15.
        const Day day;
        // Neither plan overlaps within itself. The overlap shows only when the old slot of t1,
        // 09:30 to 10:15, is held against the meeting e1 of the later plan.
        const DayPlan before { day.key(), { block(day, u"t1"_s, u"09:30", 45), block(day, u"t2#1"_s, u"11:00", 30) },
            { waiting(u"old"_s) }, {}, {}, {} };
        const DayPlan after { day.key(),
            { block(day, u"e1"_s, u"09:30", 45, ItemStatus::Open, true), block(day, u"t1"_s, u"10:15", 45),
                block(day, u"t2#1"_s, u"11:00", 30) },
            { waiting(u"old"_s), waiting(u"new"_s) }, {}, {}, {} };
        // When reported with t2 among the tidied tasks.
        const auto report
            = ReplanReport::make(before, after, day.at(u"09:00"), false, { u"t2"_s, u"gone"_s, u"old"_s });
        // Then one overlap is resolved, by the task's block; both deferrals count (the old one was
        // tidied), and t2 has a block.
        QVERIFY(report);
        QCOMPARE(report->resolved, 1);
        QCOMPARE(report->resolvedIDs, QSet<QString> { u"t1"_s });
        QCOMPARE(report->deferred, 2);
        // The block t2#1 counts for the task t2. The tidied task "gone" has neither a block nor a
        // deferral in the later plan and adds to no count.
        QCOMPARE(report->placed, 1);
        QVERIFY(!report->reordered);
    }

    void shouldReportNothingWithoutNews_data()
    {
        QTest::addColumn<bool>("sameDay");
        QTest::addColumn<bool>("reordered");
        QTest::addColumn<bool>("reported");
        QTest::newRow("nothing resolved") << true << false << false;
        QTest::newRow("reorder asked for") << true << true << true;
        // Plans of different days are not compared, even when a reorder was asked for.
        QTest::newRow("another day") << false << true << false;
    }
    void shouldReportNothingWithoutNews()
    {
        QFETCH(bool, sameDay);
        QFETCH(bool, reordered);
        QFETCH(bool, reported);
        // Given a replan that only deferred a task, without removing any overlap.
        const Day day;
        const DayPlan before { sameDay ? day.key() : u"2026-03-01"_s, { block(day, u"t1"_s, u"09:00", 30) }, {}, {}, {},
            {} };
        const DayPlan after { day.key(), { block(day, u"t1"_s, u"09:00", 30) }, { waiting(u"t2"_s) }, {}, {}, {} };
        const auto report = ReplanReport::make(before, after, day.at(u"08:00"), reordered, {});
        QCOMPARE(report.has_value(), reported);
        // The single 1 is the deferral of t2 and the final flag repeats the reorder request. A
        // deferral appears in a report but is not enough to cause one, as the first row shows.
        if (report)
            QCOMPARE(*report, (ReplanReport { 0, 1, 0, {}, true }));
    }

    void shouldNotCountTaskDeferredBeforeUnlessTidied()
    {
        const Day day;
        const DayPlan before { day.key(), {}, { waiting(u"t1"_s) }, {}, {}, {} };
        const DayPlan after { day.key(), {}, { waiting(u"t1"_s) }, {}, {}, {} };
        // Nothing is resolved here, so the reorder flag has to be true; otherwise there would be
        // no report to read the count from.
        QCOMPARE(ReplanReport::make(before, after, day.at(u"08:00"), true, {})->deferred, 0);
        QCOMPARE(ReplanReport::make(before, after, day.at(u"08:00"), true, { u"t1"_s })->deferred, 1);
    }

    void shouldReportMoveOffNewMeetingFromPlannerPass()
    {
        // Given a planned chunk at 09:30 and a customer meeting that arrives at that time.
        PlannerFixture::Day day;
        day.event(u"e0"_s, u"Frühbesprechung"_s, u"08:00", 90);
        day.task(u"t1"_s, u"Bericht"_s, 45);
        // Has to be taken before the meeting is added, since plan() works on the input as it
        // stands. The early event ends at 09:30, so the 45 minute chunk lands exactly where the
        // meeting arrives.
        const DayPlan before = day.plan();
        day.input.previous = before;
        day.event(u"e1"_s, u"Kunde"_s, u"09:30", 45);
        // When replanned, then the report names the chunk that made way.
        const auto report = ReplanReport::make(before, day.plan(), day.input.now, false, {});
        QVERIFY(report);
        QCOMPARE(report->resolvedIDs, QSet<QString> { u"t1"_s });
    }
};

} // namespace tst_dayconflicts

QTEST_GUILESS_MAIN(tst_dayconflicts::TestDayConflicts)
#include "tst_dayconflicts.moc"
