/*
 * Checks Calendar, which converts between UTC instants and the days and minutes of a time zone,
 * and ZoneOffsets, which answers a zone's offsets and transitions. The Calendar tests feed ISO
 * texts through small parsing helpers and concentrate on days that are shorter or longer than 24
 * hours, on midnights that do not exist and on unusual offsets. The last test takes QTimeZone
 * itself as the reference and compares the two at many moments. Expected values depend on the time
 * zone data available to Qt.
 */
#include "support/Calendar.h"
#include "support/ZoneOffsets.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_calendar {

namespace {

// Fixtures end in Z on purpose: ISO text without a zone would be read in the local time of the
// machine running the test.
QDateTime utc(const QString &iso)
{
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODate);
    if (!parsed.isValid())
        qFatal("bad fixture: %s", qPrintable(iso));
    return parsed.toTimeZone(QTimeZone::utc());
}

// Does no checking of its own: unreadable text gives an invalid QDate.
QDate day(const QString &iso)
{
    return QDate::fromString(iso, Qt::ISODate);
}

// Stops the run when the zone is unknown, since a calendar built on an invalid zone would only
// produce confusing mismatches later.
Calendar calendarIn(const QByteArray &zone)
{
    const QTimeZone tz(zone);
    if (!tz.isValid())
        qFatal("unknown zone %s", zone.constData());
    return Calendar(tz);
}

} // namespace

// The zones are picked for their rules: Berlin shifts by an hour at night, Santiago's changes
// touch midnight, Lord Howe shifts by half an hour, and Kathmandu is 5:45 ahead of UTC.
class TestCalendar : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldResolveLocalMinuteToInstant_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("minute");
        QTest::addColumn<QString>("expected");
        QTest::newRow("berlin summer") << "Europe/Berlin"_ba << u"2025-06-15"_s << 9 * 60 << u"2025-06-15T07:00:00Z"_s;
        QTest::newRow("berlin winter") << "Europe/Berlin"_ba << u"2025-01-15"_s << 9 * 60 << u"2025-01-15T08:00:00Z"_s;
        // 02:30 is skipped, so it resolves to 03:00 summer time, 01:00 UTC. The next two rows,
        // 02:00 and 03:00, must give that same instant: the whole gap collapses into its end.
        QTest::newRow("berlin gap goes to end of gap")
            << "Europe/Berlin"_ba << u"2025-03-30"_s << 2 * 60 + 30 << u"2025-03-30T01:00:00Z"_s;
        QTest::newRow("berlin start of gap")
            << "Europe/Berlin"_ba << u"2025-03-30"_s << 2 * 60 << u"2025-03-30T01:00:00Z"_s;
        QTest::newRow("berlin after gap")
            << "Europe/Berlin"_ba << u"2025-03-30"_s << 3 * 60 << u"2025-03-30T01:00:00Z"_s;
        // 02:30 occurs at 00:30 UTC and again at 01:30 UTC, and the earlier one is taken.
        QTest::newRow("berlin repeated takes first")
            << "Europe/Berlin"_ba << u"2025-10-26"_s << 2 * 60 + 30 << u"2025-10-26T00:30:00Z"_s;
        QTest::newRow("berlin after repeat")
            << "Europe/Berlin"_ba << u"2025-10-26"_s << 3 * 60 << u"2025-10-26T02:00:00Z"_s;
        // 1500 minutes are one day and 60 minutes, so the result is 01:00 on 16 June, local time.
        QTest::newRow("minutes beyond the day")
            << "Europe/Berlin"_ba << u"2025-06-15"_s << 1440 + 60 << u"2025-06-15T23:00:00Z"_s;
        QTest::newRow("negative minutes") << "Europe/Berlin"_ba << u"2025-06-16"_s << -60 << u"2025-06-15T21:00:00Z"_s;
        // Needs division that rounds down: -1500 is -2 days plus 1380 minutes, thus 23:00 on 14
        // June. Rounding towards zero would leave a negative minute.
        QTest::newRow("negative beyond a day")
            << "Europe/Berlin"_ba << u"2025-06-16"_s << -1500 << u"2025-06-14T21:00:00Z"_s;
        // Clocks go from 24:00 straight to 01:00, so the day has no minute 0 and starts at 01:00,
        // which is 04:00 UTC.
        QTest::newRow("santiago midnight in gap")
            << "America/Santiago"_ba << u"2023-09-03"_s << 0 << u"2023-09-03T04:00:00Z"_s;
        QTest::newRow("santiago inside midnight gap")
            << "America/Santiago"_ba << u"2023-09-03"_s << 30 << u"2023-09-03T04:00:00Z"_s;
        // The hour from 23:00 to 24:00 runs twice on this day. The first 23:30 still has the
        // offset -3, giving 02:30 UTC.
        QTest::newRow("santiago repeated evening")
            << "America/Santiago"_ba << u"2023-04-01"_s << 23 * 60 + 30 << u"2023-04-02T02:30:00Z"_s;
        QTest::newRow("kathmandu quarter offset")
            << "Asia/Kathmandu"_ba << u"2025-01-01"_s << 0 << u"2024-12-31T18:15:00Z"_s;
        // The gap is only 30 minutes, from 02:00 to 02:30, so code that assumes a shift of one
        // hour fails here.
        QTest::newRow("lord howe half-hour gap")
            << "Australia/Lord_Howe"_ba << u"2025-10-05"_s << 2 * 60 + 15 << u"2025-10-04T15:30:00Z"_s;
        QTest::newRow("lord howe half-hour repeat")
            << "Australia/Lord_Howe"_ba << u"2025-04-06"_s << 60 + 45 << u"2025-04-05T14:45:00Z"_s;
        QTest::newRow("utc") << "UTC"_ba << u"2025-06-15"_s << 90 << u"2025-06-15T01:30:00Z"_s;
    }
    void shouldResolveLocalMinuteToInstant()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        QFETCH(int, minute);
        QFETCH(QString, expected);

        // The qualified name is required: QFETCH has declared a local variable called day, which
        // hides the helper function.
        const QDateTime result = calendarIn(zone).instant(tst_calendar::day(day), minute);

        QCOMPARE(result, utc(expected));
        // Equality of QDateTime values compares instants and ignores how they are expressed, so a
        // separate check is needed that the result is in UTC.
        QCOMPARE(result.offsetFromUtc(), 0);
    }

    void shouldSplitInstantIntoLocalDayMinuteAndWeekday_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<QString>("day");
        QTest::addColumn<int>("minute");
        QTest::addColumn<int>("weekday");
        // Weekdays count from Sunday as 1, so Wednesday is 4; Qt's own dayOfWeek starts with
        // Monday. The 59 seconds are cut off, not rounded up into the next day.
        QTest::newRow("berlin last minute of year")
            << "Europe/Berlin"_ba << u"2025-12-31T22:59:59Z"_s << u"2025-12-31"_s << 1439 << 4;
        QTest::newRow("berlin new year") << "Europe/Berlin"_ba << u"2025-12-31T23:00:00Z"_s << u"2026-01-01"_s << 0
                                         << 5;
        QTest::newRow("same instant in utc") << "UTC"_ba << u"2025-12-31T23:00:00Z"_s << u"2025-12-31"_s << 1380 << 4;
        QTest::newRow("kathmandu before midnight")
            << "Asia/Kathmandu"_ba << u"2025-01-04T18:14:59Z"_s << u"2025-01-04"_s << 1439 << 7;
        QTest::newRow("kathmandu midnight")
            << "Asia/Kathmandu"_ba << u"2025-01-04T18:15:00Z"_s << u"2025-01-05"_s << 0 << 1;
        // Minute 150 is the clock reading. Since midnight 210 minutes have passed, because the
        // hour from 02:00 was repeated.
        QTest::newRow("berlin second 02:30")
            << "Europe/Berlin"_ba << u"2025-10-26T01:30:00Z"_s << u"2025-10-26"_s << 150 << 1;
        QTest::newRow("lord howe summer")
            << "Australia/Lord_Howe"_ba << u"2025-01-01T13:00:00Z"_s << u"2025-01-02"_s << 0 << 5;
        // The instant is negative when counted from 1970, so days and minutes must round down to
        // give minute 1439 of the day before.
        QTest::newRow("before 1970") << "UTC"_ba << u"1969-12-31T23:59:00Z"_s << u"1969-12-31"_s << 1439 << 4;
    }
    void shouldSplitInstantIntoLocalDayMinuteAndWeekday()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(QString, day);
        QFETCH(int, minute);
        QFETCH(int, weekday);

        const Calendar calendar = calendarIn(zone);

        QCOMPARE(calendar.date(utc(instant)), tst_calendar::day(day));
        QCOMPARE(calendar.minuteOfDay(utc(instant)), minute);
        QCOMPARE(calendar.weekday(utc(instant)), weekday);
        QCOMPARE(calendar.weekday(tst_calendar::day(day)), weekday);
    }

    void shouldStartDayAtFirstExistingMoment_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("start");
        // Length of the local day, from its first moment to the first moment of the next day.
        QTest::addColumn<int>("hours");
        QTest::newRow("berlin ordinary day")
            << "Europe/Berlin"_ba << u"2025-06-15"_s << u"2025-06-14T22:00:00Z"_s << 24;
        QTest::newRow("berlin short day") << "Europe/Berlin"_ba << u"2025-03-30"_s << u"2025-03-29T23:00:00Z"_s << 23;
        QTest::newRow("berlin long day") << "Europe/Berlin"_ba << u"2025-10-26"_s << u"2025-10-25T22:00:00Z"_s << 25;
        // Begins at 01:00 local time and therefore lasts 23 hours.
        QTest::newRow("santiago midnight gap")
            << "America/Santiago"_ba << u"2023-09-03"_s << u"2023-09-03T04:00:00Z"_s << 23;
        QTest::newRow("santiago day after repeat")
            << "America/Santiago"_ba << u"2023-04-02"_s << u"2023-04-02T04:00:00Z"_s << 24;
        // The repeated hour belongs to the end of this day: 25 hours after 03:00 UTC is 04:00 UTC,
        // exactly the start in the row above.
        QTest::newRow("santiago day ending in repeat")
            << "America/Santiago"_ba << u"2023-04-01"_s << u"2023-04-01T03:00:00Z"_s << 25;
        QTest::newRow("kathmandu") << "Asia/Kathmandu"_ba << u"2025-01-05"_s << u"2025-01-04T18:15:00Z"_s << 24;
    }
    void shouldStartDayAtFirstExistingMoment()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, day);
        QFETCH(QString, start);
        QFETCH(int, hours);

        const Calendar calendar = calendarIn(zone);
        const QDate date = tst_calendar::day(day);

        QCOMPARE(calendar.startOfDay(date), utc(start));
        // The last second of the day must still lead back to its start, and the next line requires
        // the following day to begin one second later. Together they rule out holes and overlaps
        // between days.
        QCOMPARE(calendar.startOfDay(utc(start).addSecs(hours * 3600 - 1)), utc(start));
        QCOMPARE(calendar.startOfDay(date.addDays(1)), utc(start).addSecs(hours * 3600));
        QCOMPARE(calendar.date(utc(start)), date);
    }

    void shouldNormaliseYearMonthDay_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << 2025 << 3 << 1 << u"2025-03-01"_s;
        QTest::newRow("month 13") << 2025 << 13 << 1 << u"2026-01-01"_s;
        QTest::newRow("month 0") << 2025 << 0 << 1 << u"2024-12-01"_s;
        // Month 1 minus 14 months: twelve lead to January 2024 and two more to November 2023.
        QTest::newRow("month -13") << 2025 << -13 << 1 << u"2023-11-01"_s;
        QTest::newRow("day 32 of january") << 2025 << 1 << 32 << u"2025-02-01"_s;
        QTest::newRow("day 0") << 2025 << 3 << 0 << u"2025-02-28"_s;
        QTest::newRow("day 30 of leap february") << 2024 << 2 << 30 << u"2024-03-01"_s;
        // Day 400 is 399 days after 1 January: 365 reach 1 January 2026 and the other 34 reach 4
        // February.
        QTest::newRow("day 400") << 2025 << 1 << 400 << u"2026-02-04"_s;
        QTest::newRow("year 987") << 987 << 6 << 1 << u"0987-06-01"_s;
        // QDate knows no year 0, so there is no result instead of a neighbouring year.
        QTest::newRow("year 0") << 0 << 1 << 1 << QString();
        // The extreme values must end in an empty result, which means that the arithmetic on
        // months and days may not overflow an int on the way.
        QTest::newRow("huge year") << std::numeric_limits<int>::max() << 12 << 31 << QString();
        QTest::newRow("huge month") << 2025 << std::numeric_limits<int>::max() << 1 << QString();
        QTest::newRow("huge negative day") << 2025 << 1 << std::numeric_limits<int>::min() << QString();
    }
    void shouldNormaliseYearMonthDay()
    {
        QFETCH(int, year);
        QFETCH(int, month);
        QFETCH(int, day);
        QFETCH(QString, expected);

        const Calendar calendar = calendarIn("Europe/Berlin");
        const auto start = calendar.startOfDay(year, month, day);

        if (expected.isEmpty()) {
            QVERIFY(!start.has_value());
        } else {
            QVERIFY(start.has_value());
            // Relies on the overload taking a QDate, which has its own test above.
            QCOMPARE(*start, calendar.startOfDay(tst_calendar::day(expected)));
        }
    }

    void shouldAddDaysKeepingLocalClockTime_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("instant");
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("expected");
        // 12:00 stays 12:00 on the local clock although only 23 hours pass. Adding 86400 seconds
        // would give 13:00.
        QTest::newRow("across spring change")
            << "Europe/Berlin"_ba << u"2025-03-29T11:00:00Z"_s << 1 << u"2025-03-30T10:00:00Z"_s;
        QTest::newRow("across autumn change backwards")
            << "Europe/Berlin"_ba << u"2025-10-27T11:00:00Z"_s << -2 << u"2025-10-25T10:00:00Z"_s;
        // 02:30 on the next day is skipped, so the result moves to the end of the gap, as it does
        // when a local minute is resolved.
        QTest::newRow("into gap") << "Europe/Berlin"_ba << u"2025-03-29T01:30:00Z"_s << 1 << u"2025-03-30T01:00:00Z"_s;
        QTest::newRow("into repeat takes first")
            << "Europe/Berlin"_ba << u"2025-10-25T00:30:00Z"_s << 1 << u"2025-10-26T00:30:00Z"_s;
        // The local time is 00:00:07; going through whole minutes alone would lose the seven
        // seconds.
        QTest::newRow("keeps seconds") << "Asia/Kathmandu"_ba << u"2025-01-04T18:15:07Z"_s << 30
                                       << u"2025-02-03T18:15:07Z"_s;
        // The instant is the very moment at which the offset changes, and adding nothing must
        // return it unchanged.
        QTest::newRow("zero days") << "Australia/Lord_Howe"_ba << u"2025-10-04T15:30:00Z"_s << 0
                                   << u"2025-10-04T15:30:00Z"_s;
    }
    void shouldAddDaysKeepingLocalClockTime()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, instant);
        QFETCH(int, days);
        QFETCH(QString, expected);

        QCOMPARE(calendarIn(zone).addDays(utc(instant), days), utc(expected));
    }

    void shouldCountWholeLocalDays_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("days");
        // Local dates are counted, not spans of 24 hours: one minute from 23:59 to 00:00 makes 1,
        // while 23:59 hours within one day make 0 in the next row.
        QTest::newRow("one minute apart across midnight")
            << "Europe/Berlin"_ba << u"2025-06-15T21:59:00Z"_s << u"2025-06-15T22:00:00Z"_s << 1;
        QTest::newRow("same local day") << "Europe/Berlin"_ba << u"2025-06-14T22:00:00Z"_s << u"2025-06-15T21:59:00Z"_s
                                        << 0;
        QTest::newRow("backwards") << "Europe/Berlin"_ba << u"2025-03-31T10:00:00Z"_s << u"2025-03-28T10:00:00Z"_s
                                   << -3;
        // One minute leads from 23:59 to 01:00 on the next date, because midnight is skipped.
        QTest::newRow("across santiago midnight gap")
            << "America/Santiago"_ba << u"2023-09-03T03:59:00Z"_s << u"2023-09-03T04:00:00Z"_s << 1;
        QTest::newRow("kathmandu local days")
            << "Asia/Kathmandu"_ba << u"2025-01-04T18:00:00Z"_s << u"2025-01-04T18:30:00Z"_s << 1;
    }
    void shouldCountWholeLocalDays()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, days);

        const Calendar calendar = calendarIn(zone);

        QCOMPARE(calendar.daysBetween(utc(from), utc(to)), days);
        // The overload for dates has to agree with the one for instants, including the sign.
        QCOMPARE(calendar.daysBetween(calendar.date(utc(from)), calendar.date(utc(to))), days);
    }

    void shouldUseFixedOffsetOfZoneWithoutTransitions()
    {
        // 5 * 3600 + 30 * 60 = 19800 seconds. A zone made from a plain offset has no transitions
        // to look up, so the offset itself must be used.
        const Calendar calendar { QTimeZone(5 * 3600 + 30 * 60) };

        QCOMPARE(calendar.instant(day(u"2025-03-30"_s), 0), utc(u"2025-03-29T18:30:00Z"_s));
        QCOMPARE(calendar.date(utc(u"2025-03-29T18:30:00Z"_s)), day(u"2025-03-30"_s));
    }

    void shouldAnswerOffsetsAsTheZoneDoes_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::newRow("UTC") << "Etc/UTC"_ba;
        QTest::newRow("Berlin") << "Europe/Berlin"_ba;
        QTest::newRow("New York") << "America/New_York"_ba;
        QTest::newRow("half-hour daylight saving") << "Australia/Lord_Howe"_ba;
        QTest::newRow("quarter-hour offset") << "Asia/Kathmandu"_ba;
        // Apia went from one side of the date line to the other, a jump of 24 hours in a single
        // transition.
        QTest::newRow("a skipped day") << "Pacific/Apia"_ba;
        QTest::newRow("daylight saving paused for Ramadan") << "Africa/Casablanca"_ba;
        QTest::newRow("daylight saving abolished") << "America/Sao_Paulo"_ba;
    }

    // The table must give the zone's own answers around every transition it holds, between them,
    // and outside the years it covers.
    void shouldAnswerOffsetsAsTheZoneDoes()
    {
        QFETCH(QByteArray, zone);
        const QTimeZone tz(zone);
        QVERIFY(tz.isValid());
        const ZoneOffsets offsets(tz);
        const auto utcAt = [](qint64 ms) { return QDateTime::fromMSecsSinceEpoch(ms, QTimeZone::utc()); };
        // Builds the reference for transitionBetween. nextTransition looks strictly after the
        // given moment, and a transition at the upper limit is refused, so both ends of the window
        // are exclusive.
        const auto expectedNext = [&](qint64 after, qint64 before) -> std::optional<qint64> {
            const QTimeZone::OffsetData next = tz.nextTransition(utcAt(after));
            if (!next.atUtc.isValid() || next.atUtc.toMSecsSinceEpoch() >= before)
                return std::nullopt;
            return next.atUtc.toMSecsSinceEpoch();
        };
        // A failing macro in here returns from the lambda by default, not from the test, so the
        // loops go on to the remaining moments.
        const auto check = [&](qint64 ms) {
            const QByteArray where = utcAt(ms).toString(Qt::ISODateWithMs).toLatin1();
            QCOMPARE_EQ(offsets.offsetAt(ms), tz.offsetFromUtc(utcAt(ms)));
            const qint64 window = 2 * 24 * 3600 * 1000LL;
            // The optional values are compared by hand, and the failure names the moment in UTC so
            // that the place can be found.
            if (offsets.transitionBetween(ms, ms + window) != expectedNext(ms, ms + window))
                QFAIL(where.constData());
        };
        const QDateTime from = utc(u"1970-01-02T00:00:00Z"_s);
        const QDateTime to = utc(u"2099-12-20T00:00:00Z"_s);
        for (const QTimeZone::OffsetData &transition : tz.transitions(from, to)) {
            const qint64 at = transition.atUtc.toMSecsSinceEpoch();
            // One millisecond before the change the old offset holds and the transition lies
            // ahead. At the change the new offset holds and the transition must no longer be
            // reported.
            for (const qint64 ms : { at - 1, at, at + 1 })
                check(ms);
        }
        const qint64 hour = 3600 * 1000LL;
        // Steps of 13 hours visit a different hour of the day each time and pass through all 24 in
        // 13 days, so the samples do not cling to one time of day.
        for (qint64 ms = utc(u"2024-01-01T00:00:00Z"_s).toMSecsSinceEpoch();
             ms < utc(u"2028-01-01T00:00:00Z"_s).toMSecsSinceEpoch(); ms += 13 * hour)
            check(ms);
        // Two of these moments lie one hour before a new year, so their window of two days reaches
        // across the turn of 1970 and of 2100.
        for (const QString &outside : { u"1950-06-01T12:00:00Z"_s, u"1969-12-31T23:00:00Z"_s, u"2099-12-31T23:00:00Z"_s,
                 u"2150-07-01T00:00:00Z"_s })
            check(utc(outside).toMSecsSinceEpoch());
    }
};

} // namespace tst_calendar

// Creates a QCoreApplication but no GUI, so the tests run without a display.
QTEST_GUILESS_MAIN(tst_calendar::TestCalendar)
#include "tst_calendar.moc"
