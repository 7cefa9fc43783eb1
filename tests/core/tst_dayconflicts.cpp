/*
 * Checks which pairs of plan items are reported as overlapping at a given moment, and that a set
 * of such pairs yields the identifiers involved. Plans are built on a fixture day from clock times
 * and lengths in minutes, and the resulting pairs are turned into sorted text before they are
 * compared.
 */
#include "DayFixture.h"
#include "model/PlanItem.h"
#include "planner/DayConflicts.h"

#include <QTest>

using namespace Qt::StringLiterals;
using Day = DayFixture::LocalDay;
using DayFixture::block;

namespace {

// A QSet has no fixed order, so the list is sorted to make it comparable. The order inside a pair
// is left as found, which lets a row check it.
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
    void shouldFindOverlapsThatStillMatter_data()
    {
        const Day day;
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QStringList>("conflicts");
        // An end is exclusive: a block ending at 10:00 does not clash with one starting then.
        QTest::newRow("touching") << QList<PlanItem> { block(day, u"a"_s, u"09:00", 60),
            block(day, u"b"_s, u"10:00", 60) }
                                  << u"08:00"_s << QStringList();
        // A runs to 10:00, B from 09:30 to 09:45 and C from 09:50. Comparing only neighbours would
        // miss A/C, as B lies between them.
        QTest::newRow("one long, two short") << QList<PlanItem> { block(day, u"A"_s, u"09:00", 60),
            block(day, u"B"_s, u"09:30", 15), block(day, u"C"_s, u"09:50", 70) }
                                             << u"08:00"_s << QStringList { u"A/B"_s, u"A/C"_s };
        // At 10:00 the first block has just ended, so the overlap no longer matters even though b
        // runs until 10:30.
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
        // Two separate items may share an identifier and still form a pair.
        QTest::newRow("same identifier twice")
            << QList<PlanItem> { block(day, u"x"_s, u"09:00", 60), block(day, u"x"_s, u"09:30", 60) } << u"08:00"_s
            << QStringList { u"x/x"_s };
        // The order in a pair follows the identifiers, not the start times: b starts first, yet a
        // is named first.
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
        QCOMPARE(pairs(DayConflicts::detect(items, day.at(now))), conflicts);
    }

    void shouldNameEveryItemOfConflicts()
    {
        const QSet<Conflict> conflicts { { u"a"_s, u"b"_s }, { u"a"_s, u"c"_s } };
        // The item "a" is in both pairs but appears once in the result.
        QCOMPARE(DayConflicts::itemIDs(conflicts), (QSet<QString> { u"a"_s, u"b"_s, u"c"_s }));
    }
};

QTEST_GUILESS_MAIN(TestDayConflicts)
#include "tst_dayconflicts.moc"
