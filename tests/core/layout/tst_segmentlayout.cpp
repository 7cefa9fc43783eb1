/*
 * Checks how a bar of a given length is divided among timed items and how times and distances map
 * onto it. Rows describe items as short text, which items() turns into entries on one fixed UTC
 * day. A new layout with a gap of 3 is built for each row, so no state passes between tests. The
 * two mapping tests use the same pair of items on a bar of 303.
 */
#include "layout/SegmentLayout.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_segmentlayout {

namespace {

QDateTime at(const QString &clock)
{
    // A clock text that does not match "HH:mm" gives an invalid time, which QDateTime replaces
    // with midnight, so a typo in a row shifts an item instead of stopping the test.
    return QDateTime(QDate(2024, 3, 4), QTime::fromString(clock, u"HH:mm"_s), QTimeZone::utc());
}

// "A 09:00 30, B 10:00 90": an id, a start and a duration in minutes.
QList<SegmentLayout::Entry> items(const QString &spec)
{
    QList<SegmentLayout::Entry> result;
    // Skipping empty parts makes "" an empty list. Without it, the single empty part would have no
    // second word and words.at(1) would be out of range.
    for (const QString &part : spec.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(u' ');
        result.append({ words.at(0), at(words.at(1)), words.at(2).toDouble() * 60 });
    }
    return result;
}

} // namespace

class SegmentLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldShareTheLengthByDuration_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<double>("length");
        QTest::addColumn<QList<double>>("offsets");
        QTest::addColumn<QList<double>>("lengths");

        QTest::newRow("no items") << "" << 300.0 << QList<double> {} << QList<double> {};
        QTest::newRow("one item fills the bar")
            << "A 09:00 45" << 300.0 << QList<double> { 0 } << QList<double> { 300 };
        // The gap comes off first: 303 - 3 leaves 300, shared 30 to 90 as 75 and 225. The second
        // offset is 75 + 3 = 78.
        QTest::newRow("thirty and ninety minutes")
            << "A 09:00 30, B 10:00 90" << 303.0 << QList<double> { 0, 78 } << QList<double> { 75, 225 };
        // Five minutes weigh as ten, so the 130 left after the gap is split 10 to 120.
        QTest::newRow("short items count as ten minutes")
            << "A 09:00 5, B 10:00 120" << 133.0 << QList<double> { 0, 13 } << QList<double> { 10, 120 };
        // Two gaps need 6 but the bar has 4. Lengths stop at 0 instead of going negative, while
        // offsets still advance by the gap.
        QTest::newRow("gaps longer than the bar")
            << "A 09:00 30, B 10:00 30, C 11:00 30" << 4.0 << QList<double> { 0, 3, 6 } << QList<double> { 0, 0, 0 };
    }

    void shouldShareTheLengthByDuration()
    {
        QFETCH(QString, items);
        QFETCH(double, length);
        QFETCH(QList<double>, offsets);
        QFETCH(QList<double>, lengths);

        const SegmentLayout layout(tst_segmentlayout::items(items), length, 3);

        // QCOMPARE leaves the function on failure, so the loop never indexes past a shorter
        // result.
        QCOMPARE(layout.segments().size(), offsets.size());
        for (qsizetype i = 0; i < offsets.size(); ++i) {
            QCOMPARE(layout.segments()[i].offset, offsets[i]);
            QCOMPARE(layout.segments()[i].length, lengths[i]);
        }
        QCOMPARE(layout.total(), length);
    }

    void shouldMapTimeAlongTheBar_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("position");

        // A 09:00-09:30 gets 0-75, B 10:00-11:30 gets 78-303.
        QTest::newRow("before the first item") << "08:00" << 0.0;
        QTest::newRow("at the first start") << "09:00" << 0.0;
        QTest::newRow("inside the first item") << "09:12" << 30.0;
        // Time also runs through the gap: 09:45 is halfway from 09:30 to 10:00, so 75 + 1.5.
        QTest::newRow("between two items") << "09:45" << 76.5;
        QTest::newRow("inside the second item") << "10:45" << 78.0 + 112.5;
        QTest::newRow("at the last end") << "11:30" << 303.0;
        QTest::newRow("after the last end") << "18:00" << 303.0;
    }

    void shouldMapTimeAlongTheBar()
    {
        QFETCH(QString, time);
        QFETCH(double, position);

        const SegmentLayout layout(items(u"A 09:00 30, B 10:00 90"_s), 303, 3);

        QCOMPARE(layout.position(at(time)), position);
    }

    void shouldPlaceNothingWithoutItems()
    {
        const SegmentLayout layout({}, 300, 3);

        QCOMPARE(layout.position(at(u"10:00"_s)), 0.0);
        QCOMPARE(layout.segmentAt(10), -1);
    }

    void shouldFindTheSegmentUnderADistance_data()
    {
        QTest::addColumn<double>("distance");
        QTest::addColumn<int>("index");

        QTest::newRow("start of the first") << 0.0 << 0;
        QTest::newRow("end of the first, included") << 75.0 << 0;
        QTest::newRow("in the gap") << 76.0 << -1;
        QTest::newRow("start of the second") << 78.0 << 1;
        QTest::newRow("past the end") << 304.0 << -1;
    }

    void shouldFindTheSegmentUnderADistance()
    {
        QFETCH(double, distance);
        QFETCH(int, index);

        const SegmentLayout layout(items(u"A 09:00 30, B 10:00 90"_s), 303, 3);

        QCOMPARE(layout.segmentAt(distance), index);
    }
};

} // namespace tst_segmentlayout

QTEST_GUILESS_MAIN(tst_segmentlayout::SegmentLayoutTest)
#include "tst_segmentlayout.moc"
