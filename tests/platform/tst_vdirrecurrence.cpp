// Recurring events read from vdir folders, against python-dateutil's expansion (the engine khal
// uses) run on the same rule: every occurrence at its time and with a name of its own, counts and
// exclusions of any length, and reads that stay bounded whatever a file holds.

#include "LocalTime.h"
#include "sources/CalendarItems.h"
#include "vdir/VdirFolder.h"
#include "vdir/ZoneCache.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_vdirrecurrence {

namespace {

// Prints the rule as used (a COUNT filled in from "@": the occurrences up to the given instant),
// then the UTC starts whose occurrence overlaps [from, to), as the read compares them.
const char *oracle = R"(
import sys
from datetime import datetime, timezone, timedelta
from dateutil import rrule, tz
start, rule, count_end, frm, to, length, exdates = sys.argv[1:8]
def utc(text):
    return datetime.strptime(text, '%Y-%m-%dT%H:%M:%SZ').replace(tzinfo=timezone.utc)
if start.startswith('TZID='):
    name, value = start[5:].split(':')
    zone = tz.gettz(name)
else:
    value, zone = start[:-1], timezone.utc
dtstart = datetime.strptime(value, '%Y%m%dT%H%M%S').replace(tzinfo=zone)
if count_end != '-':
    n = 0
    for d in rrule.rrulestr(rule, dtstart=dtstart):
        if d.astimezone(timezone.utc) > utc(count_end):
            break
        n += 1
    rule += ';COUNT=%d' % n
print(rule)
series = rrule.rruleset()
series.rrule(rrule.rrulestr(rule, dtstart=dtstart))
for day in filter(None, exdates.split(',')):
    series.exdate(datetime.strptime(day, '%Y%m%dT%H%M%S').replace(tzinfo=zone))
low, high, span = utc(frm), utc(to), timedelta(seconds=int(length))
for d in series:
    at = d.astimezone(timezone.utc)
    if at >= high:
        break
    if at + span >= low:
        print(at.strftime('%Y-%m-%dT%H:%M:%SZ'))
)";

// Searches /usr/bin alone, not the PATH, so a python3 installed elsewhere counts as absent. The
// string is empty when there is none, and init() then skips the test.
QString python()
{
    return QStandardPaths::findExecutable(u"python3"_s, { u"/usr/bin"_s });
}

// The arguments stand in the order the script unpacks them: start, rule, count end or "-", from,
// to, length in seconds, excluded days joined by commas. The first line of the answer is the rule
// as used, so callers take it off before they compare the starts that follow.
QStringList dateutil(const QStringList &arguments)
{
    QProcess process;
    process.start(python(), QStringList { u"-c"_s, QString::fromUtf8(oracle) } + arguments);
    // A python that doesn't start, runs past two minutes or ends with an error stops the whole
    // test program, since without the oracle there is nothing to compare with.
    if (!process.waitForFinished(120000) || process.exitCode() != 0)
        qFatal("dateutil failed: %s", process.readAllStandardError().constData());
    return QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
}

// Bodies are written with bare "\n" and turned into iCalendar's CRLF here, once, for the whole
// text. A body that already held "\r\n" would end up with "\r\r\n".
QByteArray calendar(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + body + "END:VCALENDAR\n";
    text.replace("\n", "\r\n");
    return text;
}

// `lines` must end in a newline, because END:VEVENT follows it directly. The UID is the identifier
// by which startsOf() later finds the event.
QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260301T000000Z\nSUMMARY:" + uid + "\n" + lines + "END:VEVENT\n";
}

// Makes missing folders and truncates a file that is already there, so a test can write the same
// path again to change an event. The bytes reach the disk when `file` is closed on return.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(bytes);
}

// "TZID=Europe/Berlin:20261201T001000" or "20261201T001000Z" as a DTSTART line.
QByteArray startLine(const QString &start)
{
    // A zone is a parameter of the property and follows a semicolon, while a plain UTC value
    // follows the colon: the first form gives "DTSTART;TZID=Europe/Berlin:20261201T001000", the
    // second "DTSTART:20261201T001000Z".
    return (start.startsWith(u"TZID="_s) ? "DTSTART;" : "DTSTART:") + start.toUtf8() + "\n";
}

// The text needs its "Z": without one, Qt would take it as local time and the result would depend
// on the machine's zone.
QDateTime utc(const QString &text)
{
    return QDateTime::fromString(text, Qt::ISODate).toUTC();
}

// Gives the starts in the very format the Python script prints, so the two lists compare as text.
// In this format sorting by text is sorting by time, and an occurrence delivered twice stays in
// the list twice and fails the comparison.
QStringList startsOf(const QList<CalendarEvent> &events, const QString &identifier)
{
    QStringList starts;
    for (const CalendarEvent &event : events) {
        if (event.identifier == identifier)
            starts << event.start.toUTC().toString(Qt::ISODate);
    }
    starts.sort();
    return starts;
}

// A zone under a name that is not in the IANA database, so its times come from these rules: summer
// time from the last Sunday of March to the last Sunday of October. In December the offset is
// +0100, which puts 10:00 at 09:00 UTC. The text ends in a newline so that an event can follow it
// directly.
const QByteArray exchangeZone = R"(BEGIN:VTIMEZONE
TZID:W. Europe Standard Time
BEGIN:STANDARD
DTSTART:16010101T030000
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=10
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:16010101T020000
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
RRULE:FREQ=YEARLY;INTERVAL=1;BYDAY=-1SU;BYMONTH=3
END:DAYLIGHT
END:VTIMEZONE
)";

} // namespace

// Each test writes .ics files below root(), reads the folder back through VdirFolder and compares
// the starts with dateutil's or with fixed ones. The temporary folder is shared by the whole run,
// and init() empties it so that no test sees another's files.
class TestVdirRecurrence : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    const Calendar m_berlin = LocalTime::calendarIn("Europe/Berlin");
    // Friday 18 December 2026 and the day after, as the planner asks for them.
    const QDateTime m_from = utc(u"2026-12-17T23:00:00Z"_s);
    // Berlin is one hour ahead of UTC in December, so the window runs from midnight at the start
    // of the 18th to midnight at the end of the 19th.
    const QDateTime m_to = utc(u"2026-12-19T23:00:00Z"_s);

    QString root() const { return m_dir.filePath(u"calendars"_s); }

    // `cpu` is the read's allowance of CPU time in milliseconds. Tests leave it at the folder's
    // own default, except the one about the deadline, which passes 0.
    VdirFolder::Result<QList<CalendarEvent>> read(
        const QDateTime &from, const QDateTime &to, int cpu = VdirFolder::readCpuMilliseconds)
    {
        return VdirFolder::readEvents(root(), from, to, m_berlin, {}, nullptr, cpu);
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so the rows of
    // one table start from an empty folder too.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(root()).removeRecursively();
        QDir().mkpath(root());
        if (python().isEmpty())
            QSKIP("python3 with dateutil is not installed");
    }

    // Rules in zones across changes of the clocks, with intervals, BY parts and counts that run
    // out far beyond what a read walks: the occurrences in the window are dateutil's.
    void shouldPlaceEveryOccurrenceWhereDateutilDoes_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("rule");
        // With an instant here the script counts the occurrences up to and including it and
        // appends that COUNT to the rule, so no row has to carry a number worked out by hand.
        QTest::addColumn<QString>("countEnd"); // "-": no COUNT; else the COUNT ends at this instant
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        const QString december = u"2026-12-17T23:00:00Z"_s;
        const QString december2 = u"2026-12-19T23:00:00Z"_s;
        // Berlin's clocks go forward on 29 March 2026, so this window opens at +01:00 and closes
        // at +02:00: two calendar days, but only 47 hours.
        const QString march = u"2026-03-27T23:00:00Z"_s;
        const QString march2 = u"2026-03-29T22:00:00Z"_s;
        QTest::newRow("every 5 hours in Berlin") << u"TZID=Europe/Berlin:20261201T001000"_s
                                                 << u"FREQ=HOURLY;INTERVAL=5"_s << u"-"_s << december << december2;
        // dateutil steps on the local clock. From 1 September 00:10 to 18 December 00:10 are 108
        // days or 2,592 local hours, so step 519, at 2,595 hours, falls at 03:10 on the 18th.
        // Counting elapsed hours instead would give 02:10, because of the hour added in October.
        QTest::newRow("every 5 hours since before the autumn change")
            << u"TZID=Europe/Berlin:20260901T001000"_s << u"FREQ=HOURLY;INTERVAL=5"_s << u"-"_s << december
            << december2;
        QTest::newRow("every 3 hours over the spring change")
            << u"TZID=Europe/Berlin:20260301T010000"_s << u"FREQ=HOURLY;INTERVAL=3"_s << u"-"_s << march << march2;
        // New York changes its clocks on 8 March 2026, so the series starts at -05:00 and the
        // window lies wholly at -04:00.
        QTest::newRow("every 7 minutes in New York")
            << u"TZID=America/New_York:20260101T000300"_s << u"FREQ=MINUTELY;INTERVAL=7"_s << u"-"_s << march << march2;
        QTest::newRow("every 5 hours on Fridays and Saturdays")
            << u"TZID=Europe/Berlin:20261201T001000"_s << u"FREQ=HOURLY;INTERVAL=5;BYDAY=FR,SA"_s << u"-"_s << december
            << december2;
        QTest::newRow("every 90 minutes in UTC")
            << u"20261201T001000Z"_s << u"FREQ=MINUTELY;INTERVAL=90"_s << u"-"_s << december << december2;
        QTest::newRow("every other day in Berlin")
            << u"TZID=Europe/Berlin:20260101T080000"_s << u"FREQ=DAILY;INTERVAL=2"_s << u"-"_s << march << march2;
        QTest::newRow("twice a day") << u"TZID=Europe/Berlin:20260101T120000"_s << u"FREQ=DAILY;BYHOUR=12,18"_s
                                     << u"-"_s << december << december2;
        // The count ends exactly on the 09:00 occurrence of Friday the 18th, which is 08:00 UTC. A
        // count that came out one short would lose the only start in the window.
        QTest::newRow("weekdays since 1960, counted to today")
            << u"TZID=Europe/Berlin:19600104T090000"_s << u"FREQ=WEEKLY;BYDAY=MO,TU,WE,TH,FR"_s
            << u"2026-12-18T08:00:00Z"_s << december << december2;
        // 14:00 UTC is 15:00 in Berlin, so the count stops partway through the day: Friday keeps
        // the quarter hours from 08:00 to 15:00, 29 of them, and Saturday has none.
        QTest::newRow("every quarter hour 08-17 on weekdays, counted to this afternoon")
            << u"TZID=Europe/Berlin:20240101T080000"_s
            << u"FREQ=MINUTELY;INTERVAL=15;BYHOUR=8,9,10,11,12,13,14,15,16,17;BYDAY=MO,TU,WE,TH,FR"_s
            << u"2026-12-18T14:00:00Z"_s << december << december2;
        // 04:30 UTC is 05:30 in Berlin, between two occurrences, so the last one counted is 05:00
        // and Friday keeps six, from 00:00 on.
        QTest::newRow("hourly on Mondays, Wednesdays and Fridays since 1990, counted to this morning")
            << u"TZID=Europe/Berlin:19900101T000000"_s << u"FREQ=HOURLY;BYDAY=MO,WE,FR"_s << u"2026-12-18T04:30:00Z"_s
            << december << december2;
        QTest::newRow("every 5 hours since before the autumn change, counted to tomorrow")
            << u"TZID=Europe/Berlin:20260901T001000"_s << u"FREQ=HOURLY;INTERVAL=5"_s << u"2026-12-19T12:00:00Z"_s
            << december << december2;
        QTest::newRow("daily since 1999, counted to tomorrow")
            << u"TZID=Europe/Berlin:19990101T120000"_s << u"FREQ=DAILY"_s << u"2026-12-19T11:00:00Z"_s << december
            << december2;
        QTest::newRow("monthly on the 18th, counted to today")
            << u"TZID=Europe/Berlin:20000118T100000"_s << u"FREQ=MONTHLY;BYMONTHDAY=18"_s << u"2026-12-18T09:00:00Z"_s
            << december << december2;
        // The last occurrence is at noon on the 17th, so dateutil prints the rule and no starts. A
        // count one too long would show up as a start on the 18th.
        QTest::newRow("daily, counted to before the window")
            << u"TZID=Europe/Berlin:19990101T120000"_s << u"FREQ=DAILY"_s << u"2026-12-17T11:00:00Z"_s << december
            << december2;
    }
    void shouldPlaceEveryOccurrenceWhereDateutilDoes()
    {
        QFETCH(QString, start);
        QFETCH(QString, rule);
        QFETCH(QString, countEnd);
        QFETCH(QString, from);
        QFETCH(QString, to);
        // The length of 60 seconds has to match the DURATION:PT1M written below, since the script
        // keeps occurrences by their overlap with the window. The empty last argument means no
        // excluded days.
        QStringList expected = dateutil({ start, rule, countEnd, from, to, u"60"_s, QString() });
        // The file must carry the rule dateutil really ran, with its COUNT filled in. Taking the
        // line off also leaves the starts alone in `expected`.
        const QString used = expected.takeFirst();
        write(root() + u"/work/rule.ics"_s,
            calendar(vevent("rule", startLine(start) + "DURATION:PT1M\nRRULE:" + used.toUtf8() + "\n")));
        const auto result = read(utc(from), utc(to));
        QVERIFY(result.items);
        QCOMPARE(startsOf(*result.items, u"rule"_s), expected);
        QVERIFY(!result.partial());
    }

    // Two occurrences on one day, and an occurrence of tomorrow moved onto today, are items of
    // their own, named by the start the series gives them, so a moved one keeps its name.
    void shouldMakeEachOccurrenceAnItemOfItsOwn()
    {
        write(root() + u"/home/pills.ics"_s,
            calendar(vevent("pills",
                "DTSTART;TZID=Europe/Berlin:20261201T120000\nDURATION:PT5M\nRRULE:FREQ=DAILY;BYHOUR=12,18\n")));
        // Writes the series together with an override for its occurrence of 19 December at 09:00.
        // RECURRENCE-ID stays the same whatever `movedTo` says; only the start changes.
        const auto meeting = [&](const QByteArray &movedTo) {
            write(root() + u"/work/daily.ics"_s,
                calendar(
                    vevent("daily", "DTSTART;TZID=Europe/Berlin:20261201T090000\nDURATION:PT30M\nRRULE:FREQ=DAILY\n")
                    + vevent("daily",
                        "RECURRENCE-ID;TZID=Europe/Berlin:20261219T090000\nDTSTART;TZID=Europe/Berlin:" + movedTo
                            + "\nDURATION:PT30M\n")));
        };
        // Reads the folder afresh on each call, so it sees the latest meeting(). The lines begin
        // with the id, so sorting puts a moved occurrence in the place of its original start
        // rather than of its new one.
        const auto items = [&] {
            const auto result = read(m_from, m_to);
            const QDateTime now = utc(u"2026-12-18T07:00:00Z"_s);
            QStringList lines;
            for (const PlanItem &item : CalendarItems::planItems(*result.items, now, m_berlin))
                lines << item.id + u' ' + item.start.toUTC().toString(u"dd HH:mm"_s);
            lines.sort();
            return lines;
        };
        // The occurrence of the 19th now starts at 15:00 on the 18th, which is 14:00 UTC, and
        // still carries 20261219T080000Z, its 09:00 in the series. No item is left at its old
        // time.
        meeting("20261218T150000");
        const QStringList movedToToday = items();
        QCOMPARE(movedToToday,
            (QStringList {
                u"appleCalendar:daily@20261218T080000Z 18 08:00"_s,
                u"appleCalendar:daily@20261219T080000Z 18 14:00"_s,
                u"appleCalendar:pills@20261218T110000Z 18 11:00"_s,
                u"appleCalendar:pills@20261218T170000Z 18 17:00"_s,
                u"appleCalendar:pills@20261219T110000Z 19 11:00"_s,
                u"appleCalendar:pills@20261219T170000Z 19 17:00"_s,
            }));
        // A second move, by an hour, must change the time and not the id.
        meeting("20261218T160000");
        QVERIFY(items().contains(u"appleCalendar:daily@20261219T080000Z 18 15:00"_s));
    }

    // libical keeps the first 500 values of an EXDATE or RDATE list; the rest count as well.
    void shouldHonourDateListsOfAnyLength_data()
    {
        // The text ends in the bare name EXDATE or RDATE. The test completes that line with the
        // zone and the values, which is why it puts DURATION in front.
        QTest::addColumn<QByteArray>("lines"); // the rule and the list's name
        QTest::addColumn<int>("days"); // values, one a day
        QTest::addColumn<QDate>("last"); // the day of the last value
        QTest::addColumn<QStringList>("starts");
        QTest::newRow("a daily standup, 784 days excluded up to today")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20241001T090000\nRRULE:FREQ=DAILY\nEXDATE") << 784
            << QDate(2026, 12, 18) << QStringList { u"2026-12-19T08:00:00Z"_s };
        QTest::newRow("once long ago, 600 days added up to tomorrow")
            << QByteArray("DTSTART;TZID=Europe/Berlin:20200101T090000\nRDATE") << 600 << QDate(2026, 12, 19)
            << QStringList { u"2026-12-18T08:00:00Z"_s, u"2026-12-19T08:00:00Z"_s };
    }
    void shouldHonourDateListsOfAnyLength()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, days);
        QFETCH(QDate, last);
        QFETCH(QStringList, starts);
        QList<QByteArray> values;
        // Counting down gives the dates in ascending order with `last` at the end: 784 days up to
        // 18 December 2026 begin on 26 October 2024, and the 500th is 9 March 2026. The values
        // that decide what the window shows thus lie beyond the first 500.
        for (int i = days - 1; i >= 0; --i)
            values << last.addDays(-i).toString(u"yyyyMMdd"_s).toLatin1() + "T090000";
        write(root() + u"/work/standup.ics"_s,
            calendar(vevent("standup", "DURATION:PT15M\n" + lines + ";TZID=Europe/Berlin:" + values.join(',') + "\n")));
        const auto result = read(m_from, m_to);
        QVERIFY(result.items);
        QCOMPARE(startsOf(*result.items, u"standup"_s), starts);
    }

    // A read has a deadline of CPU time: the files it does not reach by then are left unread, and
    // the read says so.
    void shouldLeaveFilesUnreadPastTheDeadline()
    {
        for (int i = 0; i < 3; ++i)
            write(root() + u"/work/%1.ics"_s.arg(i),
                calendar(vevent("e" + QByteArray::number(i), "DTSTART:20261218T090000Z\nDURATION:PT1H\n")));
        // With no CPU time at all the three files stay unread. The result still holds a list, an
        // empty one, and it is `unread` and partial() that tell this from an empty folder.
        const auto spent = read(m_from, m_to, 0);
        QVERIFY(spent.items);
        QCOMPARE(spent.items->size(), 0);
        QCOMPARE(spent.unread.size(), 3);
        QVERIFY(spent.partial());
        const auto whole = read(m_from, m_to);
        QCOMPARE(whole.items->size(), 3);
        QVERIFY(!whole.partial());
    }

    // Files no honest calendar holds cost a read little, and the ordinary meeting after them in
    // the folder still arrives: rules that lay out every second of a year, and zones that change
    // every minute since the year 1.
    void shouldStayBoundedBesideHostileFiles_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("files");
        QTest::addColumn<QStringList>("hostile"); // the starts of each hostile file's event
        QTest::addColumn<bool>("partial");
        // Lists every month, day, hour, minute and second, so that a single yearly step stands for
        // 365 × 86,400 = 31,536,000 instants in a common year.
        QByteArray dense = "FREQ=YEARLY;BYMONTH=1,2,3,4,5,6,7,8,9,10,11,12;BYMONTHDAY=1";
        for (int i = 2; i <= 31; ++i)
            dense += "," + QByteArray::number(i);
        for (const auto &[part, most] :
            { std::pair { "BYHOUR", 23 }, std::pair { "BYMINUTE", 59 }, std::pair { "BYSECOND", 59 } }) {
            dense += QByteArray(";") + part + "=0";
            for (int i = 1; i <= most; ++i)
                dense += "," + QByteArray::number(i);
        }
        // The read is expected to give no events for these files and to call itself partial,
        // although it lists none of them as unread.
        QTest::newRow("every second of the year by its parts")
            << vevent("h", "DTSTART:20250101T000000Z\nDURATION:PT1S\nRRULE:" + dense + "\n") << 3 << QStringList {}
            << true;
        // The zone bears the name of a real one. The event's 10:00 is expected at 09:00 UTC,
        // Berlin's true December time, and the read is expected to be complete.
        QTest::newRow("a zone that changes every minute since the year 1")
            << QByteArray("BEGIN:VTIMEZONE\nTZID:Europe/Berlin\nBEGIN:STANDARD\nDTSTART:00010101T000000\n"
                          "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nRRULE:FREQ=MINUTELY\nEND:STANDARD\n"
                          "BEGIN:DAYLIGHT\nDTSTART:00010101T000030\nTZOFFSETFROM:+0200\nTZOFFSETTO:+0100\n"
                          "RRULE:FREQ=MINUTELY\nEND:DAYLIGHT\nEND:VTIMEZONE\n")
                + vevent("h", "DTSTART;TZID=Europe/Berlin:20261218T100000\nDURATION:PT1H\n")
            << 1 << QStringList { u"2026-12-18T09:00:00Z"_s } << false;
    }
    void shouldStayBoundedBesideHostileFiles()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, files);
        QFETCH(QStringList, hostile);
        QFETCH(bool, partial);
        for (int i = 0; i < files; ++i) {
            // Gives the files UIDs of their own, h0, h1 and so on, so that startsOf() can tell
            // them apart. The replacement has to come before calendar() turns "\n" into CRLF, and
            // it works on a copy because `body` serves the next file too.
            write(root() + u"/hostile/%1.ics"_s.arg(i, 4, 10, QChar(u'0')),
                calendar(QByteArray(body).replace("UID:h\n", "UID:h" + QByteArray::number(i) + "\n")));
        }
        write(root() + u"/work/meeting.ics"_s,
            calendar(vevent("meeting", "DTSTART;TZID=Europe/Berlin:20261218T100000\nDURATION:PT1H\n")));
        const auto result = read(m_from, m_to);
        QVERIFY(result.items);
        for (int i = 0; i < files; ++i)
            QCOMPARE(startsOf(*result.items, u"h%1"_s.arg(i)), hostile);
        QCOMPARE(startsOf(*result.items, u"meeting"_s), QStringList { u"2026-12-18T09:00:00Z"_s });
        QCOMPARE(result.partial(), partial);
        QVERIFY(result.unread.isEmpty());
    }

    // Hundreds of zoned daily series whose COUNT of 10,100 runs out tomorrow: where each ends is
    // found within the read's steps (walking each to its end would take thousands of steps a
    // series, and seconds for the read), and every occurrence is still where dateutil puts it.
    void shouldEndCountsBeyondTheWalkWithinTheReadsSteps()
    {
        const int series = 200;
        const QString rule = u"FREQ=DAILY;COUNT=10100"_s;
        // COUNT includes the first occurrence, so the 10,100th comes 10,099 days after it: from 26
        // April 1999 to 19 December 2026, the window's second day.
        const QDate first = QDate(2026, 12, 19).addDays(-10099);
        const QString start = u"TZID=Europe/Berlin:"_s + first.toString(u"yyyyMMdd"_s) + u"T120000"_s;
        // The rule already has its COUNT, hence "-". The 3,600 seconds are the PT1H of the events
        // below.
        QStringList expected = dateutil(
            { start, rule, u"-"_s, m_from.toString(Qt::ISODate), m_to.toString(Qt::ISODate), u"3600"_s, QString() });
        expected.takeFirst();
        // Guards the comparisons below: were `expected` empty, a read that lost the series would
        // pass them.
        QVERIFY(!expected.isEmpty());
        // Walked to their ends, the 200 series would take 200 × 10,100 = 2,020,000 steps.
        for (int i = 0; i < series; ++i)
            write(root() + u"/counts/%1.ics"_s.arg(i, 4, 10, QChar(u'0')),
                calendar(vevent("count-" + QByteArray::number(i),
                    startLine(start) + "DURATION:PT1H\nRRULE:" + rule.toUtf8() + "\n")));
        write(root() + u"/work/meeting.ics"_s,
            calendar(vevent("meeting", "DTSTART;TZID=Europe/Berlin:20261218T100000\nDURATION:PT1H\n")));

        const auto result = read(m_from, m_to);

        QVERIFY(result.items);
        for (int i = 0; i < series; ++i)
            QCOMPARE(startsOf(*result.items, u"count-%1"_s.arg(i)), expected);
        QCOMPARE(startsOf(*result.items, u"meeting"_s), QStringList { u"2026-12-18T09:00:00Z"_s });
        // Counting steps rather than time keeps this check independent of the machine's speed.
        QVERIFY2(result.steps <= VdirFolder::readSteps, qPrintable(QString::number(result.steps)));
        QVERIFY(!result.partial());
    }

    // A VTIMEZONE that thousands of invitations each carry becomes one zone for the read, and
    // one that differs in any line a zone of its own.
    void shouldMakeEachDistinctZoneOnce()
    {
        // The temporary text lives until the parser returns. The component belongs to the caller,
        // who frees it below.
        const auto parsed = [](const QByteArray &zone) { return icalparser_parse_string(calendar(zone).constData()); };
        icalcomponent *first = parsed(exchangeZone);
        icalcomponent *second = parsed(exchangeZone);
        QByteArray changed = exchangeZone;
        // Only the month of the autumn change differs. The TZID stays the same, so a cache that
        // went by the name alone would hand out the wrong zone.
        changed.replace("BYMONTH=10", "BYMONTH=11");
        icalcomponent *third = parsed(changed);
        {
            // The inner block destroys the cache before the components that were entered into it
            // are freed.
            ZoneCache zones;
            zones.enter(first);
            icaltimezone *zone = zones.zone("W. Europe Standard Time");
            QVERIFY(zone);
            // `second` is a separate component parsed from the same text, so getting the same
            // pointer back shows that zones are matched by content, not by the component they came
            // from.
            zones.enter(second);
            QCOMPARE(zones.zone("W. Europe Standard Time"), zone);
            zones.enter(third);
            QVERIFY(zones.zone("W. Europe Standard Time") != zone);
            // None of the calendars entered defines this name, so it resolves to libical's
            // built-in zone.
            QCOMPARE(zones.zone("Europe/Berlin"), icaltimezone_get_builtin_timezone("Europe/Berlin"));
        }
        for (icalcomponent *c : { first, second, third })
            icalcomponent_free(c);
        // And the times read through it are the zone's.
        for (int i = 0; i < 20; ++i)
            write(root() + u"/invites/%1.ics"_s.arg(i),
                calendar(exchangeZone
                    + vevent("invite-" + QByteArray::number(i),
                        "DTSTART;TZID=W. Europe Standard Time:20261218T100000\n"
                        "DTEND;TZID=W. Europe Standard Time:20261218T110000\n")));
        const auto result = read(m_from, m_to);
        QCOMPARE(result.items->size(), 20);
        // The comparison is of instants, so it holds whatever zone the event's start is expressed
        // in.
        for (const CalendarEvent &event : *result.items)
            QCOMPARE(event.start, utc(u"2026-12-18T09:00:00Z"_s));
    }
};

} // namespace tst_vdirrecurrence

// Runs on a QCoreApplication, without a display. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(tst_vdirrecurrence::TestVdirRecurrence)
#include "tst_vdirrecurrence.moc"
