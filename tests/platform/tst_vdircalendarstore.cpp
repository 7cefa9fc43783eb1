/*
 * Tests a calendar store that keeps its data as folders of iCalendar files: the tests write such
 * files, read them through the store and compare the results, and for to-dos also the bytes
 * written back. Events and to-dos have a root folder each, whose subfolders are the collections,
 * and settings point the store to both roots. Time comes from a simulated clock standing on the
 * day before Berlin's clocks go forward, which fixes the windows and stamps expected. Asynchronous
 * reads are run to their end by await, while setCompleted answers at once.
 */
#include "LocalTime.h"
#include "SimulatedClock.h"
#include "vdir/VdirCalendarStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

using namespace Qt::StringLiterals;
namespace tst_vdircalendarstore {

using Kind = CalendarStore::Kind;
using Access = CalendarStore::Access;

namespace {

// The TZID is deliberately no name a system zone database knows, so times that use it can only be
// resolved through these rules. The offset is +01:00 in winter and +02:00 from the last Sunday in
// March.
const QByteArray berlinZone = R"(BEGIN:VTIMEZONE
TZID:Berlin from the file
BEGIN:STANDARD
DTSTART:19701025T030000
RRULE:FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU
TZOFFSETFROM:+0200
TZOFFSETTO:+0100
END:STANDARD
BEGIN:DAYLIGHT
DTSTART:19700329T020000
RRULE:FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU
TZOFFSETFROM:+0100
TZOFFSETTO:+0200
END:DAYLIGHT
END:VTIMEZONE
)";

// The body must use bare line feeds and end with one. Every line feed becomes CRLF here, so a body
// that already had CRLF would end up with a doubled carriage return.
QByteArray calendar(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + body + "END:VCALENDAR\n";
    text.replace("\n", "\r\n");
    return text;
}

QByteArray vevent(const QByteArray &uid, const QByteArray &lines)
{
    return "BEGIN:VEVENT\nUID:" + uid + "\nDTSTAMP:20260301T000000Z\n" + lines + "END:VEVENT\n";
}

// Creates missing parent folders, so writing a file also creates its collection. A failed QVERIFY
// records the failure but returns only from this helper, not from the test that called it.
void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// A file that cannot be opened reads as empty, so a check for expected contents fails on it
// instead of stopping the run.
QByteArray read(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Blocks in a nested event loop until the coroutine is done, so anything the task refers to has to
// live only as long as this call.
template<typename T> T await(QCoro::Task<T> task)
{
    return QCoro::waitFor(std::move(task));
}

// Puts an event on one line so that a whole read can be compared as a sorted list. The start is
// converted to UTC, while the end is printed in the zone it carries, which in the expectations
// below is UTC too. The flags come just before the bracket with the calendar's title, each
// followed by a space.
QString line(const CalendarEvent &e)
{
    QString flags;
    if (e.allDay)
        flags += u"all-day "_s;
    if (e.cancelled)
        flags += u"cancelled "_s;
    if (e.declined)
        flags += u"declined "_s;
    return u"%1 %2 %3-%4 %5[%6]"_s.arg(
        e.identifier, e.title, e.start.toUTC().toString(Qt::ISODate), e.end.toString(u"HH:mm"), flags, e.calendarTitle);
}

} // namespace

// The members are shared by the tests, but init resets the folder and the settings before each
// one. The stores refer to the settings and the clock, so these must outlive any store a test
// creates.
class TestVdirCalendarStore : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    // Noon in Berlin on a Saturday, with the change to summer time the following night. The stamps
    // 20260328T110000Z expected in rewritten files are this instant.
    SimulatedClock m_clock { LocalTime::utc(u"2026-03-28T11:00:00Z"_s) };
    const Calendar m_berlin = LocalTime::calendarIn("Europe/Berlin");

    QString events() const { return m_dir.filePath(u"calendars"_s); }
    QString todos() const { return m_dir.filePath(u"lists"_s); }

    // Builds a new store on the shared settings, so a second store sees what an earlier one saved
    // there but none of what it held in memory. Tests that never ask for a folder leave the
    // chooser empty.
    std::unique_ptr<VdirCalendarStore> store(VdirCalendarStore::FolderChooser chooser = {})
    {
        return std::make_unique<VdirCalendarStore>(*m_settings, m_clock, std::move(chooser));
    }

private Q_SLOTS:
    // Runs before every test function and every data row. The folder is removed and made again, so
    // files of one test cannot turn up in the next, and the three settings are put back even when
    // the test before changed or removed them. The configured address is what marks an attendee as
    // the user.
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_settings = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        m_settings->setValue(VdirCalendarStore::eventsFolderKey, events());
        m_settings->setValue(VdirCalendarStore::todosFolderKey, todos());
        m_settings->setValue(VdirCalendarStore::addressesKey, QStringList { u"me@example.org"_s });
        QDir().mkpath(events());
        QDir().mkpath(todos());
    }

    // A missing setting and an empty one mean different things: without the key the user was never
    // asked, while an empty value records a cancelled chooser and counts as a denial. A configured
    // folder that does not exist is denied as well.
    void shouldReadAccessFromTheFolderSetting_data()
    {
        QTest::addColumn<QVariant>("folder"); // invalid: no setting at all
        QTest::addColumn<Access>("expected");
        QTest::newRow("no setting") << QVariant() << Access::NotDetermined;
        QTest::newRow("readable folder") << QVariant(u"calendars"_s) << Access::Full;
        QTest::newRow("cancelled chooser") << QVariant(QString()) << Access::Denied;
        QTest::newRow("missing folder") << QVariant(u"gone"_s) << Access::Denied;
    }
    void shouldReadAccessFromTheFolderSetting()
    {
        QFETCH(QVariant, folder);
        QFETCH(Access, expected);
        m_settings->remove(VdirCalendarStore::eventsFolderKey);
        // The rows hold plain names that are resolved inside the temporary folder here. The empty
        // name has to stay as it is, because filePath would turn it into the temporary folder
        // itself, which is readable.
        if (folder.isValid()) {
            const QString name = folder.toString();
            m_settings->setValue(VdirCalendarStore::eventsFolderKey, name.isEmpty() ? name : m_dir.filePath(name));
        }
        QCOMPARE(store()->access(Kind::Events), expected);
    }

    void shouldAskOnceAndKeepTheAnswer()
    {
        m_settings->remove(VdirCalendarStore::eventsFolderKey);
        m_settings->remove(VdirCalendarStore::todosFolderKey);
        QList<Kind> asked;
        // This lambda is a coroutine and reaches its captures through the closure, so the closure
        // must live until the task is done; the store it is handed to does. The list it fills is
        // declared before the store and therefore outlives it.
        auto s = store([&](Kind kind) -> QCoro::Task<std::optional<QString>> {
            asked.append(kind);
            co_return kind == Kind::Events ? std::optional(events()) : std::nullopt;
        });
        // The two kinds are requested alternately, twice each. Only the first request of each kind
        // may reach the chooser, so two questions are recorded for four requests, and the refusal
        // of the to-dos is remembered just like the granted folder.
        await(s->requestAccess(Kind::Events));
        await(s->requestAccess(Kind::Todos));
        await(s->requestAccess(Kind::Events));
        await(s->requestAccess(Kind::Todos));
        QCOMPARE(asked, (QList<Kind> { Kind::Events, Kind::Todos }));
        QCOMPARE(s->access(Kind::Events), Access::Full);
        QCOMPARE(s->access(Kind::Todos), Access::Denied);
        QCOMPARE(m_settings->value(VdirCalendarStore::todosFolderKey), QVariant(QString()));
    }

    // After a denial the user may pick another folder; cancelling that keeps what was there.
    void shouldChooseAgainAndKeepTheLastAnswerOnCancel()
    {
        m_settings->setValue(VdirCalendarStore::todosFolderKey, QString());
        std::optional<QString> answer;
        // The answer is captured by reference, so changing the variable between calls decides what
        // the next choice returns. No value stands for a cancelled chooser.
        auto s = store([&](Kind) -> QCoro::Task<std::optional<QString>> { co_return answer; });
        QCOMPARE(s->access(Kind::Todos), Access::Denied);

        await(s->chooseAgain(Kind::Todos));
        QCOMPARE(s->access(Kind::Todos), Access::Denied);
        answer = todos();
        await(s->chooseAgain(Kind::Todos));
        QCOMPARE(s->access(Kind::Todos), Access::Full);
        // Cancelling now must leave the granted folder in the setting. That differs from a
        // cancelled first request, which is stored as a denial.
        answer.reset();
        await(s->chooseAgain(Kind::Todos));

        QCOMPARE(s->access(Kind::Todos), Access::Full);
        QCOMPARE(m_settings->value(VdirCalendarStore::todosFolderKey).toString(), todos());
    }

    void shouldExpandEventsIntoTheWindow()
    {
        const QString work = events() + u"/work"_s;
        const QString home = events() + u"/home"_s;
        // The trailing line feed must not show up in the title, which is expected as "Work". The
        // other collection has no such file, so its folder name "home" serves as the title.
        write(work + u"/displayname"_s, "Work\n");
        // Daily at 09:00 Berlin time across the spring change: 08:00Z before, 07:00Z after. The
        // 28th is moved to 10:30, the 30th is excluded.
        write(work + u"/series.ics"_s,
            calendar(berlinZone
                + vevent("series",
                    "SUMMARY:Standup\nDTSTART;TZID=Berlin from the file:20260326T090000\n"
                    "DTEND;TZID=Berlin from the file:20260326T091500\nRRULE:FREQ=DAILY;COUNT=10\n"
                    "EXDATE;TZID=Berlin from the file:20260330T090000\n")
                + vevent("series",
                    "SUMMARY:Standup (moved)\nRECURRENCE-ID;TZID=Berlin from the file:20260328T090000\n"
                    "DTSTART;TZID=Berlin from the file:20260328T103000\n"
                    "DTEND;TZID=Berlin from the file:20260328T104500\n")));
        // This zone is not defined in the file and has to come from the system. New York is
        // already on summer time, so 08:00 there is 12:00 UTC, and the 45 minutes end at 12:45.
        write(work + u"/system-zone.ics"_s,
            calendar(vevent("ny", "SUMMARY:Call\nDTSTART;TZID=America/New_York:20260328T080000\nDURATION:PT45M\n")));
        // A time without a zone is taken in the calendar passed to the read: 14:00 on the 29th is
        // Berlin summer time, hence 12:00 UTC.
        write(work + u"/floating.ics"_s,
            calendar(vevent("floating", "SUMMARY:Lunch\nDTSTART:20260329T140000\nDTEND:20260329T150000\n")));
        // An all-day event is expected at midnight UTC of its date and not at Berlin's midnight,
        // which would be 23:00 UTC on the day before.
        write(work + u"/allday.ics"_s,
            calendar(vevent("allday", "SUMMARY:Trip\nDTSTART;VALUE=DATE:20260328\nDTEND;VALUE=DATE:20260329\n")));
        // With neither an end nor a duration, the event ends where it starts.
        write(work + u"/point.ics"_s, calendar(vevent("point", "SUMMARY:Deadline\nDTSTART:20260328T160000Z\n")));
        // The user's own address is written in another case than in the settings and still has to
        // match. The acceptance of the other attendee must not hide the refusal.
        write(work + u"/declined.ics"_s,
            calendar(vevent("declined",
                "SUMMARY:Review\nDTSTART:20260328T130000Z\nDTEND:20260328T140000Z\n"
                "ATTENDEE;PARTSTAT=ACCEPTED:mailto:other@example.org\n"
                "ATTENDEE;PARTSTAT=DECLINED:mailto:Me@Example.org\n")));
        // Only someone else declined here, so the event must come back without the declined flag.
        write(work + u"/others-declined.ics"_s,
            calendar(vevent("accepted",
                "SUMMARY:Planning\nDTSTART:20260328T140000Z\nDTEND:20260328T150000Z\n"
                "ATTENDEE;PARTSTAT=DECLINED:mailto:other@example.org\n")));
        write(work + u"/cancelled.ics"_s,
            calendar(vevent("cancelled",
                "SUMMARY:Gone\nSTATUS:CANCELLED\nDTSTART:20260328T150000Z\n"
                "DTEND:20260328T153000Z\n")));
        // A file that cannot be parsed must not spoil the others in its collection, and a file
        // without the .ics ending yields nothing.
        write(work + u"/broken.ics"_s, "this is no calendar");
        write(work + u"/notes.txt"_s, "not read at all");
        // The same UID lies in two collections. One copy may come back, and it is the one in
        // "home", which sorts before "work".
        write(home + u"/a.ics"_s,
            calendar(vevent("twice",
                "SUMMARY:Home copy\nDTSTART:20260329T170000Z\n"
                "DTEND:20260329T180000Z\n")));
        write(work + u"/twice.ics"_s,
            calendar(vevent("twice",
                "SUMMARY:Work copy\nDTSTART:20260329T170000Z\n"
                "DTEND:20260329T180000Z\n")));
        write(work + u"/outside.ics"_s,
            calendar(vevent("outside", "SUMMARY:Later\nDTSTART:20260405T090000Z\nDTEND:20260405T100000Z\n")));

        // In UTC the window runs from 23:00 on the 27th to 22:00 on the 30th: the first midnight
        // is still winter time, the second already summer time.
        const auto from = LocalTime::at(m_berlin, u"2026-03-28 00:00"_s);
        const auto to = LocalTime::at(m_berlin, u"2026-03-31 00:00"_s);
        // The temporary store lives to the end of the full expression, so it is still there while
        // await runs its coroutine.
        const auto read = await(store()->events(from, to, m_berlin));
        QVERIFY(read.items);
        QStringList lines;
        for (const CalendarEvent &e : *read.items)
            lines << line(e);
        // Sorted as text, which is why the moved Standup comes before the later one: the opening
        // bracket sorts before the digit 2.
        lines.sort();
        QCOMPARE(lines,
            (QStringList {
                u"accepted Planning 2026-03-28T14:00:00Z-15:00 [Work]"_s,
                u"allday Trip 2026-03-28T00:00:00Z-00:00 all-day [Work]"_s,
                u"cancelled Gone 2026-03-28T15:00:00Z-15:30 cancelled [Work]"_s,
                u"declined Review 2026-03-28T13:00:00Z-14:00 declined [Work]"_s,
                u"floating Lunch 2026-03-29T12:00:00Z-13:00 [Work]"_s,
                u"ny Call 2026-03-28T12:00:00Z-12:45 [Work]"_s,
                u"point Deadline 2026-03-28T16:00:00Z-16:00 [Work]"_s,
                u"series Standup (moved) 2026-03-28T09:30:00Z-09:45 [Work]"_s,
                u"series Standup 2026-03-29T07:00:00Z-07:15 [Work]"_s,
                u"twice Home copy 2026-03-29T17:00:00Z-18:00 [home]"_s,
            }));
    }

    void shouldFailTheReadOnAnIoError()
    {
        write(events() + u"/work/a.ics"_s, calendar(vevent("a", "DTSTART:20260328T090000Z\n")));
        auto s = store();
        // Root can read a folder whatever its permissions are, so this half can only be tested as
        // another user.
        if (geteuid() != 0) {
            QFile::setPermissions(events() + u"/work"_s, QFileDevice::Permissions());
            const auto read = await(s->events(m_clock.now(), m_clock.now().addDays(1), m_berlin));
            // The permissions are put back before anything is checked. A failing check leaves the
            // function, and the next init could not empty a folder that is still locked.
            QFile::setPermissions(
                events() + u"/work"_s, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            // A collection that cannot be read costs only itself.
            QVERIFY(read.items);
            QCOMPARE(read.unreadable, QStringList { u"work"_s });
        }
        // With the root folder itself gone there is nothing to read from, so the result has no
        // items at all. That tells a failed read from an empty calendar.
        QVERIFY(QDir(events()).removeRecursively());
        QVERIFY(!await(s->events(m_clock.now(), m_clock.now().addDays(1), m_berlin)).items);
    }

    void shouldWriteCompletionBackIntoTheFile()
    {
        const QString path = todos() + u"/inbox/tax.ics"_s;
        write(path,
            calendar("BEGIN:VTODO\nUID:tax\nDTSTAMP:20260301T000000Z\nSUMMARY:Taxes\nDUE;VALUE=DATE:20260331\n"
                     "CATEGORIES:home\nX-OTHER-APP:keep me\nEND:VTODO\n"));
        // The next three are closed in different ways: by their status, by a completion time
        // without any status, and by being cancelled. None may be listed, so two of the five files
        // remain.
        write(todos() + u"/inbox/done.ics"_s,
            calendar("BEGIN:VTODO\nUID:done\nSUMMARY:Old\nSTATUS:COMPLETED\nEND:VTODO\n"));
        write(todos() + u"/inbox/closed.ics"_s,
            calendar("BEGIN:VTODO\nUID:closed\nSUMMARY:Old\nCOMPLETED:20260301T000000Z\nEND:VTODO\n"));
        write(todos() + u"/inbox/dropped.ics"_s,
            calendar("BEGIN:VTODO\nUID:dropped\nSUMMARY:Old\nSTATUS:CANCELLED\nEND:VTODO\n"));
        write(todos() + u"/inbox/call.ics"_s,
            calendar("BEGIN:VTODO\nUID:call\nSUMMARY:Call\nDUE;TZID=Europe/Berlin:20260330T100000\nEND:VTODO\n"));
        auto s = store();
        const auto titles = [&] {
            QStringList list;
            for (const CalendarTodo &todo : await(s->todos()).items.value_or(QList<CalendarTodo> {}))
                list << todo.identifier;
            list.sort();
            return list;
        };
        const auto first = await(s->todos());
        QVERIFY(first.items);
        QCOMPARE(first.items->size(), 2);
        // A due date without a time must stay a plain date, with no hour filled in.
        DateComponents due;
        due.year = 2026;
        due.month = 3;
        due.day = 31;
        QCOMPARE(first.items->at(1).due, std::optional(due)); // "tax" comes after "call" by file name
        // The items come in the order of the file names, so index 0 is "call". It is due at 10:00
        // in Berlin on the 30th, which is summer time and hence 08:00 UTC.
        QCOMPARE(CalendarMapping::deadline(first.items->at(0).due, m_berlin),
            std::optional(LocalTime::utc(u"2026-03-30T08:00:00Z"_s)));

        // The result carries a failure if there is one, so no value means that the file was
        // written.
        QCOMPARE(s->setCompleted(u"tax"_s, true), std::nullopt);
        const QByteArray done = read(path);
        QVERIFY(done.contains("STATUS:COMPLETED"));
        QVERIFY(done.contains("COMPLETED:20260328T110000Z"));
        QVERIFY(done.contains("PERCENT-COMPLETE:100"));
        QVERIFY(done.contains("X-OTHER-APP:keep me"));
        QVERIFY(done.contains("CATEGORIES:home"));
        QCOMPARE(titles(), QStringList { u"call"_s });

        QCOMPARE(s->setCompleted(u"tax"_s, false), std::nullopt);
        const QByteArray reopened = read(path);
        QVERIFY(reopened.contains("STATUS:NEEDS-ACTION"));
        // The colon matters: it matches the COMPLETED property, but neither a status line nor
        // PERCENT-COMPLETE.
        QVERIFY(!reopened.contains("COMPLETED:"));
        QVERIFY(reopened.contains("PERCENT-COMPLETE:0"));
        QCOMPARE(titles(), (QStringList { u"call"_s, u"tax"_s }));

        QCOMPARE(s->setCompleted(u"nothing"_s, true), CalendarStore::Failure::NotFound);
        // An identifier must not act as a path, even where that path would lead to an existing
        // file.
        QCOMPARE(s->setCompleted(u"../inbox/tax"_s, true), CalendarStore::Failure::NotFound);
        QFile::remove(path);
        // The store listed this to-do a moment ago. With its file gone the completion must be
        // refused, and no file may be made up for it.
        QCOMPARE(s->setCompleted(u"tax"_s, true), CalendarStore::Failure::NotFound);
    }

    // A tick rewrites only the lines of the completion; what other programs keep in the file
    // (their own components, values no parser understands, folding, line ends) stays byte for byte.
    void shouldChangeOnlyTheLinesOfTheCompletion_data()
    {
        // Each row holds the same file in three states. The sequence number counts every rewrite,
        // from none to 1 and 2 in the first row and from 3 to 4 and 5 in the second. DTSTAMP and
        // LAST-MODIFIED take the clock's time. Reopening removes the COMPLETED line but keeps the
        // status and the percentage with new values. Properties that were absent are added after
        // the to-do's own ones, ahead of a nested alarm.
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("done");
        QTest::addColumn<QByteArray>("reopened");
        const QByteArray head = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//hand//EN\r\n";
        const QByteArray other = "BEGIN:X-OTHER-APP\r\nX-SETTING:keep;me\r\nEND:X-OTHER-APP\r\n";
        QTest::newRow("crlf, foreign component, unparseable property") << head + other
                + "BEGIN:VTODO\r\nUID:tax\r\nDTSTAMP:20260301T000000Z\r\nSUMMARY:Taxes\r\nGEO:not;a;number\r\n"
                  "X-FOLDED:a value long enough that the writer folded it over the seventy-fifth\r\n  octet\r\n"
                  "END:VTODO\r\nEND:VCALENDAR\r\n"
                                                                       << head + other
                + "BEGIN:VTODO\r\nUID:tax\r\nDTSTAMP:20260328T110000Z\r\nSUMMARY:Taxes\r\nGEO:not;a;number\r\n"
                  "X-FOLDED:a value long enough that the writer folded it over the seventy-fifth\r\n  octet\r\n"
                  "STATUS:COMPLETED\r\nCOMPLETED:20260328T110000Z\r\nPERCENT-COMPLETE:100\r\n"
                  "LAST-MODIFIED:20260328T110000Z\r\nSEQUENCE:1\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"
                                                                       << head + other
                + "BEGIN:VTODO\r\nUID:tax\r\nDTSTAMP:20260328T110000Z\r\nSUMMARY:Taxes\r\nGEO:not;a;number\r\n"
                  "X-FOLDED:a value long enough that the writer folded it over the seventy-fifth\r\n  octet\r\n"
                  "STATUS:NEEDS-ACTION\r\nPERCENT-COMPLETE:0\r\n"
                  "LAST-MODIFIED:20260328T110000Z\r\nSEQUENCE:2\r\nEND:VTODO\r\nEND:VCALENDAR\r\n";
        // As todoman writes: line feeds only, the status present, an alarm inside the to-do.
        QTest::newRow("lf, status in place, alarm")
            << QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\nBEGIN:VTODO\nUID:call\n"
                          "STATUS:NEEDS-ACTION\nSUMMARY:Call\nSEQUENCE:3\nDTSTAMP:20260301T000000Z\n"
                          "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n")
            << QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\nBEGIN:VTODO\nUID:call\n"
                          "STATUS:COMPLETED\nSUMMARY:Call\nSEQUENCE:4\nDTSTAMP:20260328T110000Z\n"
                          "COMPLETED:20260328T110000Z\nPERCENT-COMPLETE:100\nLAST-MODIFIED:20260328T110000Z\n"
                          "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n")
            << QByteArray("BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//todoman//EN\nBEGIN:VTODO\nUID:call\n"
                          "STATUS:NEEDS-ACTION\nSUMMARY:Call\nSEQUENCE:5\nDTSTAMP:20260328T110000Z\n"
                          "PERCENT-COMPLETE:0\nLAST-MODIFIED:20260328T110000Z\n"
                          "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM\nEND:VTODO\nEND:VCALENDAR\n");
    }
    void shouldChangeOnlyTheLinesOfTheCompletion()
    {
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, done);
        QFETCH(QByteArray, reopened);
        const QString path = todos() + u"/inbox/item.ics"_s;
        write(path, before);
        // This is mode 0640. The check below can thus notice when rewriting the file drops the
        // group's access or opens the file to others.
        const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
        QVERIFY(QFile::setPermissions(path, permissions));
        auto s = store();
        const auto first = await(s->todos());
        QVERIFY(first.items);
        QCOMPARE(first.items->size(), 1);
        // The identifier is taken from the read because the rows use different UIDs.
        const QString identifier = first.items->first().identifier;

        QCOMPARE(s->setCompleted(identifier, true), std::nullopt);
        QCOMPARE(read(path), done);
        // The "user" bits only repeat those of whoever runs the test.
        const auto userBits = QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
        QCOMPARE(QFile::permissions(path) & ~userBits, permissions);
        // Written already: the file stays as it is.
        QCOMPARE(s->setCompleted(identifier, true), std::nullopt);
        // Comparing all bytes also shows that the sequence number did not go up, so repeating a
        // tick gives sync tools nothing to pick up.
        QCOMPARE(read(path), done);
        QCOMPARE(s->setCompleted(identifier, false), std::nullopt);
        // The reopened state builds on the completed one, not on the original: the sequence number
        // goes on counting and the new lines remain.
        QCOMPARE(read(path), reopened);
    }

    // Ticking one occurrence of a series moves the series on to its next one, as vdir tools and
    // CalDAV clients do; the series itself is completed only after its last occurrence.
    void shouldCompleteOneOccurrenceOfARecurringTodo()
    {
        const QString path = todos() + u"/inbox/plants.ics"_s;
        // Builds the whole file for a given start and due date. The extra lines go right before
        // the end of the to-do, where the store is expected to add its own.
        const auto series = [](const QByteArray &start, const QByteArray &due, const QByteArray &rest) {
            return calendar("BEGIN:VTODO\nUID:plants\nDTSTAMP:20260301T000000Z\nSUMMARY:Water plants\n"
                            "DTSTART;VALUE=DATE:"
                + start + "\nDUE;VALUE=DATE:" + due + "\nRRULE:FREQ=WEEKLY;COUNT=3\nEXDATE;VALUE=DATE:20260330\n" + rest
                + "END:VTODO\n");
        };
        write(path, series("20260323", "20260324", ""));
        auto s = store();
        // Gives the only open to-do, or an empty one when the read failed or found a different
        // number. The identifier checks then fail before anything reads its due date.
        const auto open = [&] {
            const auto read = await(s->todos());
            return read.items && read.items->size() == 1 ? read.items->first() : CalendarTodo {};
        };
        const CalendarTodo first = open();
        // An occurrence is named by the UID and its start date, not by its due date of the 24th.
        QCOMPARE(first.identifier, u"plants#20260323"_s);
        QCOMPARE(first.due->day, 24);

        QCOMPARE(s->setCompleted(first.identifier, true), std::nullopt);
        // The 30th is excluded: the 6th is next, the last of the three the rule makes.
        const QByteArray stamp = "LAST-MODIFIED:20260328T110000Z\nSEQUENCE:1\n";
        // The rule makes the 23rd, the 30th and the 6th of April. Moving on to the 6th uses up two
        // of them, the excluded one included, so COUNT falls from 3 to 1; left at 3, the series
        // would run two weeks too long. The due date moves by the same 14 days, from March 24 to
        // April 7.
        QByteArray moved = series("20260406", "20260407", stamp).replace("COUNT=3", "COUNT=1");
        moved.replace("DTSTAMP:20260301T000000Z", "DTSTAMP:20260328T110000Z");
        QCOMPARE(read(path), moved);
        const CalendarTodo next = open();
        QCOMPARE(next.identifier, u"plants#20260406"_s);
        QCOMPARE(next.due->day, 7);
        // The first occurrence is already behind the series. Ticking it again must succeed without
        // moving the series a second time.
        QCOMPARE(s->setCompleted(first.identifier, true), std::nullopt);
        QCOMPARE(read(path), moved);

        // Reopening that occurrence moves the series back, once.
        QCOMPARE(s->setCompleted(first.identifier, false), std::nullopt);
        QCOMPARE(open().identifier, first.identifier);
        // The count must be restored together with the dates, or every tick that is taken back
        // would shorten the series.
        QVERIFY(read(path).contains("COUNT=3"));
        QCOMPARE(s->setCompleted(first.identifier, false), std::nullopt);
        QCOMPARE(open().identifier, first.identifier);

        // The last occurrence completes the series.
        QCOMPARE(s->setCompleted(first.identifier, true), std::nullopt);
        QCOMPARE(s->setCompleted(u"plants#20260406"_s, true), std::nullopt);
        QVERIFY(read(path).contains("STATUS:COMPLETED"));
        // Completing the last occurrence leaves the dates where they are, as there is no next one
        // to move to.
        QVERIFY(read(path).contains("DTSTART;VALUE=DATE:20260406"));
        QVERIFY(!await(s->todos()).items->size());

        // An occurrence another program moved past is no longer ours to reopen.
        QCOMPARE(s->setCompleted(u"plants#20260323"_s, false), CalendarStore::Failure::NotFound);
        // May 1 is no date the rule makes, so there is nothing to complete.
        QCOMPARE(s->setCompleted(u"plants#20260501"_s, true), CalendarStore::Failure::NotFound);
    }

    // A reopening kept from the last run is written before the store read anything.
    void shouldFindATodoBeforeTheFirstRead()
    {
        const QString path = todos() + u"/inbox/tax.ics"_s;
        write(path, calendar("BEGIN:VTODO\nUID:tax\nSUMMARY:Taxes\nSTATUS:COMPLETED\nEND:VTODO\n"));
        auto s = store();
        // This store has not listed anything yet, so it has to look for the file by itself.
        QCOMPARE(s->setCompleted(u"tax"_s, false), std::nullopt);
        QVERIFY(read(path).contains("STATUS:NEEDS-ACTION"));
        // Here the folder can be read and holds no such to-do, so the answer is definite: not
        // found.
        QCOMPARE(s->setCompleted(u"gone"_s, false), CalendarStore::Failure::NotFound);
        // A folder out of reach at the start (not mounted yet) does not prove the to-do gone.
        m_settings->setValue(VdirCalendarStore::todosFolderKey, m_dir.filePath(u"unmounted"_s));
        // The folder does not exist, so the answer is an input and output failure instead of "not
        // found". A caller can tell from this that trying again later may still work.
        QCOMPARE(store()->setCompleted(u"tax"_s, true), CalendarStore::Failure::Io);
        m_settings->setValue(VdirCalendarStore::todosFolderKey, todos());
        // Moved to another list since the last read.
        QCOMPARE(await(s->todos()).items->size(), 1);
        QVERIFY(QDir().mkpath(todos() + u"/work"_s));
        QVERIFY(QFile::rename(path, todos() + u"/work/tax.ics"_s));
        QCOMPARE(s->setCompleted(u"tax"_s, true), std::nullopt);
        QVERIFY(read(todos() + u"/work/tax.ics"_s).contains("STATUS:COMPLETED"));
    }

    // A rule with a short interval that began long ago costs no more than a new one, and no event
    // gives more than a bounded number of occurrences.
    void shouldBoundRecurrence_data()
    {
        // The window covers March 28 to 30 in Berlin, from 23:00 UTC on the 27th to 22:00 UTC on
        // the 30th. The endless floods are cut at 1000 occurrences, and these must be the first
        // ones inside the window, not the first ones of the rule.
        QTest::addColumn<QByteArray>("lines");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("first");
        QTest::newRow("every second for ever, begun a year ago")
            << QByteArray("DTSTART:20250328T000000Z\nRRULE:FREQ=SECONDLY;COUNT=2000000000\n") << 1000
            << u"2026-03-27T23:00:00Z"_s;
        QTest::newRow("every second without end")
            << QByteArray("DTSTART:20250328T000000Z\nRRULE:FREQ=SECONDLY\n") << 1000 << u"2026-03-27T23:00:00Z"_s;
        // 30,000 days from 1990 reach past 2070, so the count does not end the rule here and noon
        // on each of the three days is found.
        QTest::newRow("daily since 1990, a long count")
            << QByteArray("DTSTART:19900101T120000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=30000\n") << 3
            << u"2026-03-28T12:00:00Z"_s;
        // 12,000 days from 1990 end in 2022, long before the window. Skipping ahead must not lose
        // track of the count and make the rule look endless.
        QTest::newRow("daily since 1990, count run out")
            << QByteArray("DTSTART:19900101T120000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;COUNT=12000\n") << 0 << QString();
        // The UNTIL is itself an occurrence and still belongs to the series, so the 28th and the
        // 29th remain.
        QTest::newRow("daily since 1990, until")
            << QByteArray("DTSTART:19900101T120000Z\nDURATION:PT1H\nRRULE:FREQ=DAILY;UNTIL=20260329T120000Z\n") << 2
            << u"2026-03-28T12:00:00Z"_s;
    }
    void shouldBoundRecurrence()
    {
        QFETCH(QByteArray, lines);
        QFETCH(int, count);
        QFETCH(QString, first);
        write(events() + u"/work/rule.ics"_s, calendar(vevent("rule", "SUMMARY:Rule\n" + lines)));
        const auto read = await(store()->events(
            m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 31)), m_berlin));
        QVERIFY(read.items);
        QCOMPARE(read.items->size(), count);
        // A rule that has run out leaves no first item to look at.
        if (count > 0)
            QCOMPARE(read.items->first().start.toUTC().toString(Qt::ISODate), first);
    }

    // A rule with a COUNT too long to walk ends where the same rule with the UNTIL of its last
    // occurrence ends, also when that lies inside the window.
    void shouldEndACountWhereItsUntilEnds_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("counted");
        QTest::addColumn<QByteArray>("until");
        QTest::addColumn<int>("count"); // by the UNTIL: a minute long, one that ends as the window begins counts
        // From the start to noon on March 28, 2026 there are 451 days and 12 hours, which is
        // 10,836 hours. The start counts as well, hence 10,837. Inside the window lie 23:00 on the
        // 27th and 00:00 to 12:00 on the 28th, together 14.
        QTest::newRow("hourly, a little beyond the steps walked")
            << QByteArray("DTSTART:20250101T000000Z") << QByteArray("FREQ=HOURLY;COUNT=10837")
            << QByteArray("FREQ=HOURLY;UNTIL=20260328T120000Z") << 14;
        // 451 days and 12 hours are 650,160 minutes, plus one for the start. The first to count
        // begins at 22:59 and ends as the window begins; from there to 12:00 are 781 minutes,
        // hence 782 occurrences.
        QTest::newRow("every minute, far beyond the steps walked")
            << QByteArray("DTSTART:20250101T000000Z") << QByteArray("FREQ=MINUTELY;COUNT=650161")
            << QByteArray("FREQ=MINUTELY;UNTIL=20260328T120000Z") << 782;
        // From midnight to 23:10 are 83,400 seconds, plus one for the start. From 22:59:00 to
        // 23:10:00 are 660 seconds, hence 661 occurrences.
        QTest::newRow("every second, far beyond the steps walked")
            << QByteArray("DTSTART:20260327T000000Z") << QByteArray("FREQ=SECONDLY;COUNT=83401")
            << QByteArray("FREQ=SECONDLY;UNTIL=20260327T231000Z") << 661;
        QTest::newRow("daily since 1950, far beyond the steps walked")
            << QByteArray("DTSTART:19500101T120000Z") << QByteArray("FREQ=DAILY;COUNT=27846")
            << QByteArray("FREQ=DAILY;UNTIL=20260328T120000Z") << 1;
        // Noon in Berlin is 11:00 UTC on the 28th and 10:00 UTC on the 29th. Reckoning the end in
        // fixed steps of 24 hours would miss the UNTIL by an hour.
        QTest::newRow("daily in a zone since 1990, ending tomorrow")
            << QByteArray("DTSTART;TZID=Europe/Berlin:19900101T120000") << QByteArray("FREQ=DAILY;COUNT=13237")
            << QByteArray("FREQ=DAILY;UNTIL=20260329T100000Z") << 2;
    }
    void shouldEndACountWhereItsUntilEnds()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, counted);
        QFETCH(QByteArray, until);
        QFETCH(int, count);
        // Overwrites the same file and reads it with a new store, so the two rules are compared
        // without anything left over from the run before.
        const auto startsOf = [&](const QByteArray &rule) {
            write(events() + u"/work/rule.ics"_s,
                calendar(vevent("rule", "SUMMARY:Rule\n" + start + "\nDURATION:PT1M\nRRULE:" + rule + "\n")));
            const auto read = await(store()->events(
                m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 30)), m_berlin));
            QStringList starts;
            for (const CalendarEvent &event : read.items.value_or(QList<CalendarEvent> {}))
                starts << event.start.toUTC().toString(Qt::ISODate);
            return starts;
        };
        const QStringList byUntil = startsOf(until);
        // The number is checked first, because two empty lists would be equal as well.
        QCOMPARE(byUntil.size(), count);
        QCOMPARE(startsOf(counted), byUntil);
    }

    // Occurrences are bounded per file and per read as well as per event, and every event keeps
    // its first, so an ordinary meeting behind a flood still arrives and the read says it was cut.
    void shouldBoundTheOccurrencesOfAWholeRead_data()
    {
        QTest::addColumn<int>("files");
        QTest::addColumn<int>("floodsPerFile");
        QTest::addColumn<int>("occurrences"); // the floods' and the meeting's together
        // Three bounds work together: 1000 for an event, 2000 for a file and 5000 for a read. An
        // event that comes after a bound is used up still keeps one occurrence.
        QTest::newRow("one flood") << 1 << 1 << 1000 + 1;
        // The first two floods use up the file's 2000, the other eight keep one each, and the
        // meeting adds one.
        QTest::newRow("ten floods in one file") << 1 << 10 << 2000 + 8 + 1;
        // Five files use up the read's 5000, the other 25 keep one each, and the meeting adds one.
        QTest::newRow("thirty files of one flood") << 30 << 1 << 5000 + 25 + 1;
        QTest::newRow("4,000 floods in one file") << 1 << 4000 << 2000 + 3998 + 1;
        // The read's budget is spent in the third file (its floods past a budget keep one each, so
        // 2,008 + 2,008 + 993 in all); the 270 floods after it keep one each.
        QTest::newRow("thirty files of ten floods") << 30 << 10 << 5009 + 270 + 1;
    }
    void shouldBoundTheOccurrencesOfAWholeRead()
    {
        QFETCH(int, files);
        QFETCH(int, floodsPerFile);
        QFETCH(int, occurrences);
        for (int f = 0; f < files; ++f) {
            QByteArray body;
            for (int e = 0; e < floodsPerFile; ++e) {
                // A flood makes an occurrence every second through a window of 47 hours, far more
                // than any of the bounds, so each one is sure to be cut.
                body += vevent("flood-" + QByteArray::number(f) + '-' + QByteArray::number(e),
                    "SUMMARY:Flood\nDTSTART:20250328T000000Z\nDURATION:PT30M\nRRULE:FREQ=SECONDLY\n");
            }
            // The number is padded to three digits, so path order is also number order: 002 comes
            // before 010.
            write(events() + u"/flood/%1.ics"_s.arg(f, 3, 10, QChar(u'0')), calendar(body));
        }
        // After the floods in path order.
        write(events() + u"/work/meeting.ics"_s,
            calendar(vevent("meeting",
                "SUMMARY:Meeting\nDTSTART:20260328T090000Z\nDURATION:PT1H\n"
                "RRULE:FREQ=WEEKLY\n")));
        const auto read = await(store()->events(
            m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 30)), m_berlin));
        QVERIFY(read.items);
        QCOMPARE(read.items->size(), occurrences);
        // The read counts as successful although occurrences were left out, so this flag is the
        // only sign that the list is incomplete.
        QVERIFY(read.partial);
        const auto meeting = std::find_if(read.items->cbegin(), read.items->cend(),
            [](const CalendarEvent &event) { return event.identifier == u"meeting"_s; });
        QVERIFY(meeting != read.items->cend());
        QCOMPARE(meeting->start.toUTC().toString(Qt::ISODate), u"2026-03-28T09:00:00Z"_s);
        QCOMPARE(meeting->title, u"Meeting"_s);
    }

    void shouldReadAnOrdinaryCalendarWhole()
    {
        write(events() + u"/work/a.ics"_s,
            calendar(vevent("a", "SUMMARY:A\nDTSTART:20260328T090000Z\nDURATION:PT1H\nRRULE:FREQ=HOURLY\n")));
        const auto read = await(store()->events(
            m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 30)), m_berlin));
        QVERIFY(read.items);
        // That makes 15 on the 28th, from 09:00 to 23:00, and 22 on the 29th, from 00:00 to 21:00.
        // The one at 22:00 starts exactly where the window ends and is left out.
        QCOMPARE(read.items->size(), 37); // 09:00 UTC today to the end of tomorrow, 22:00 UTC
        QVERIFY(!read.partial);
    }

    void shouldSkipAFileTooLargeForACalendarItem()
    {
        // The description alone is 5 MiB. The file is otherwise well formed and its event lies in
        // the window, so only its size can be the reason to leave it out.
        write(events() + u"/work/huge.ics"_s,
            calendar(vevent("huge", "DTSTART:20260328T090000Z\nDESCRIPTION:" + QByteArray(5 << 20, 'x') + "\n")));
        write(events() + u"/work/small.ics"_s, calendar(vevent("small", "DTSTART:20260328T090000Z\n")));
        const auto read = await(store()->events(
            m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 29)), m_berlin));
        QVERIFY(read.items);
        QCOMPARE(read.items->size(), 1);
        QCOMPARE(read.items->first().identifier, u"small"_s);
    }

    // The folders as khal and todoman, two of the vdir tools that CalDAV sync feeds, write and
    // read them.
    void shouldShareTheFoldersWithKhalAndTodoman()
    {
        const QString khal = QStandardPaths::findExecutable(u"khal"_s);
        const QString todoman = QStandardPaths::findExecutable(u"todoman"_s);
        if (khal.isEmpty() || todoman.isEmpty()) {
            // CI installs both (scripts/install-deps): there the check must run, not pass unseen.
            if (qEnvironmentVariableIsSet("KOLVEXA_REQUIRE_INTEROP"))
                QFAIL("khal and todoman are not installed");
            QSKIP("khal and todoman are not installed");
        }
        // The collections are created before the tools run, as both configurations name folders
        // inside the roots that the store reads.
        QDir().mkpath(events() + u"/work"_s);
        QDir().mkpath(todos() + u"/inbox"_s);
        const QString khalConfig = m_dir.filePath(u"khal.conf"_s);
        write(khalConfig,
            "[calendars]\n[[work]]\npath = " + events().toUtf8()
                + "/work\ntype = calendar\n[locale]\n"
                  "timeformat = %H:%M\ndateformat = %Y-%m-%d\nlongdateformat = %Y-%m-%d\n"
                  "datetimeformat = %Y-%m-%d %H:%M\nlongdatetimeformat = %Y-%m-%d %H:%M\n"
                  "local_timezone = Europe/Berlin\ndefault_timezone = Europe/Berlin\n[sqlite]\npath = "
                + m_dir.filePath(u"khal.db"_s).toUtf8() + "\n");
        const QString todomanConfig = m_dir.filePath(u"todoman.py"_s);
        write(todomanConfig,
            "path = \"" + todos().toUtf8()
                + "/*\"\ndate_format = \"%Y-%m-%d\"\ntime_format = \"%H:%M\"\n"
                  "default_list = \"inbox\"\ncache_path = \""
                + m_dir.filePath(u"todoman.cache"_s).toUtf8() + "\"\n");
        // Runs a tool to its end and returns what it printed. A failure only gives a warning with
        // the tool's error text; the checks on the output or on the files then fail.
        const auto run = [this](const QString &program, const QStringList &arguments) {
            QProcess process;
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            // These folders keep the tools away from the configuration and data of whoever runs
            // the test. The locale is fixed because the output is decoded as UTF-8.
            environment.insert(u"HOME"_s, m_dir.path());
            environment.insert(u"XDG_CONFIG_HOME"_s, m_dir.filePath(u"config"_s));
            environment.insert(u"XDG_DATA_HOME"_s, m_dir.filePath(u"data"_s));
            environment.insert(u"XDG_CACHE_HOME"_s, m_dir.filePath(u"cache"_s));
            environment.insert(u"LC_ALL"_s, u"C.UTF-8"_s);
            process.setProcessEnvironment(environment);
            process.start(program, arguments);
            if (!process.waitForFinished(60'000) || process.exitCode() != 0)
                qWarning("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
            return QString::fromUtf8(process.readAllStandardOutput());
        };
        // A daily series across the night the clocks go forward.
        run(khal,
            { u"-c"_s, khalConfig, u"new"_s, u"-a"_s, u"work"_s, u"-r"_s, u"daily"_s, u"2026-03-28"_s, u"22:00"_s,
                u"23:30"_s, u"Late call"_s });
        run(todoman, { u"--config"_s, todomanConfig, u"new"_s, u"-l"_s, u"inbox"_s, u"Tax return"_s });
        const auto listed = [&](const QStringList &status) {
            return run(todoman, QStringList { u"--config"_s, todomanConfig, u"list"_s } + status);
        };
        QVERIFY(listed({}).contains(u"Tax return"_s));

        auto s = store();
        const auto occurrences = await(
            s->events(m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 30)), m_berlin));
        QVERIFY(occurrences.items);
        QStringList starts;
        for (const CalendarEvent &event : *occurrences.items) {
            QCOMPARE(event.title, u"Late call"_s);
            QCOMPARE(event.calendarTitle, u"work"_s);
            starts << event.start.toUTC().toString(Qt::ISODate);
        }
        // The call stays at 22:00 in Berlin: 21:00 UTC before the change and 20:00 UTC after it.
        QCOMPARE(starts, (QStringList { u"2026-03-28T21:00:00Z"_s, u"2026-03-29T20:00:00Z"_s }));

        const auto todoRead = await(s->todos());
        QVERIFY(todoRead.items);
        QCOMPARE(todoRead.items->size(), 1);
        QCOMPARE(todoRead.items->first().title, u"Tax return"_s);
        const QString identifier = todoRead.items->first().identifier;

        QCOMPARE(s->setCompleted(identifier, true), std::nullopt);
        QVERIFY(!listed({}).contains(u"Tax return"_s));
        QVERIFY(listed({ u"--status"_s, u"COMPLETED"_s }).contains(u"Tax return"_s));
        QCOMPARE(s->setCompleted(identifier, false), std::nullopt);
        QVERIFY(listed({}).contains(u"Tax return"_s));

        // One occurrence of a weekly to-do done: todoman shows the series open at the next one.
        write(todos() + u"/inbox/plants.ics"_s,
            calendar("BEGIN:VTODO\nUID:plants\nDTSTAMP:20260301T000000Z\nSUMMARY:Water plants\n"
                     "DTSTART;VALUE=DATE:20260323\nDUE;VALUE=DATE:20260324\nRRULE:FREQ=WEEKLY\nEND:VTODO\n"));
        QCOMPARE(s->setCompleted(u"plants#20260323"_s, true), std::nullopt);
        const QString after = listed({});
        QVERIFY2(after.contains(u"2026-03-31"_s) && after.contains(u"Water plants"_s), qPrintable(after));
        QVERIFY(!after.contains(u"2026-03-24"_s));
    }

    void shouldTellOfChangesInRootAndCollections()
    {
        write(events() + u"/work/a.ics"_s, calendar(vevent("a", "DTSTART:20260328T090000Z\n")));
        auto s = store();
        int changes = 0;
        // Notifications arrive through the event loop, so the counter can only move inside the
        // waiting checks. These ask for more than zero, as one change to the disk may be told
        // several times.
        s->setChangeHandler([&] { ++changes; });

        // Writers replace an item by renaming a new file over it.
        write(events() + u"/work/.a.tmp"_s, calendar(vevent("a", "DTSTART:20260328T100000Z\n")));
        changes = 0;
        QVERIFY(QFile::rename(events() + u"/work/.a.tmp"_s, events() + u"/work/b.ics"_s));
        QTRY_VERIFY(changes > 0);

        changes = 0;
        // A new folder in the root is a new collection and must be told of even while it is empty.
        QVERIFY(QDir().mkpath(events() + u"/new"_s));
        QTRY_VERIFY(changes > 0);
        changes = 0;
        // This folder did not exist when the handler was set, so the store must have begun to
        // watch it after being told of it.
        write(events() + u"/new/c.ics"_s, calendar(vevent("c", "DTSTART:20260328T090000Z\n")));
        QTRY_VERIFY(changes > 0);
    }
};

} // namespace tst_vdircalendarstore

QTEST_GUILESS_MAIN(tst_vdircalendarstore::TestVdirCalendarStore)
#include "tst_vdircalendarstore.moc"
