/*
 * Checks how the date components of a due date become a deadline in a given calendar's zone. Table
 * rows cover missing parts, overflow, clock changes and the last year allowed, and a local time
 * string states the expected moment. Two further tests cover absent components and components that
 * carry a zone of their own.
 */
#include "LocalTime.h"
#include "sources/CalendarMapping.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_calendarmapping {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

// A part left out stays unset, which is different from zero: no hour means the end of the day, no
// minute means the full hour.
DateComponents components(int year, int month, int day, std::optional<int> hour = {}, std::optional<int> minute = {})
{
    DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    c.minute = minute;
    return c;
}

} // namespace

class TestCalendarMapping : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldTurnDueDateIntoDeadline_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<DateComponents>("due");
        QTest::addColumn<QString>("expected"); // local time in the zone; empty: no deadline

        QTest::newRow("day only is due at 23:59")
            << "Europe/Berlin"_ba << components(2026, 3, 12) << u"2026-03-12 23:59"_s;
        QTest::newRow("time of day is kept")
            << "Europe/Berlin"_ba << components(2026, 3, 12, 9, 30) << u"2026-03-12 09:30"_s;
        QTest::newRow("missing minute is zero")
            << "Europe/Berlin"_ba << components(2026, 3, 12, 9) << u"2026-03-12 09:00"_s;
        QTest::newRow("month thirteen rolls into January")
            << "Europe/Berlin"_ba << components(2025, 13, 2) << u"2026-01-02 23:59"_s;
        // Berlin clocks jump from 02:00 to 03:00 that night. The result is the first moment after
        // the gap, not 03:30.
        QTest::newRow("time in the spring gap moves past it")
            << "Europe/Berlin"_ba << components(2026, 3, 29, 2, 30) << u"2026-03-29 03:00"_s;
        QTest::newRow("kathmandu offset") << "Asia/Kathmandu"_ba << components(2026, 6, 1) << u"2026-06-01 23:59"_s;
        QTest::newRow("santiago day without midnight")
            << "America/Santiago"_ba << components(2026, 9, 6) << u"2026-09-06 23:59"_s;
        QTest::newRow("no day named") << "Europe/Berlin"_ba << DateComponents {} << QString();
        QTest::newRow("last day the state can hold")
            << "Europe/Berlin"_ba << components(9999, 12, 31) << u"9999-12-31 23:59"_s;
        QTest::newRow("a day beyond the year 9999 counts as none")
            << "Europe/Berlin"_ba << components(10000, 3, 1, 12) << QString();
    }
    void shouldTurnDueDateIntoDeadline()
    {
        QFETCH(QByteArray, zone);
        QFETCH(DateComponents, due);
        QFETCH(QString, expected);
        const Calendar calendar = calendarIn(zone);

        const std::optional<QDateTime> deadline = CalendarMapping::deadline(due, calendar);

        // An empty string marks a row without a deadline, so it must not reach the conversion to a
        // time below.
        if (expected.isEmpty())
            QVERIFY(!deadline);
        else
            QCOMPARE(deadline, std::optional<QDateTime>(at(calendar, expected)));
    }

    void shouldGiveNoDeadlineWithoutComponents()
    {
        QVERIFY(!CalendarMapping::deadline(std::nullopt, calendarIn("Europe/Berlin")));
    }

    void shouldReadComponentsInTheirOwnZone()
    {
        DateComponents due = components(2026, 3, 12, 9, 30);
        due.second = 15;
        // The zone named here wins over the calendar's. New York is four hours behind UTC on that
        // day, so 09:30:15 becomes 13:30:15, with the seconds kept.
        due.timeZone = QTimeZone("America/New_York");

        QCOMPARE(CalendarMapping::deadline(due, calendarIn("Europe/Berlin")),
            std::optional<QDateTime>(LocalTime::utc(u"2026-03-12T13:30:15Z"_s)));
    }
};

} // namespace tst_calendarmapping

QTEST_GUILESS_MAIN(tst_calendarmapping::TestCalendarMapping)
#include "tst_calendarmapping.moc"
