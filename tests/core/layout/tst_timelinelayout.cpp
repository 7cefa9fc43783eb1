/*
 * Checks a vertical timeline: how a window of time is cut into marks with heights, how times map
 * to y, and how overlapping items are spread over columns. Rows are written as compact text, and
 * small parsers turn them into entries, times and expected columns on one fixed UTC day. Results
 * travel the other way through clocks(), so marks can be compared as text. Every test builds its
 * own layout or calls the static columns(), so rows do not depend on each other.
 */
#include "layout/TimelineLayout.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_timelinelayout {

namespace {

using Columns = QMap<QString, TimelineLayout::Column>;

// Times of one fixed day, written "HH:mm" or "HH:mm:ss".
QDateTime at(const QString &clock)
{
    // The text length picks the format: "09:30" has five characters, "09:02:30" has eight. A text
    // that fits neither becomes midnight, because QDateTime replaces an invalid time.
    const QTime time = QTime::fromString(clock, clock.size() > 5 ? u"HH:mm:ss"_s : u"HH:mm"_s);
    return QDateTime(QDate(2024, 3, 4), time, QTimeZone::utc());
}

// "A 09:00-10:00, B 09:30+0": an id, a start, then an end time or "+" and seconds of duration.
QList<TimelineLayout::Entry> items(const QString &spec)
{
    QList<TimelineLayout::Entry> result;
    for (const QString &part : spec.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(u' ');
        const QString range = words.at(1);
        TimelineLayout::Entry entry { words.at(0), {}, 0 };
        // The plus sign has to be looked for before the dash. "09:00+-600" contains both, and
        // splitting it at the dash would lose the negative duration that the row is meant to test.
        if (const qsizetype plus = range.indexOf(u'+'); plus >= 0) {
            entry.start = at(range.left(plus));
            entry.duration = range.mid(plus + 1).toDouble();
        } else {
            const QStringList ends = range.split(u'-');
            entry.start = at(ends.at(0));
            // An end before the start gives a negative duration here, not an error, since secsTo()
            // is signed.
            entry.duration = double(entry.start.secsTo(at(ends.at(1))));
        }
        result.append(entry);
    }
    return result;
}

// "A 0/2, B 1/2": index and count per id.
Columns columns(const QString &spec)
{
    Columns result;
    for (const QString &part : spec.split(u',', Qt::SkipEmptyParts)) {
        const QStringList words = part.trimmed().split(u' ');
        const QStringList column = words.at(1).split(u'/');
        // Inserting the same id twice keeps the last entry, so an expected text should name an id
        // once.
        result.insert(words.at(0), { column.at(0).toInt(), column.at(1).toInt() });
    }
    return result;
}

// Seconds are written only when they are not zero, so expected marks must follow the same rule:
// "09:00", but "09:02:30".
QStringList clocks(const QList<QDateTime> &times)
{
    QStringList result;
    for (const QDateTime &t : times)
        result.append(t.toString(t.time().second() ? u"HH:mm:ss"_s : u"HH:mm"_s));
    return result;
}

} // namespace

class TimelineLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldCutTheWindowIntoMarksWithHeights_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<double>("minSpan");
        QTest::addColumn<QStringList>("marks");
        QTest::addColumn<QList<double>>("ys");

        QTest::newRow("no items, four hours")
            << ""
            << "08:00"
            << "12:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00", "10:00", "11:00", "12:00" }
            << QList<double> { 0, 60, 120, 180, 240 };
        // The window never shrinks to nothing or runs backwards: an end at or before the start is
        // replaced by start plus one hour.
        QTest::newRow("end before start becomes one hour")
            << ""
            << "08:00"
            << "07:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00" } << QList<double> { 0, 60 };
        QTest::newRow("end equal to start becomes one hour")
            << ""
            << "08:00"
            << "08:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00" } << QList<double> { 0, 60 };
        // The window end is a mark even off the hour. The last half hour adds 30 points, from 120
        // to 150.
        QTest::newRow("half hour at the end is the last mark")
            << ""
            << "08:00"
            << "10:30" << 60.0 << 0.0 << QStringList { "08:00", "09:00", "10:00", "10:30" }
            << QList<double> { 0, 60, 120, 150 };
        // Marks step by an hour from 08:15, not from the full hour. The remaining 45 minutes to
        // 10:00 give 60 + 45 = 105.
        QTest::newRow("hours count from the window start")
            << ""
            << "08:15"
            << "10:00" << 60.0 << 0.0 << QStringList { "08:15", "09:15", "10:00" } << QList<double> { 0, 60, 105 };
        // An item sets a mark at its start and its end. With no duration both would fall together,
        // so the end moves to 09:01, one point further down.
        QTest::newRow("zero duration lasts one minute")
            << "Z 09:00+0"
            << "08:00"
            << "10:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00", "09:01", "10:00" }
            << QList<double> { 0, 60, 61, 120 };
        QTest::newRow("negative duration lasts one minute")
            << "Z 09:00+-600"
            << "08:00"
            << "10:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00", "09:01", "10:00" }
            << QList<double> { 0, 60, 61, 120 };
        // Five minutes would be 5 points high and are raised to 24, so 09:05 lies at 60 + 24 = 84.
        // The 55 minutes after it keep their normal height, which puts the end at 139 instead of
        // 120.
        QTest::newRow("short item stretched to the minimum span")
            << "A 09:00-09:05"
            << "08:00"
            << "10:00" << 60.0 << 24.0 << QStringList { "08:00", "09:00", "09:05", "10:00" }
            << QList<double> { 0, 60, 84, 139 };
        // A leaves a mark only at its end, because its start lies before the window. B ends
        // exactly at the window start and adds no mark.
        QTest::newRow("item clipped at the window start")
            << "A 07:00-08:30, B 06:00-07:00"
            << "08:00"
            << "10:00" << 60.0 << 0.0 << QStringList { "08:00", "08:30", "09:00", "10:00" }
            << QList<double> { 0, 30, 60, 120 };
        QTest::newRow("item clipped at the window end")
            << "A 09:30-11:00"
            << "08:00"
            << "10:00" << 60.0 << 0.0 << QStringList { "08:00", "09:00", "09:30", "10:00" }
            << QList<double> { 0, 60, 90, 120 };
        // The first item's stretch (two gaps of 2.5 each, sum 5, times 4.8) already makes the
        // second item, which shares the second gap, tall enough: it stays as it is.
        QTest::newRow("shared gap stretched once")
            << "A 09:00-09:05, B 09:02:30-09:30"
            << "09:00"
            << "10:00" << 60.0 << 24.0 << QStringList { "09:00", "09:02:30", "09:05", "09:30", "10:00" }
            << QList<double> { 0, 12, 24, 49, 79 };
        // Heights of 0 cannot be scaled up to 24 by any factor, so the marks are still cut but all
        // stay at 0.
        QTest::newRow("no height, no stretching")
            << "A 09:00-09:05"
            << "08:00"
            << "10:00" << 0.0 << 24.0 << QStringList { "08:00", "09:00", "09:05", "10:00" }
            << QList<double> { 0, 0, 0, 0 };
    }

    void shouldCutTheWindowIntoMarksWithHeights()
    {
        QFETCH(QString, items);
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(double, hourHeight);
        QFETCH(double, minSpan);
        QFETCH(QStringList, marks);
        QFETCH(QList<double>, ys);

        // The namespace is spelled out because QFETCH declares a local variable named items, which
        // hides the function.
        const TimelineLayout layout(tst_timelinelayout::items(items), at(start), at(end), hourHeight, minSpan);

        QCOMPARE(clocks(layout.times()), marks);
        QCOMPARE(layout.ys().size(), ys.size());
        // The tolerance is absolute because QCOMPARE on doubles is relative to the values and
        // would accept nothing but an exact 0 where 0 is expected.
        for (qsizetype i = 0; i < ys.size(); ++i)
            QVERIFY2(qAbs(layout.ys()[i] - ys[i]) < 1e-9, qPrintable(u"ys[%1] = %2"_s.arg(i).arg(layout.ys()[i])));
        QCOMPARE(layout.contentHeight(), ys.last());
    }

    void shouldMapTimesToY_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<double>("minSpan");
        QTest::addColumn<QString>("time");
        QTest::addColumn<double>("y");

        // All in the window 08:00 to 10:00 with 60 points per hour.
        QTest::newRow("inside an empty hour") << "" << 0.0 << "09:30" << 90.0;
        QTest::newRow("at the window start") << "" << 0.0 << "08:00" << 0.0;
        // Times outside the window are not clamped but continue at the plain hour height: half an
        // hour before the start is -30, half an hour after the end is 120 + 30.
        QTest::newRow("before the window start") << "" << 0.0 << "07:30" << -30.0;
        QTest::newRow("after the window end") << "" << 0.0 << "10:30" << 150.0;
        // Inside a stretched item the position is interpolated between its marks: half of five
        // minutes is half of 24 points, so 60 + 12.
        QTest::newRow("inside a stretched item") << "A 09:00-09:05" << 24.0 << "09:02:30" << 72.0;
        QTest::newRow("at the end of a stretched item") << "A 09:00-09:05" << 24.0 << "09:05" << 84.0;
        QTest::newRow("window end after a stretch") << "A 09:00-09:05" << 24.0 << "10:00" << 139.0;
        // Past the end the stretch is kept as an offset but not continued: 139 plus 30 points for
        // the half hour.
        QTest::newRow("after the end after a stretch") << "A 09:00-09:05" << 24.0 << "10:30" << 169.0;
    }

    void shouldMapTimesToY()
    {
        QFETCH(QString, items);
        QFETCH(double, minSpan);
        QFETCH(QString, time);
        QFETCH(double, y);

        const TimelineLayout layout(tst_timelinelayout::items(items), at(u"08:00"_s), at(u"10:00"_s), 60, minSpan);

        QCOMPARE(layout.y(at(time)), y);
    }

    void shouldListHoursFromTheWindowStart_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QStringList>("hours");

        QTest::newRow("whole hours") << "08:00"
                                     << "10:00" << QStringList { "08:00", "09:00", "10:00" };
        // Unlike the marks of times(), the hours leave out a window end that is not a whole number
        // of hours after the start.
        QTest::newRow("half hour left over") << "08:00"
                                             << "10:30" << QStringList { "08:00", "09:00", "10:00" };
        QTest::newRow("from a quarter past") << "08:15"
                                             << "10:00" << QStringList { "08:15", "09:15" };
        // Ten minutes are widened to the one-hour minimum, so 09:00 is listed although the given
        // end is 08:10.
        QTest::newRow("too short a window") << "08:00"
                                            << "08:10" << QStringList { "08:00", "09:00" };
    }

    void shouldListHoursFromTheWindowStart()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(QStringList, hours);

        const TimelineLayout layout({}, at(start), at(end), 60, 0);

        QCOMPARE(clocks(layout.hours()), hours);
    }

    void shouldSpreadOverlappingItemsOverColumns_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QString>("columns");

        QTest::newRow("no items") << ""
                                  << "";
        QTest::newRow("touching items are separate clusters") << "A 09:00-10:00, B 10:00-11:00"
                                                              << "A 0/1, B 0/1";
        // C overlaps only B, yet all three form one cluster and share its count of 2. A ends when
        // C starts, so column 0 is free again.
        QTest::newRow("a chain of three reuses the first column") << "A 09:00-10:00, B 09:30-10:30, C 10:00-11:00"
                                                                  << "A 0/2, B 1/2, C 0/2";
        QTest::newRow("same times ordered by id") << "Y 09:00-10:00, X 09:00-10:00"
                                                  << "X 0/2, Y 1/2";
        QTest::newRow("given order does not matter") << "C 10:00-11:00, A 09:00-10:00, B 09:30-10:30"
                                                     << "A 0/2, B 1/2, C 0/2";
        // A and B start together and B comes first because it ends earlier; the id decides only
        // when both times are equal. C finds both columns taken and opens the third. D reuses
        // column 0, free since 10:00, and still counts three columns because A holds the cluster
        // together.
        QTest::newRow("three at once") << "A 09:00-12:00, B 09:00-10:00, C 09:30-10:30, D 11:00-11:30"
                                       << "A 1/3, B 0/3, C 2/3, D 0/3";
        QTest::newRow("outside the window has no column") << "A 07:00-08:30, B 06:00-07:00, C 12:00-13:00"
                                                          << "A 0/1";
        // The two overlap only before 08:00. Clipping comes first, so B disappears and A keeps the
        // full width.
        QTest::newRow("clipped items overlap only inside the window") << "A 07:00-08:30, B 07:30-08:00"
                                                                      << "A 0/1";
    }

    void shouldSpreadOverlappingItemsOverColumns()
    {
        QFETCH(QString, items);
        QFETCH(QString, columns);

        // Each visible item lasts at least half an hour, 30 points here, so the minimum of 24 does
        // not stretch any of them.
        const TimelineLayout layout(tst_timelinelayout::items(items), at(u"08:00"_s), at(u"12:00"_s), 60, 24);

        // Whole maps are compared, so an item outside the window must be missing from the result,
        // not present with some default column.
        QCOMPARE(layout.columns(), tst_timelinelayout::columns(columns));
    }

    void shouldGiveColumnsForAMinimumVisibleDuration_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<qint64>("minDuration");
        QTest::addColumn<QString>("columns");

        // The minimum is in seconds. A is treated as lasting until 09:30, so B at 09:10 falls
        // inside it. The qint64 cast is needed because QTest checks a value's type against its
        // column.
        QTest::newRow("short items overlap in their extents")
            << "A 09:00-09:05, B 09:10-09:15" << qint64(1800) << "A 0/2, B 1/2";
        QTest::newRow("without a minimum they do not") << "A 09:00-09:05, B 09:10-09:15" << qint64(0) << "A 0/1, B 0/1";
        QTest::newRow("long items keep their own end")
            << "A 09:00-11:00, B 10:30-10:35" << qint64(1800) << "A 0/2, B 1/2";
        // A is clipped to 08:00 first and then extended to 08:30, which reaches B at 08:20.
        // Counted from 07:00, the half hour would already be over and A would end at 08:05.
        QTest::newRow("extent counts from the window start")
            << "A 07:00-08:05, B 08:20-08:25" << qint64(1800) << "A 0/2, B 1/2";
    }

    void shouldGiveColumnsForAMinimumVisibleDuration()
    {
        QFETCH(QString, items);
        QFETCH(qint64, minDuration);
        QFETCH(QString, columns);

        const auto result
            = TimelineLayout::columns(tst_timelinelayout::items(items), at(u"08:00"_s), at(u"12:00"_s), minDuration);

        QCOMPARE(result, tst_timelinelayout::columns(columns));
    }
};

} // namespace tst_timelinelayout

QTEST_GUILESS_MAIN(tst_timelinelayout::TimelineLayoutTest)
#include "tst_timelinelayout.moc"
