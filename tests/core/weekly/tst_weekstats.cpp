/*
 * Checks the summary of one week: its Monday to Sunday range, the sums per day and week, missed
 * sport, tasks that keep being postponed, and the tips drawn from them. The helpers describe days
 * as offsets from a fixed Monday and tasks by how often they were postponed, and a short wrapper
 * passes them on with a fixed Thursday as today. Many cases start from a calm week that triggers
 * no conditional tip and then change one value, so that a new tip can be traced to that change.
 */
#include "LocalTime.h"
#include "weekly/WeekStats.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_weekstats {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

const Calendar berlin = calendarIn("Europe/Berlin");
// Being in the middle of the week matters: Monday to Wednesday are past and can be missed, while
// Friday to Sunday are still ahead.
const QDateTime thursday = at(berlin, u"2026-03-05 15:00"_s); // week of Monday 2 March 2026

QString dayOfWeek(int offset) // 0 = Monday 2 March 2026
{
    return QDate(2026, 3, 2).addDays(offset).toString(Qt::ISODate);
}

// Family minutes of 0 leave the category out of the record. The day is given as an offset from
// Monday, so 6 is Sunday.
DayRecord record(int offset, int screen = 0, int family = 0, const QStringList &routines = {}, bool sick = false)
{
    DayRecord r;
    r.day = dayOfWeek(offset);
    r.screenMinutes = screen;
    if (family)
        r.minutesByCategory.insert(u"family"_s, family);
    r.doneRoutineIDs = routines;
    r.sick = sick;
    return r;
}

// The key comes from the record itself, so two records for one offset would leave just the later
// one.
QMap<QString, DayRecord> historyOf(const QList<DayRecord> &records)
{
    QMap<QString, DayRecord> history;
    for (const DayRecord &r : records)
        history.insert(r.day, r);
    return history;
}

// Six reading days and four hours of family time: the two tips that otherwise always come are off.
QList<DayRecord> calmWeek()
{
    QList<DayRecord> records;
    // Sunday gets no record. The six days add up to 6 x 40 = 240 family minutes and 6 x 60 = 360
    // screen minutes, which leaves room for the cases to raise or lower single days.
    for (int offset = 0; offset < 6; ++offset)
        records.append(record(offset, 60, 40, { u"reading"_s }));
    return records;
}

// The title repeats the id, and the duration is stored in seconds: 45 minutes become 2700.0.
// Without weekdays the set stays empty, which the missed sport cases rely on.
Routine routine(const QString &id, int minutes, const QSet<int> &weekdays = {})
{
    Routine r;
    r.id = id;
    r.title = id;
    r.duration = minutes * 60.0;
    r.weekdays = weekdays;
    return r;
}

OpenTask stuck(const QString &id, const QString &title, int count)
{
    OpenTask t;
    t.id = id;
    t.title = title;
    t.postponeCount = count;
    return t;
}

// Fixes today and the calendar. A test that needs another day has to call WeekStats::compute
// itself, as the one about New Year does.
WeekStats compute(const QList<DayRecord> &records, const QList<Routine> &routines = {},
    const QList<OpenTask> &tasks = {}, const DaySettings &settings = DaySettings())
{
    return WeekStats::compute(thursday, historyOf(records), routines, tasks, settings, berlin);
}

} // namespace

// The tests share nothing but constants, and each builds its own history, so they can run alone or
// in any order.
class TestWeekStats : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRunMondayToSunday_data()
    {
        QTest::addColumn<QByteArray>("zone");
        QTest::addColumn<QString>("moment");
        QTest::addColumn<QString>("monday");
        QTest::addColumn<QString>("sunday");
        QTest::newRow("a Sunday belongs to the week before it")
            << "Europe/Berlin"_ba << u"2026-03-08 23:30"_s << u"2026-03-02"_s << u"2026-03-08"_s;
        QTest::newRow("a week across the new year")
            << "Europe/Berlin"_ba << u"2026-01-01 10:00"_s << u"2025-12-29"_s << u"2026-01-04"_s;
        // At 00:10 local time it is still 29 February in UTC. The range has to count that leap day
        // to end on 5 March.
        QTest::newRow("a week across a leap day")
            << "Asia/Kathmandu"_ba << u"2028-03-01 00:10"_s << u"2028-02-28"_s << u"2028-03-05"_s;
        // 06:00 on this Monday is 19:00 on Sunday in UTC, as the island is 11 hours ahead in
        // March. Taking the UTC day would return the week before.
        QTest::newRow("local day, not UTC")
            << "Australia/Lord_Howe"_ba << u"2026-03-09 06:00"_s << u"2026-03-09"_s << u"2026-03-15"_s;
    }
    void shouldRunMondayToSunday()
    {
        QFETCH(QByteArray, zone);
        QFETCH(QString, moment);
        QFETCH(QString, monday);
        QFETCH(QString, sunday);
        const Calendar calendar = calendarIn(zone);

        const QStringList keys = WeekStats::weekKeys(at(calendar, moment), calendar);

        QCOMPARE(keys.size(), 7);
        QCOMPARE(keys.first(), monday);
        QCOMPARE(keys.last(), sunday);
    }

    // The first and last of the five days lie just outside the week, so three remain: 3 x 100 =
    // 300 minutes. 4 January counts although it is later than the given moment.
    void shouldCountAcrossNewYear()
    {
        const QDateTime newYear = at(berlin, u"2026-01-01 10:00"_s);
        QMap<QString, DayRecord> history;
        for (const QString &day :
            { u"2025-12-28"_s, u"2025-12-29"_s, u"2025-12-31"_s, u"2026-01-04"_s, u"2026-01-05"_s }) {
            DayRecord r;
            r.day = day;
            r.screenMinutes = 100;
            r.doneRoutineIDs = { u"sport"_s };
            history.insert(day, r);
        }

        const WeekStats stats = WeekStats::compute(newYear, history, {}, {}, DaySettings(), berlin);

        QCOMPARE(stats.screenMinutes, 300);
        QCOMPARE(stats.sportDays, 3);
        QCOMPARE(stats.days.first().key, u"2025-12-29"_s);
    }

    // A week without records still has seven days, filled with zeros. The two conditional tips
    // come first and the fixed ones fill up to three, so the tip about the evening no longer fits.
    void shouldGiveDefaultTipsForEmptyWeek()
    {
        const WeekStats stats = compute({});

        QCOMPARE(stats.days.size(), 7);
        for (int offset = 0; offset < 7; ++offset)
            QCOMPARE(stats.days[offset], (WeekStats::Day { dayOfWeek(offset), 0, 0 }));
        QVERIFY(stats.sportMissed.isEmpty());
        QCOMPARE(stats.tips,
            (QList<WeekTip> { WeekTip::familyShort(240), WeekTip::readingShort(0), WeekTip::planMustDos() }));
    }

    void shouldOfferTipsAtThresholds_data()
    {
        QTest::addColumn<QList<DayRecord>>("records");
        QTest::addColumn<QList<WeekTip>>("tips");

        QTest::newRow("calm week: only the two fixed tips")
            << calmWeek() << QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() };
        // The list is changed step by step between the rows. Each row holds its own copy, so later
        // changes do not reach back, but swapping two blocks would change what they test.
        QList<DayRecord> heavy = calmWeek();
        heavy[2].screenMinutes = 480;
        QTest::newRow("480 screen minutes are no heavy day")
            << heavy << QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() };
        heavy[2].screenMinutes = 481;
        QTest::newRow("481 screen minutes are") << heavy
                                                << QList<WeekTip> { WeekTip::heavyDay(dayOfWeek(2), 481),
                                                       WeekTip::planMustDos(), WeekTip::protectEvening() };
        // Wednesday and Friday now tie at 481, and the tip must name Wednesday.
        heavy[4].screenMinutes = 481;
        QTest::newRow("the earlier of two heaviest days") << heavy
                                                          << QList<WeekTip> { WeekTip::heavyDay(dayOfWeek(2), 481),
                                                                 WeekTip::planMustDos(), WeekTip::protectEvening() };

        QList<DayRecord> family = calmWeek();
        family[0].minutesByCategory[u"family"_s] = 0; // 200 left
        family[1].minutesByCategory[u"family"_s] = 20; // 180
        QTest::newRow("180 family minutes are enough")
            << family << QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() };
        // The limit for the tip is 180, but the missing minutes are counted up to 240: 240 - 179 =
        // 61.
        family[1].minutesByCategory[u"family"_s] = 19;
        QTest::newRow("179 are not") << family
                                     << QList<WeekTip> { WeekTip::familyShort(61), WeekTip::planMustDos(),
                                            WeekTip::protectEvening() };

        QList<DayRecord> reading = calmWeek();
        // Neither id is plain reading, yet Saturday still counts as a reading day.
        reading[5].doneRoutineIDs = { u"journal"_s, u"read-book"_s };
        QTest::newRow("six reading days, counted once a day")
            << reading << QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() };
        // Sport is no reading, so five days remain. The tip carries the days reached, not the days
        // missing.
        reading[5].doneRoutineIDs = { u"sport"_s };
        QTest::newRow("five reading days")
            << reading
            << QList<WeekTip> { WeekTip::readingShort(5), WeekTip::planMustDos(), WeekTip::protectEvening() };

        QList<DayRecord> screens = calmWeek();
        // 6 x 400 = 2400 is the weekly limit exactly, while each day stays below the 480 that
        // would make it a heavy one.
        for (int offset = 0; offset < 6; ++offset)
            screens[offset].screenMinutes = 400;
        QTest::newRow("2400 screen minutes are fine")
            << screens << QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() };
        // One minute on Sunday brings the sum to 2401, and the tip names the 1 minute of excess.
        screens.append(record(6, 1));
        QTest::newRow("2401 are one over")
            << screens << QList<WeekTip> { WeekTip::screenOver(1), WeekTip::planMustDos(), WeekTip::protectEvening() };
    }
    void shouldOfferTipsAtThresholds()
    {
        QFETCH(QList<DayRecord>, records);
        QFETCH(QList<WeekTip>, tips);

        QCOMPARE(compute(records).tips, tips);
    }

    // More tips apply than fit. Five days of 500 minutes also exceed the weekly limit, and family
    // time and reading are at zero, but those tips rank lower and drop out, as do the fixed ones.
    // The recorded days carry equal screen time, so Monday is named.
    void shouldKeepFirstThreeConditionalTips()
    {
        QList<DayRecord> records { record(0, 500), record(1, 500), record(2, 500), record(3, 500), record(4, 500) };
        const QList<Routine> routines { routine(u"sport"_s, 30, { 2 }) };

        const WeekStats stats = compute(records, routines, { stuck(u"t"_s, u"Steuer"_s, 2) });

        QCOMPARE(stats.tips,
            (QList<WeekTip> { WeekTip::mustDo(u"Steuer"_s, dayOfWeek(0)), WeekTip::heavyDay(dayOfWeek(0), 500),
                WeekTip::sportMissed(dayOfWeek(0)) }));
    }

    void shouldSuggestLightestWorkdayForMustDo()
    {
        QList<DayRecord> records = calmWeek(); // Monday to Saturday with 60 screen minutes
        // Monday and Tuesday become the heavier days. Wednesday to Friday tie at 60, and the
        // earliest of them, offset 2, is suggested.
        records[0].screenMinutes = 90;
        records[1].screenMinutes = 90;
        DaySettings settings;
        settings.workdays = { 2, 3, 4, 5, 6 }; // Sunday (no record, 0 minutes) is no workday

        WeekStats stats = compute(records, {}, { stuck(u"t"_s, u"Steuer"_s, 2) }, settings);
        QCOMPARE(stats.tips.first(), WeekTip::mustDo(u"Steuer"_s, dayOfWeek(2)));

        // With no workday to suggest, the tip about the task is dropped altogether, though the
        // task is still stuck.
        settings.workdays.clear();
        stats = compute(records, {}, { stuck(u"t"_s, u"Steuer"_s, 2) }, settings);
        QCOMPARE(stats.tips, (QList<WeekTip> { WeekTip::planMustDos(), WeekTip::protectEvening() }));
    }

    // A task counts as stuck from two postponements on, so the one postponed once is missing. The
    // two with equal counts are sorted by title, which puts a before b against the order of both
    // input and ids.
    void shouldListStuckTasksMostPostponedFirst()
    {
        const WeekStats stats = compute({}, {},
            { stuck(u"1"_s, u"once"_s, 1), stuck(u"2"_s, u"b"_s, 2), stuck(u"3"_s, u"x"_s, 3),
                stuck(u"4"_s, u"a"_s, 2) });

        QCOMPARE(stats.stuck,
            (QList<WeekStats::Stuck> { { u"3"_s, u"x"_s, 3 }, { u"4"_s, u"a"_s, 2 }, { u"2"_s, u"b"_s, 2 } }));
    }

    void shouldFindMissedSportDays_data()
    {
        QTest::addColumn<QSet<int>>("weekdays");
        QTest::addColumn<bool>("wednesdaySick");
        QTest::addColumn<QStringList>("missed");
        QTest::newRow("Wednesday missed") << QSet<int> { 2, 4, 5 } << false << QStringList { dayOfWeek(2) };
        QTest::newRow("sick Wednesday is no miss") << QSet<int> { 2, 4, 5 } << true << QStringList {};
        // Here an empty set means no fixed days, so nothing can be missed. The repetition text for
        // routines reads the same empty set as daily.
        QTest::newRow("empty weekday set misses nothing") << QSet<int> {} << false << QStringList {};
    }
    void shouldFindMissedSportDays()
    {
        QFETCH(QSet<int>, weekdays);
        QFETCH(bool, wednesdaySick);
        QFETCH(QStringList, missed);
        // Thursday (weekday 5) is today and never missed.
        const QList<DayRecord> records { record(0, 0, 0, { u"sport"_s }), record(2, 0, 0, {}, wednesdaySick) };

        // Sport is planned for Monday, Wednesday and Thursday at most. Monday is done, so
        // Wednesday alone can turn up as missed, unless that day is marked as sick.
        const WeekStats stats = compute(records, { routine(u"sport"_s, 45, weekdays) });

        QCOMPARE(stats.sportMissed, missed);
        QCOMPARE(stats.sportDays, 1);
    }

    // Minutes are days done times the routine's length: 3 x 45 = 135. If the routine no longer
    // exists, each day counts as 60, which gives 180.
    void shouldCountOutreachByRoutineLength_data()
    {
        QTest::addColumn<QList<Routine>>("routines");
        QTest::addColumn<int>("minutes");
        QTest::newRow("45-minute routine") << QList<Routine> { routine(u"linkedin"_s, 45) } << 135;
        QTest::newRow("no routine counts an hour") << QList<Routine> {} << 180;
    }
    void shouldCountOutreachByRoutineLength()
    {
        QFETCH(QList<Routine>, routines);
        QFETCH(int, minutes);
        // The third day is Sunday, still ahead of Thursday, and is counted all the same.
        const QList<DayRecord> records { record(0, 0, 0, { u"linkedin"_s }), record(1, 0, 0, { u"linkedin"_s }),
            record(6, 0, 0, { u"linkedin"_s }) };

        const WeekStats stats = compute(records, routines);

        QCOMPARE(stats.linkedInDays, 3);
        QCOMPARE(stats.linkedInMinutes, minutes);
    }

    void shouldSumDaysAndLifeMinutes()
    {
        DayRecord monday = record(0, 120, 30);
        monday.minutesByCategory.insert(u"body"_s, 45);
        monday.minutesByCategory.insert(u"learning"_s, 15);
        // Focus time is not part of the life minutes. With it the day would come to 290 instead of
        // 30 + 45 + 15 = 90.
        monday.minutesByCategory.insert(u"focus"_s, 200);
        monday.postponed = 2;
        DayRecord friday = record(4, 10);
        friday.postponed = 1;

        const WeekStats stats = compute({ monday, friday });

        // The last two values are the day's screen minutes and life minutes, in that order.
        QCOMPARE(stats.days[0], (WeekStats::Day { dayOfWeek(0), 120, 90 }));
        QCOMPARE(stats.screenMinutes, 130);
        QCOMPARE(stats.familyMinutes, 30);
        QCOMPARE(stats.postponed, 3);
    }
};

} // namespace tst_weekstats

// A core application without a GUI is enough here, and the moc include has to follow because the
// test class lives in this source file.
QTEST_GUILESS_MAIN(tst_weekstats::TestWeekStats)
#include "tst_weekstats.moc"
