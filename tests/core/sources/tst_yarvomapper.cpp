/*
 * Checks how YarvoMapper::map turns a JSON payload into the events and open tasks of one requested
 * day. Fixtures are written with single quotes, decoded to a JSONValue and mapped for a day in
 * Berlin, while one test brings its own Kathmandu calendar. The table-driven tests run through
 * accepted and rejected spellings of lists, events and tasks, and read the outcome back as local
 * Berlin time. Two further tests compare one event and one task with hand-built values.
 */
#include "LocalTime.h"
#include "sources/YarvoMapper.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_yarvomapper {

using LocalTime::at;
using LocalTime::calendarIn;

namespace {

// Single quotes keep JSON readable inside C++ strings. The swap is blind, so fixture text must not
// contain an apostrophe: it would become a double quote and end the JSON string early.
JSONValue value(const QByteArray &singleQuoted)
{
    const auto decoded = JSONValue::decode(QByteArray(singleQuoted).replace('\'', '"'));
    // Aborting matters here: many rows expect an entry to be dropped, and a typo in the JSON must
    // not pass for that result.
    if (!decoded)
        qFatal("bad fixture: %s", singleQuoted.constData());
    return *decoded.value;
}

// Must stay above requestedDay, which uses it: globals in one source file are initialised in the
// order of their definitions.
const Calendar berlin = calendarIn("Europe/Berlin");
// The requested day: 2026-03-12 in Berlin.
const QDateTime requestedDay = at(berlin, u"2026-03-12 10:00"_s);

YarvoMapper::Agenda mapped(const QByteArray &payload)
{
    return YarvoMapper::map(value(payload), requestedDay, berlin);
}

// Shows an instant as Berlin clock time down to the minute. Seconds and fractions are cut off, so
// a start of 09:00:00.250 reads 09:00 and the fraction has to be checked through the duration.
QString local(const QDateTime &instant)
{
    return instant.toTimeZone(berlin.timeZone()).toString(u"yyyy-MM-dd HH:mm"_s);
}

} // namespace

// Qt Test runs a slot once per row of the slot with the same name plus _data, and QFETCH reads the
// columns by name and exact type.
class TestYarvoMapper : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindListsByTheirNames_data()
    {
        QTest::addColumn<QByteArray>("payload");
        QTest::addColumn<QStringList>("events"); // identifiers at the source
        QTest::addColumn<QStringList>("tasks");

        // Smallest entries that survive mapping, so a missing key in the result means that the
        // list was not found, not that the entry was rejected.
        const QByteArray e = "{'id':'e','title':'E','start':'09:00','end':'10:00'}";
        const QByteArray t = "{'id':'t','title':'T'}";
        QTest::newRow("at the top") << "{'events':[" + e + "],'tasks':[" + t + "]}" << QStringList { u"e"_s }
                                    << QStringList { u"t"_s };
        QTest::newRow("one level down") << "{'agenda':{'events':[" + e + "],'tasks':[" + t + "]}}"
                                        << QStringList { u"e"_s } << QStringList { u"t"_s };
        QTest::newRow("two levels down") << "{'a':{'b':{'events':[" + e + "],'tasks':[" + t + "]}}}"
                                         << QStringList { u"e"_s } << QStringList { u"t"_s };
        // The limit counts nested objects: lists inside a.b are found, lists inside a.b.c are not.
        QTest::newRow("three levels down are not looked at")
            << "{'a':{'b':{'c':{'events':[" + e + "],'tasks':[" + t + "]}}}}" << QStringList {} << QStringList {};
        // Letter case does not matter for finding a list, and 'overdue' counts as a task list. The
        // expected order e, c fits a case-sensitive sort of the names, where 'Events' comes before
        // 'calendarEvents'.
        QTest::newRow("names in other letters and longer names")
            << "{'Events':[" + e + "],'overdue':[{'id':'o','title':'O'}],'todoList':[" + t
                + "],'calendarEvents':[{'id':'c','title':'C','start':'11:00','end':'12:00'}]}"
            << QStringList { u"e"_s, u"c"_s } << QStringList { u"o"_s, u"t"_s };
        // The name matches both kinds, and events win. The entry must not turn up a second time as
        // a task.
        QTest::newRow("a name with both words lists events")
            << "{'eventTasks':[" + e + "]}" << QStringList { u"e"_s } << QStringList {};
        QTest::newRow("other names are ignored") << "{'items':[" + t + "]}" << QStringList {} << QStringList {};
        // The payload has tasks_b first, yet a is expected before b, so the result does not depend
        // on the order of the members. The explicit QByteArray is needed because a bare literal
        // would be stored as a QString and not fit the column.
        QTest::newRow("lists in name order")
            << QByteArray("{'tasks_b':[{'id':'b','title':'B'}],'tasks_a':[{'id':'a','title':'A'}]}") << QStringList {}
            << QStringList { u"a"_s, u"b"_s };
        // The inner object has a proper 'tasks' list, but the search descends through objects and
        // not through array elements.
        QTest::newRow("arrays are not looked into")
            << "{'lists':[{'tasks':[" + t + "]}]}" << QStringList {} << QStringList {};
    }
    void shouldFindListsByTheirNames()
    {
        QFETCH(QByteArray, payload);
        QFETCH(QStringList, events);
        QFETCH(QStringList, tasks);

        const YarvoMapper::Agenda agenda = mapped(payload);

        QStringList eventKeys;
        // Events are compared by source key because their id also carries the day. mid(6) removes
        // the prefix "yarvo:", and value(0) yields an empty string instead of failing when an item
        // has no key.
        for (const PlanItem &item : agenda.events)
            eventKeys.append(item.sourceKeys.value(0).mid(6));
        QStringList taskKeys;
        for (const OpenTask &task : agenda.tasks)
            taskKeys.append(task.id.mid(6));
        QCOMPARE(eventKeys, events);
        QCOMPARE(taskKeys, tasks);
    }

    void shouldMapAnEventIntoTheRequestedDay_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<QString>("id"); // empty: the event is dropped
        QTest::addColumn<QString>("start"); // local time in Berlin
        QTest::addColumn<double>("duration");

        // The id joins the source identifier and the requested day; 09:00 to 10:30 gives 90 * 60 =
        // 5400 seconds.
        QTest::newRow("times of day") << QByteArray("{'id':'a','title':'T','start':'09:00','end':'10:30'}")
                                      << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:00"_s << 5400.0;
        QTest::newRow("hour without leading zero") << QByteArray("{'id':'a','title':'T','start':'9:5','end':'10:05'}")
                                                   << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:05"_s << 3600.0;
        // Fallback to the next name depends on presence, not on usability: 'id' is there, so 'uid'
        // is not tried and the event is lost. The null row below shows the opposite case.
        QTest::newRow("first present name wins even when unusable")
            << QByteArray("{'id':true,'uid':'u','title':'T','start':'09:00','end':'10:00'}") << QString() << QString()
            << 0.0;
        QTest::newRow("null counts as absent")
            << QByteArray("{'id':null,'uid':'u','title':'T','start':'09:00','end':'10:00'}") << u"yarvo:u@2026-03-12"_s
            << u"2026-03-12 09:00"_s << 3600.0;
        QTest::newRow("numeric identifier and title") << QByteArray("{'id':42,'title':7,'start':'09:00','end':'10:00'}")
                                                      << u"yarvo:42@2026-03-12"_s << u"2026-03-12 09:00"_s << 3600.0;
        QTest::newRow("no title") << QByteArray("{'id':'a','start':'09:00','end':'10:00'}") << QString() << QString()
                                  << 0.0;
        // An event needs a clock time, so a bare date drops it. For a task's due date the same
        // form is accepted.
        QTest::newRow("date without time")
            << QByteArray("{'id':'a','title':'T','start':'2026-03-12','end':'10:00'}") << QString() << QString() << 0.0;
        QTest::newRow("all day") << QByteArray("{'id':'a','title':'T','allDay':true,'start':'09:00','end':'10:00'}")
                                 << QString() << QString() << 0.0;
        // The text 'true' is not the JSON boolean, so the event is kept as a timed one.
        QTest::newRow("all day as text is not")
            << QByteArray("{'id':'a','title':'T','all_day':'true','start':'09:00','end':'10:00'}")
            << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:00"_s << 3600.0;
        // The part before midnight is cut: 22:00 to 01:00 becomes 00:00 to 01:00, hence 3600
        // seconds instead of 10800. The id names the requested day, not the day on which the event
        // began.
        QTest::newRow("began the evening before")
            << QByteArray("{'id':'a','title':'T','start':'2026-03-11T22:00:00','end':'2026-03-12T01:00:00'}")
            << u"yarvo:a@2026-03-12"_s << u"2026-03-12 00:00"_s << 3600.0;
        QTest::newRow("ended before the day")
            << QByteArray("{'id':'a','title':'T','start':'2026-03-11 08:00','end':'2026-03-11 09:00'}") << QString()
            << QString() << 0.0;
        // The cut falls at the end of the following day: 16 hours left on 12 March plus 24 on 13
        // March make 40.
        QTest::newRow("five days are cut after two")
            << QByteArray("{'id':'a','title':'T','start':'2026-03-12T08:00','end':'2026-03-17T08:00'}")
            << u"yarvo:a@2026-03-12"_s << u"2026-03-12 08:00"_s << 40 * 3600.0;
        QTest::newRow("duration in minutes")
            << QByteArray("{'id':'a','title':'T','start':'09:00','durationMinutes':45}") << u"yarvo:a@2026-03-12"_s
            << u"2026-03-12 09:00"_s << 2700.0;
        // Numeric text is not converted, and with no 'end' to fall back on the event has no length
        // and is dropped.
        QTest::newRow("duration as text")
            << QByteArray("{'id':'a','title':'T','start':'09:00','duration':'45'}") << QString() << QString() << 0.0;
        QTest::newRow("duration too big for a point in time")
            << QByteArray("{'id':'a','title':'T','start':'09:00','duration':1e300}") << QString() << QString() << 0.0;
        // The end is not moved to the next day to make sense of the pair.
        QTest::newRow("end before start")
            << QByteArray("{'id':'a','title':'T','start':'10:00','end':'09:00'}") << QString() << QString() << 0.0;
        // 1773302400 is 08:00 UTC on 12 March 2026, which is 09:00 in Berlin. The next row gives
        // the same instant in milliseconds, so the unit has to be told from the size of the
        // number.
        QTest::newRow("seconds since 1970") << QByteArray("{'id':'a','title':'T','start':1773302400,'end':1773306000}")
                                            << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:00"_s << 3600.0;
        QTest::newRow("milliseconds since 1970")
            << QByteArray("{'id':'a','title':'T','start':1773302400000,'end':1773306000000}") << u"yarvo:a@2026-03-12"_s
            << u"2026-03-12 09:00"_s << 3600.0;
        QTest::newRow("number out of range")
            << QByteArray("{'id':'a','title':'T','start':1e300,'end':'10:00'}") << QString() << QString() << 0.0;
        // Start is 08:00:00.250 UTC and end is 09:00 UTC, so 3600 - 0.25 = 3599.75 seconds remain.
        // The offsets differ, which makes a comparison of the bare clock times wrong.
        QTest::newRow("with zone and fraction") << QByteArray(
            "{'id':'a','title':'T','startsAt':'2026-03-12T08:00:00.250Z','endsAt':'2026-03-12T10:00:00+01:00'}")
                                                << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:00"_s << 3599.75;
        QTest::newRow("local forms with a space")
            << QByteArray("{'id':'a','title':'T','from':'2026-03-12 09:00:00','to':'2026-03-12 09:30'}")
            << u"yarvo:a@2026-03-12"_s << u"2026-03-12 09:00"_s << 1800.0;
        // 30 February is rejected rather than rolled over into March.
        QTest::newRow("no such day") << QByteArray("{'id':'a','title':'T','start':'2026-02-30T09:00','end':'10:00'}")
                                     << QString() << QString() << 0.0;
        QTest::newRow("not one of the forms")
            << QByteArray("{'id':'a','title':'T','start':'12.03.2026 09:00','end':'10:00'}") << QString() << QString()
            << 0.0;
        QTest::newRow("start as an object")
            << QByteArray("{'id':'a','title':'T','start':{'dateTime':'09:00'},'end':'10:00'}") << QString() << QString()
            << 0.0;
    }
    void shouldMapAnEventIntoTheRequestedDay()
    {
        QFETCH(QByteArray, event);
        QFETCH(QString, id);
        QFETCH(QString, start);
        QFETCH(double, duration);

        const YarvoMapper::Agenda agenda = mapped("{'events':[" + event + "]}");

        if (id.isEmpty()) {
            QVERIFY(agenda.events.isEmpty());
            return;
        }
        // Has to come before first(), which must not be called on an empty list; a failed QCOMPARE
        // leaves the function.
        QCOMPARE(agenda.events.size(), 1);
        const PlanItem &item = agenda.events.first();
        QCOMPARE(item.id, id);
        QCOMPARE(local(item.start), start);
        QCOMPARE(item.duration, duration);
    }

    void shouldMakeAFixedProjectItemWithDetails()
    {
        // Uses the alternative names 'uid', 'summary' and 'place', and a calendar given as an
        // object whose title is taken. The doubled backslash reaches the JSON decoder as an
        // escaped newline.
        const YarvoMapper::Agenda agenda = mapped(
            "{'events':[{'uid':'ev-1','summary':'Review','start':'09:00','end':'10:00','calendar':{'title':'Work'},"
            "'place':'  Room 4 \\n','description':'','hangoutLink':'https://meet.example/abc'}]}");

        PlanItem expected;
        expected.id = u"yarvo:ev-1@2026-03-12"_s;
        expected.title = u"Review"_s;
        expected.category = Category::Project;
        expected.start = at(berlin, u"2026-03-12 09:00"_s);
        expected.duration = 3600;
        expected.isFixed = true;
        expected.source = ItemSource::Yarvo;
        // The source key has no day, unlike the id, so it identifies the event at its source
        // independently of the day asked for.
        expected.sourceKeys = { u"yarvo:ev-1"_s };
        // The place arrives trimmed, and the empty description becomes an absent value instead of
        // an empty string.
        expected.details = ItemDetails { u"Work"_s, u"Room 4"_s, std::nullopt, u"https://meet.example/abc"_s, {} };
        QCOMPARE(agenda.events, QList<PlanItem> { expected });
    }

    void shouldMapAnOpenTask_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("id"); // empty: the task is dropped
        QTest::addColumn<QString>("deadline"); // local time in Berlin; empty: none
        QTest::addColumn<double>("estimate");

        // Without an estimate a task gets 30 minutes, that is 1800 seconds.
        QTest::newRow("plain") << QByteArray("{'id':'a','title':'T'}") << u"yarvo:a"_s << QString() << 1800.0;
        QTest::newRow("numeric identifier")
            << QByteArray("{'id':42,'text':'T'}") << u"yarvo:42"_s << QString() << 1800.0;
        QTest::newRow("completed") << QByteArray("{'id':'a','title':'T','completed':true}") << QString() << QString()
                                   << 0.0;
        QTest::newRow("done as text is not")
            << QByteArray("{'id':'a','title':'T','done':'true'}") << u"yarvo:a"_s << QString() << 1800.0;
        QTest::newRow("cancelled in capitals")
            << QByteArray("{'id':'a','title':'T','status':'Cancelled'}") << QString() << QString() << 0.0;
        // Status ignores letter case but is not trimmed: 'cancelled ' matches nothing and the task
        // stays open.
        QTest::newRow("status with a trailing space")
            << QByteArray("{'id':'a','title':'T','status':'cancelled '}") << u"yarvo:a"_s << QString() << 1800.0;
        // Short estimates are raised to five minutes: 3 * 60 = 180 becomes 300.
        QTest::newRow("three minutes") << QByteArray("{'id':'a','title':'T','estimateMinutes':3}") << u"yarvo:a"_s
                                       << QString() << 300.0;
        QTest::newRow("ninety minutes") << QByteArray("{'id':'a','title':'T','estimate_minutes':90}") << u"yarvo:a"_s
                                        << QString() << 5400.0;
        QTest::newRow("fractional minutes")
            << QByteArray("{'id':'a','title':'T','duration':7.5}") << u"yarvo:a"_s << QString() << 450.0;
        // The upper bound is eight hours: 600 * 60 = 36000 becomes 28800.
        QTest::newRow("more than eight hours")
            << QByteArray("{'id':'a','title':'T','estimate':600}") << u"yarvo:a"_s << QString() << 28800.0;
        // An unusable estimate costs only the estimate: the default applies and the task is kept.
        QTest::newRow("minutes as text") << QByteArray("{'id':'a','title':'T','estimateMinutes':'90'}") << u"yarvo:a"_s
                                         << QString() << 1800.0;
        // Surrounding white space is ignored, and a bare day means its last minute on the local
        // clock.
        QTest::newRow("due day without time") << QByteArray("{'id':'a','title':'T','due':' 2026-03-14\\t'}")
                                              << u"yarvo:a"_s << u"2026-03-14 23:59"_s << 1800.0;
        // This day has 23 hours in Berlin. Adding 23:59 hours to its midnight would land at 00:59
        // on 30 March, so the deadline must be found by clock time.
        QTest::newRow("due day that loses an hour") << QByteArray("{'id':'a','title':'T','dueDate':'2026-03-29'}")
                                                    << u"yarvo:a"_s << u"2026-03-29 23:59"_s << 1800.0;
        QTest::newRow("due with zone") << QByteArray("{'id':'a','title':'T','deadline':'2026-03-14T07:30:00Z'}")
                                       << u"yarvo:a"_s << u"2026-03-14 08:30"_s << 1800.0;
        // Clocks jump from 02:00 to 03:00, so 02:30 does not exist and moves to the end of the
        // gap.
        QTest::newRow("local time in the spring gap")
            << QByteArray("{'id':'a','title':'T','scheduledAt':'2026-03-29T02:30:00'}") << u"yarvo:a"_s
            << u"2026-03-29 03:00"_s << 1800.0;
        QTest::newRow("time of day") << QByteArray("{'id':'a','title':'T','date':'17:45'}") << u"yarvo:a"_s
                                     << u"2026-03-12 17:45"_s << 1800.0;
        // A bad deadline is left out while the task survives, whereas a bad start drops an event.
        QTest::newRow("no such hour") << QByteArray("{'id':'a','title':'T','due':'25:00'}") << u"yarvo:a"_s << QString()
                                      << 1800.0;
        QTest::newRow("date number out of range")
            << QByteArray("{'id':'a','title':'T','due':1e18}") << u"yarvo:a"_s << QString() << 1800.0;
        // With the offset applied this is 00:30 UTC on 1 January of the year 10000, so the check
        // has to look at the instant and not at the year as written.
        QTest::newRow("past the years a file can hold")
            << QByteArray("{'id':'a','title':'T','due':'9999-12-31T23:30:00-01:00'}") << u"yarvo:a"_s << QString()
            << 1800.0;
    }
    void shouldMapAnOpenTask()
    {
        QFETCH(QByteArray, task);
        QFETCH(QString, id);
        QFETCH(QString, deadline);
        QFETCH(double, estimate);

        const YarvoMapper::Agenda agenda = mapped("{'tasks':[" + task + "]}");

        if (id.isEmpty()) {
            QVERIFY(agenda.tasks.isEmpty());
            return;
        }
        QCOMPARE(agenda.tasks.size(), 1);
        const OpenTask &result = agenda.tasks.first();
        QCOMPARE(result.id, id);
        // A missing deadline becomes an empty string, so both outcomes fit one text column.
        QCOMPARE(result.deadline ? local(*result.deadline) : QString(), deadline);
        QCOMPARE(result.estimate, estimate);
    }

    void shouldMakeAnOpenFocusTask()
    {
        const YarvoMapper::Agenda agenda
            = mapped("{'tasks':[{'id':'t-1','name':'Write','due':'2026-03-12T16:00:00+01:00'}]}");

        OpenTask expected;
        expected.id = u"yarvo:t-1"_s;
        expected.title = u"Write"_s;
        expected.category = Category::Focus;
        expected.estimate = 1800;
        // Written with +01:00 in the payload, which is Berlin's offset in March, so both sides
        // name the same instant.
        expected.deadline = at(berlin, u"2026-03-12 16:00"_s);
        expected.source = ItemSource::Yarvo;
        expected.sourceKeys = { u"yarvo:t-1"_s };
        expected.minChunk = 1800;
        QCOMPARE(agenda.tasks, QList<OpenTask> { expected });
    }

    void shouldReadTimesOfDayOnTheRequestedDayInItsZone()
    {
        // Kathmandu is 5:45 ahead: the clock time is read on that calendar, not in UTC.
        const Calendar kathmandu = calendarIn("Asia/Kathmandu");
        const QDateTime day = at(kathmandu, u"2026-06-01 12:00"_s);

        const YarvoMapper::Agenda agenda = YarvoMapper::map(
            value("{'events':[{'id':'a','title':'T','start':'00:30','end':'01:00'}]}"), day, kathmandu);

        QCOMPARE(agenda.events.size(), 1);
        // 00:30 minus 5:45 falls on the previous day in UTC, while the id checked next must still
        // carry the local date, 1 June.
        QCOMPARE(agenda.events.first().start, LocalTime::utc(u"2026-05-31T18:45:00Z"_s));
        QCOMPARE(agenda.events.first().id, u"yarvo:a@2026-06-01"_s);
    }
};

} // namespace tst_yarvomapper

// No application object is created. The test class lives in a .cpp file, so its moc output has to
// be included below.
QTEST_APPLESS_MAIN(tst_yarvomapper::TestYarvoMapper)
#include "tst_yarvomapper.moc"
