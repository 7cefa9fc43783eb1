/*
 * Checks the text of a calendar export down to the octet: value escaping, line folding, which
 * blocks become events and in what order. The helpers build plan items and call the exporter with
 * a fixed clock, so whole exports can be compared with literal strings. One test instead parses
 * the export with libical and compares what comes back with the plan.
 */
#include "LocalTime.h"
#include "sources/CalendarExport.h"

#include <QTest>

#include <libical/ical.h>

using namespace Qt::StringLiterals;

namespace tst_calendarexport {

namespace {

// Every line ends in CR LF. The time zone line that follows is added by each test, since it varies
// with the zone.
const QString header = u"BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Zelmo Solutions//Mirelo//DE\r\n"
                       u"CALSCALE:GREGORIAN\r\nMETHOD:PUBLISH\r\n"_s;

// The category is left at its default, which the expected descriptions below treat as Focus. The
// duration is in seconds: 3600 turns a start of 08:00 into an end of 09:00.
PlanItem block(const QString &id, const QString &title, const QString &start, double duration,
    ItemStatus status = ItemStatus::Open)
{
    PlanItem item;
    item.id = id;
    item.title = title;
    item.start = LocalTime::utc(start);
    item.duration = duration;
    item.status = status;
    return item;
}

QString categoryWord(Category category)
{
    return category == Category::Focus ? u"Fokus, tief"_s : u"Anderes"_s;
}

// The last argument becomes DTSTAMP in the events. Passing a constant keeps the output the same
// from run to run.
QString export_(const DayPlan &plan, const QByteArray &zone = "Europe/Berlin")
{
    return CalendarExport::ics(plan, categoryWord, QTimeZone(zone), LocalTime::utc(u"2026-03-12T06:00:00Z"_s));
}

} // namespace

class TestCalendarExport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls the slot ending in _data first, then runs the slot of the same name once per
    // row, so both names must change together.
    void shouldEscapeValues_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << u"Standup"_s << u"Standup"_s;
        QTest::newRow("comma semicolon backslash") << u"a,b;c\\d"_s << u"a\\,b\\;c\\\\d"_s;
        // CR LF counts as one break, and a lone LF or CR as one each, so the result has three
        // escaped breaks, not four.
        QTest::newRow("line breaks") << u"a\r\nb\nc\rd"_s << u"a\\nb\\nc\\nd"_s;
        QTest::newRow("colon stays") << u"Re: plan"_s << u"Re: plan"_s;
    }
    void shouldEscapeValues()
    {
        QFETCH(QString, value);
        QFETCH(QString, expected);
        QCOMPARE(CalendarExport::escape(value), expected);
    }

    void shouldFoldAtSeventyFiveOctets_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("expected");
        const QString a75(75, u'a');
        QTest::newRow("empty") << QString() << QString();
        QTest::newRow("exactly 75") << a75 << a75;
        QTest::newRow("76") << a75 + u'b' << a75 + u"\r\n b"_s;
        // 37 umlauts are 74 octets; the 38th would reach 76.
        QTest::newRow("umlauts between characters") << QString(38, u'ä') << QString(37, u'ä') + u"\r\n ä"_s;
        // The character takes four octets in UTF-8 and two code units in a QString. After 73
        // letters it would end at octet 77, so it moves to the next line whole; a cut between its
        // units would ruin it.
        const QString fourOctets = u"\U0001F600"_s;
        QTest::newRow("four octets move whole")
            << QString(73, u'a') + fourOctets << QString(73, u'a') + u"\r\n "_s + fourOctets;
        // The space that opens a continuation counts towards its 75 octets, so 150 letters split
        // into 75, 74 and 1.
        QTest::newRow("continuation holds 74 more")
            << QString(75 + 75, u'a') << a75 + u"\r\n "_s + QString(74, u'a') + u"\r\n a"_s;
    }
    void shouldFoldAtSeventyFiveOctets()
    {
        QFETCH(QString, line);
        QFETCH(QString, expected);
        QCOMPARE(CalendarExport::fold(line), expected);
    }

    void shouldWriteOnlyTheHeaderForAnEmptyPlan()
    {
        DayPlan plan;
        plan.day = u"2026-03-12"_s;
        QCOMPARE(export_(plan, "Asia/Kathmandu"), header + u"X-WR-TIMEZONE:Asia/Kathmandu\r\nEND:VCALENDAR\r\n"_s);
    }

    void shouldWriteBlocksByStartInUtc()
    {
        DayPlan plan;
        plan.day = u"2026-03-12"_s;
        // The list is out of time order. The skipped block and the one of zero length must vanish,
        // and of the two left at 08:00 the one listed first comes first.
        plan.items = {
            block(u"late"_s, u"Late"_s, u"2026-03-12T15:00:00Z"_s, 1800, ItemStatus::Done),
            block(u"skip"_s, u"Skipped"_s, u"2026-03-12T08:00:00Z"_s, 1800, ItemStatus::Skipped),
            block(u"zero"_s, u"Zero"_s, u"2026-03-12T08:00:00Z"_s, 0),
            block(u"a,1"_s, u"First, really; \\ \nnow: go"_s, u"2026-03-12T08:00:00Z"_s, 3600),
            block(u"b"_s, u"Second"_s, u"2026-03-12T08:00:00Z"_s, 90),
        };
        // The identifier joins the plan's day and the item's id, whose comma is escaped like one
        // in a title. The 90 second block ends at 08:01:30, so seconds must survive.
        const QString expected = header + u"X-WR-TIMEZONE:Europe/Berlin\r\n"_s
            + u"BEGIN:VEVENT\r\nUID:2026-03-12-a\\,1@kolvexa\r\nDTSTAMP:20260312T060000Z\r\n"
              u"DTSTART:20260312T080000Z\r\nDTEND:20260312T090000Z\r\n"
              u"SUMMARY:First\\, really\\; \\\\ \\nnow: go\r\nDESCRIPTION:Fokus\\, tief\r\nEND:VEVENT\r\n"_s
            + u"BEGIN:VEVENT\r\nUID:2026-03-12-b@kolvexa\r\nDTSTAMP:20260312T060000Z\r\n"
              u"DTSTART:20260312T080000Z\r\nDTEND:20260312T080130Z\r\n"
              u"SUMMARY:Second\r\nDESCRIPTION:Fokus\\, tief\r\nEND:VEVENT\r\n"_s
            + u"BEGIN:VEVENT\r\nUID:2026-03-12-late@kolvexa\r\nDTSTAMP:20260312T060000Z\r\n"
              u"DTSTART:20260312T150000Z\r\nDTEND:20260312T153000Z\r\n"
              u"SUMMARY:Late\r\nDESCRIPTION:Fokus\\, tief\r\nEND:VEVENT\r\n"_s
            + u"END:VCALENDAR\r\n"_s;
        QCOMPARE(export_(plan), expected);
    }

    void shouldBeReadableByAnotherCalendarProgram()
    {
        DayPlan plan;
        plan.day = u"2026-03-12"_s;
        plan.items = {
            block(u"focus"_s,
                u"Deep work on the quarterly report, with a title long enough to fold twice over: äöü ß"_s,
                u"2026-03-12T08:00:00Z"_s, 5400),
            block(u"walk"_s, u"Walk; then lunch"_s, u"2026-03-12T11:00:00Z"_s, 2700),
        };
        plan.items[1].category = Category::Body;
        const QByteArray text = export_(plan).toUtf8();

        icalcomponent *calendar = icalparser_parse_string(text.constData());
        QVERIFY(calendar);
        QStringList summaries;
        QStringList descriptions;
        for (icalcomponent *event = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); event;
             event = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
            summaries << QString::fromUtf8(icalcomponent_get_summary(event));
            descriptions << QString::fromUtf8(icalcomponent_get_description(event));
            QVERIFY(icaltime_is_utc(icalcomponent_get_dtstart(event)));
        }
        icalcomponent_free(calendar);
        // The first title makes a summary line longer than 75 octets, with umlauts and a comma in
        // it, so equality means that folding and escaping were both undone.
        QCOMPARE(summaries, QStringList({ plan.items[0].title, plan.items[1].title }));
        QCOMPARE(descriptions, QStringList({ u"Fokus, tief"_s, u"Anderes"_s }));
    }
};

} // namespace tst_calendarexport

QTEST_GUILESS_MAIN(tst_calendarexport::TestCalendarExport)
#include "tst_calendarexport.moc"
