/*
 * Checks how an instant or a date becomes a year-month-day key, and how such a key is read back,
 * shifted by days and measured against another in a time zone's calendar. Slots ending in _data
 * fill a table, and Qt Test runs the slot of the same name once per row, which fetches the columns
 * by name. Instants are written as UTC text and parsed by utc(), while calendarIn() supplies the
 * zone that decides which day they belong to. Many rows sit on clock changes, year ends or loose
 * spellings.
 */
#include "model/DayKey.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_daykey {

namespace {

// A mistyped fixture stops the whole run through qFatal, so an invalid QDateTime never reaches a
// comparison. The result is an instant in UTC, whatever offset the text carried.
QDateTime utc(const QString &iso)
{
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid())
        qFatal("bad fixture: %s", qPrintable(iso));
    return parsed.toTimeZone(QTimeZone::utc());
}

// The zone must be an id known to the system's time zone database, because QTimeZone turns an
// unknown id into an invalid zone without raising an error.
Calendar calendarIn(const QByteArray &zone)
{
    return Calendar(QTimeZone(zone));
}

const auto berlin = "Europe/Berlin"_ba;

} // namespace

class TestDayKey : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldNameLocalDayOfInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("key");
        // Berlin is one hour ahead of UTC in winter, so 22:59:59Z is 23:59:59 local time, and the
        // next row's 23:00:00Z is already midnight of 1 January.
        QTest::newRow("last second of year") << berlin << u"2025-12-31T22:59:59Z"_s << u"2025-12-31"_s;
        QTest::newRow("one second later") << berlin << u"2025-12-31T23:00:00Z"_s << u"2026-01-01"_s;
        // Santiago is three hours behind UTC in December, so this instant is 20:00 on the 31st
        // there, while the same instant is a new year in Berlin.
        QTest::newRow("same instant elsewhere")
            << "America/Santiago"_ba << u"2025-12-31T23:00:00Z"_s << u"2025-12-31"_s;
        // Kathmandu is 5:45 ahead, so 18:15Z is exactly midnight of the 5th. An offset cut to 5:30
        // would give 23:45 on the 4th.
        QTest::newRow("quarter-hour zone") << "Asia/Kathmandu"_ba << u"2025-01-04T18:15:00Z"_s << u"2025-01-05"_s;
        QTest::newRow("year below 1000 padded") << "UTC"_ba << u"0987-06-01T12:00:00Z"_s << u"0987-06-01"_s;
    }
    void shouldNameLocalDayOfInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(QString, key);

        QCOMPARE(DayKey::string(utc(instant), calendarIn(zone)), key);
    }

    void shouldNameDate_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("key");
        QTest::newRow("ordinary") << QDate(2026, 3, 2) << u"2026-03-02"_s;
        QTest::newRow("first year") << QDate(1, 1, 1) << u"0001-01-01"_s;
        QTest::newRow("last four-digit day") << QDate(9999, 12, 31) << u"9999-12-31"_s;
        // Four digits are a minimum width, so a longer year is written in full and not cut.
        QTest::newRow("five-digit year") << QDate(12345, 10, 9) << u"12345-10-09"_s;
        // The minus sign counts towards the width of four, which leaves three places for the
        // digits: -5 becomes -005.
        QTest::newRow("before year one") << QDate(-5, 2, 3) << u"-005-02-03"_s;
        // An invalid QDate reports 0 for year, month and day, and the key shows these zeros
        // instead of an empty text.
        QTest::newRow("invalid") << QDate() << u"0000-00-00"_s;
    }
    void shouldNameDate()
    {
        QFETCH(QDate, date);
        QFETCH(QString, key);

        QCOMPARE(DayKey::string(date), key);
    }

    void shouldReadKeyAsStartOfDay_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("start"); // empty: no day key
        QTest::newRow("canonical") << berlin << u"2025-03-01"_s << u"2025-02-28T23:00:00Z"_s;
        QTest::newRow("single digits") << berlin << u"2025-3-1"_s << u"2025-02-28T23:00:00Z"_s;
        // Empty pieces between separators do not count, so this and the next row still hold
        // exactly three numbers.
        QTest::newRow("doubled separator") << berlin << u"2025--03-01"_s << u"2025-02-28T23:00:00Z"_s;
        QTest::newRow("leading separator") << berlin << u"-2025-03-01"_s << u"2025-02-28T23:00:00Z"_s;
        QTest::newRow("word piece skipped") << berlin << u"x-2025-03-01"_s << u"2025-02-28T23:00:00Z"_s;
        QTest::newRow("leading plus") << berlin << u"+2025-+03-01"_s << u"2025-02-28T23:00:00Z"_s;
        // Month 13 of 2025 rolls over to 1 January 2026, whose Berlin midnight is 23:00Z on the
        // day before.
        QTest::newRow("month 13 normalised") << berlin << u"2025-13-01"_s << u"2025-12-31T23:00:00Z"_s;
        QTest::newRow("day 32 normalised") << berlin << u"2025-01-32"_s << u"2025-01-31T23:00:00Z"_s;
        // Clocks in Santiago jumped from 00:00 to 01:00 on this date, so the day starts at 01:00
        // local time, which is 04:00Z at the new offset of minus three hours.
        QTest::newRow("midnight in gap") << "America/Santiago"_ba << u"2023-09-03"_s << u"2023-09-03T04:00:00Z"_s;
        QTest::newRow("four numbers") << berlin << u"2025-03-01-07"_s << QString();
        QTest::newRow("two numbers") << berlin << u"2025-03"_s << QString();
        QTest::newRow("empty") << berlin << QString() << QString();
        // The piece with the blank is not a number and drops out, which leaves two numbers where
        // three are needed. The next two rows fail in the same way.
        QTest::newRow("blank inside piece skipped") << berlin << u"2025-03- 1"_s << QString();
        QTest::newRow("plus alone skipped") << berlin << u"2025-03-+"_s << QString();
        QTest::newRow("non-ascii digits skipped") << berlin << u"2025-03-\u0661"_s << QString();
        // This value fits a 64-bit integer, so it counts as a number and takes the year's place,
        // where it is out of range.
        QTest::newRow("number too big for a year") << berlin << u"99999999999-01-01"_s << QString();
        // Twenty nines do not fit 64 bits, so the piece is skipped like a word and the three
        // numbers after it form the date. Compare the row above, where the large number is kept
        // and spoils the key.
        QTest::newRow("number too big for any integer")
            << berlin << u"99999999999999999999-2025-03-01"_s << u"2025-02-28T23:00:00Z"_s;
        // QDate has no year zero; year -1 is followed by year 1.
        QTest::newRow("year zero") << berlin << u"0000-01-01"_s << QString();
    }
    void shouldReadKeyAsStartOfDay()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, key);
        QFETCH(QString, start);

        const auto result = DayKey::date(key, calendarIn(zone));

        if (start.isEmpty()) {
            QVERIFY(!result.has_value());
        } else {
            QVERIFY(result.has_value());
            // QDateTime equality compares instants, so the result may be expressed in the
            // calendar's zone while the fixture is in UTC.
            QCOMPARE(*result, utc(start));
        }
    }

    void shouldAddCalendarDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected"); // empty: nothing
        QTest::newRow("back over month end") << berlin << u"2025-03-01"_s << -1 << u"2025-02-28"_s;
        QTest::newRow("leap day") << berlin << u"2024-02-28"_s << 1 << u"2024-02-29"_s;
        QTest::newRow("canonical form comes back") << berlin << u"2025-3-1"_s << 0 << u"2025-03-01"_s;
        QTest::newRow("across spring change") << berlin << u"2025-03-29"_s << 2 << u"2025-03-31"_s;
        // Midnight of 3 September does not exist in Santiago, yet the day after the 2nd must still
        // be named the 3rd.
        QTest::newRow("onto santiago gap day") << "America/Santiago"_ba << u"2023-09-02"_s << 1 << u"2023-09-03"_s;
        QTest::newRow("from santiago gap day") << "America/Santiago"_ba << u"2023-09-03"_s << -1 << u"2023-09-02"_s;
        // 2026 has 365 days, so 366 days after 31 December 2025 is 1 January 2027.
        QTest::newRow("over the year") << "Australia/Lord_Howe"_ba << u"2025-12-31"_s << 366 << u"2027-01-01"_s;
        QTest::newRow("not a key") << berlin << u"March"_s << 1 << QString();
        // The largest int is roughly 5.9 million years of days; the answer must be nothing, not a
        // wrapped or oversized key.
        QTest::newRow("out of range") << berlin << u"2025-01-01"_s << std::numeric_limits<int>::max() << QString();
    }
    void shouldAddCalendarDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, key);
        QFETCH(int, days);
        QFETCH(QString, expected);

        const auto result = DayKey::adding(days, key, calendarIn(zone));

        // The empty cell stands for an absent result, so it is compared with nullopt. An optional
        // holding an empty string would fail here.
        if (expected.isEmpty())
            QCOMPARE(result, std::nullopt);
        else
            QCOMPARE(result, std::optional(expected));
    }

    void shouldCountWholeDaysBetweenKeys_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<std::optional<int>>("days");
        // The clock change on 30 March makes this span 719 hours, and dividing by 24 with
        // truncation would give 29.
        QTest::newRow("month") << berlin << u"2025-03-01"_s << u"2025-03-31"_s << std::optional(30);
        QTest::newRow("swapped") << berlin << u"2025-03-31"_s << u"2025-03-01"_s << std::optional(-30);
        QTest::newRow("same day") << berlin << u"2025-03-01"_s << u"2025-3-1"_s << std::optional(0);
        // Only 47 hours pass between the two midnights, 49 in the next row and 47.5 in the Lord
        // Howe row. The count must be 2 in each case, so it has to follow calendar days, not
        // elapsed time.
        QTest::newRow("over 23-hour day") << berlin << u"2025-03-29"_s << u"2025-03-31"_s << std::optional(2);
        QTest::newRow("over 25-hour day") << berlin << u"2025-10-25"_s << u"2025-10-27"_s << std::optional(2);
        QTest::newRow("over santiago gap")
            << "America/Santiago"_ba << u"2023-09-02"_s << u"2023-09-04"_s << std::optional(2);
        QTest::newRow("lord howe half-hour")
            << "Australia/Lord_Howe"_ba << u"2025-10-04"_s << u"2025-10-06"_s << std::optional(2);
        QTest::newRow("bad first") << berlin << u"March"_s << u"2025-03-01"_s << std::optional<int>();
        QTest::newRow("bad second") << berlin << u"2025-03-01"_s << QString() << std::optional<int>();
    }
    void shouldCountWholeDaysBetweenKeys()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(std::optional<int>, days);

        QCOMPARE(DayKey::days(from, to, calendarIn(zone)), days);
    }

    // Text order matches day order only because adding() returns padded keys: the unpadded
    // 2025-9-30 would sort after 2025-10-01. The three keys are 2025-09-30, 2025-10-01 and
    // 2026-01-08, so they cross a month and a year.
    void shouldSortKeysAsTheirDays()
    {
        const Calendar calendar = calendarIn(berlin);
        const QStringList keys { *DayKey::adding(0, u"2025-9-30", calendar), *DayKey::adding(1, u"2025-9-30", calendar),
            *DayKey::adding(100, u"2025-9-30", calendar) };

        QVERIFY(keys[0] < keys[1]);
        QVERIFY(keys[1] < keys[2]);
    }
};

} // namespace tst_daykey

// Runs on QCoreApplication, so no display is needed. The moc include below has to stay, since a
// Q_OBJECT class defined in a .cpp file gets its meta-object code from there.
QTEST_GUILESS_MAIN(tst_daykey::TestDayKey)
#include "tst_daykey.moc"
