// What the calendar folders may hold besides calendar files: entries that cannot be opened, pipes
// and devices behind links, files that nest without end, and heaps of broken files. None of them
// may stall, crash or empty a read, and none may flood the log pass after pass.

#include "LocalTime.h"
#include "MessageLog.h"
#include "SimulatedClock.h"
#include "vdir/VdirCalendarStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace tst_vdirfiles {

namespace {

QByteArray calendar(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + body + "END:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

const QByteArray meeting = calendar("BEGIN:VEVENT\nUID:meeting\nDTSTAMP:20260301T000000Z\nSUMMARY:Meeting\n"
                                    "DTSTART:20260328T090000Z\nDTEND:20260328T100000Z\nEND:VEVENT\n");

bool write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// A listening socket's file: opening it fails for every user, root included.
bool makeSocket(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    if (size_t(name.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    if (fd >= 0)
        ::close(fd);
    return bound;
}

// `depth` components inside each other within the calendar, each BEGIN line written as `begin`.
QByteArray nested(int depth, const QByteArray &begin)
{
    QByteArray text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n";
    text.reserve(depth * (begin.size() + 8) + 64);
    for (int i = 0; i < depth; ++i)
        text += begin;
    for (int i = 0; i < depth; ++i)
        text += "END:X\r\n";
    return text + "END:VCALENDAR\r\n";
}

} // namespace

class TestVdirFiles : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    SimulatedClock m_clock { LocalTime::utc(u"2026-03-28T08:00:00Z"_s) };
    const Calendar m_berlin = LocalTime::calendarIn("Europe/Berlin");

    QString events() const { return m_dir.filePath(u"calendars"_s); }

    std::unique_ptr<VdirCalendarStore> store()
    {
        return std::make_unique<VdirCalendarStore>(*m_settings, m_clock, VdirCalendarStore::FolderChooser {});
    }

    CalendarStore::Read<QList<CalendarEvent>> readToday(VdirCalendarStore &s)
    {
        return QCoro::waitFor(
            s.events(m_berlin.startOfDay(QDate(2026, 3, 28)), m_berlin.startOfDay(QDate(2026, 3, 29)), m_berlin));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(events()));
        m_settings = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        m_settings->setValue(VdirCalendarStore::eventsFolderKey, events());
    }

    // Each entry sits beside an ordinary meeting in another collection; the tests run as root,
    // for whom no file mode forbids a read, so what cannot be opened is a socket behind a link.
    void shouldLeaveOutWhatCannotBeReadAndPlanTheRest_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("unreadable");
        QTest::newRow("link to a socket") << u"socket"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("link to a pipe without a writer") << u"pipe"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("a pipe named like an item") << u"bare pipe"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("link to /dev/zero") << u"zero"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("link to /dev/urandom") << u"urandom"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("a pipe as the collection's name") << u"pipe name"_s << QStringList();
        QTest::newRow("262,000 nested components") << u"deep"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("33 levels, lower case, folded and with a parameter")
            << u"folded"_s << QStringList { u"other/entry.ics"_s };
        QTest::newRow("a meeting with an alarm, four levels") << u"alarm"_s << QStringList();
    }
    void shouldLeaveOutWhatCannotBeReadAndPlanTheRest()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, unreadable);
        // given: the meeting in one collection, the entry in another
        QVERIFY(write(events() + u"/work/meeting.ics"_s, meeting));
        QVERIFY(QDir().mkpath(events() + u"/other"_s));
        const QString entry = events() + u"/other/entry.ics"_s;
        const QString aside = m_dir.filePath(u"aside"_s);
        if (kind == u"socket"_s) {
            QVERIFY(makeSocket(aside));
            QVERIFY(QFile::link(aside, entry));
        } else if (kind == u"pipe"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(aside).constData(), 0600), 0);
            QVERIFY(QFile::link(aside, entry));
        } else if (kind == u"bare pipe"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(entry).constData(), 0600), 0);
        } else if (kind == u"zero"_s || kind == u"urandom"_s) {
            QVERIFY(QFile::link(u"/dev/"_s + kind, entry));
        } else if (kind == u"pipe name"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(events() + u"/work/displayname"_s).constData(), 0600), 0);
        } else if (kind == u"deep"_s) {
            const QByteArray text = nested(262'000, "BEGIN:X\r\n");
            QVERIFY(text.size() < 4 * 1024 * 1024);
            QVERIFY(write(entry, text));
        } else if (kind == u"folded"_s) {
            QVERIFY(write(entry, nested(33, "beg\r\n in;x-a=\"b:c\":x\r\n")));
        } else if (kind == u"alarm"_s) {
            QVERIFY(write(entry,
                calendar("BEGIN:VEVENT\nUID:alarmed\nDTSTAMP:20260301T000000Z\nSUMMARY:Call\n"
                         "DTSTART:20260328T130000Z\nDURATION:PT30M\nBEGIN:VALARM\nACTION:DISPLAY\n"
                         "TRIGGER:-PT5M\nBEGIN:X-NOTE\nX-TEXT:x\nEND:X-NOTE\nEND:VALARM\nEND:VEVENT\n")));
        }

        // when: the calendars are read
        auto s = store();
        const auto read = readToday(*s);

        // then: the meeting is there, and the entry is named when it could not be read
        QVERIFY2(read.items, qPrintable(read.problem));
        QStringList identifiers;
        for (const CalendarEvent &event : *read.items)
            identifiers.append(event.identifier);
        QVERIFY2(identifiers.contains(u"meeting"_s), qPrintable(identifiers.join(u',')));
        QCOMPARE(identifiers.contains(u"alarmed"_s), kind == u"alarm"_s);
        QCOMPARE(read.unreadable, unreadable);
        QCOMPARE(read.partial, !unreadable.isEmpty());
    }

    // A folder of thousands of empty files is told of once, and again only when it changes.
    void shouldLogLeftOutFilesOncePerChange()
    {
        const MessageLog log;
        QVERIFY(write(events() + u"/work/meeting.ics"_s, meeting));
        for (int i = 0; i < 300; ++i)
            QVERIFY(write(events() + u"/work/empty-%1.ics"_s.arg(i, 3, 10, QChar(u'0')), {}));
        auto s = store();
        const auto skipLines = [] { return MessageLog::linesContaining(u"no iCalendar documents"_s); };
        const auto unreadLines = [] { return MessageLog::linesContaining(u"could not read"_s); };

        QVERIFY(readToday(*s).items);
        QCOMPARE(skipLines().size(), 1);
        QVERIFY2(skipLines().first().contains(u"300 files"_s), qPrintable(skipLines().first()));
        QVERIFY(readToday(*s).items);
        QVERIFY(readToday(*s).items);
        QCOMPARE(skipLines().size(), 1);

        // One more of them, and one that cannot be opened: each is told of once.
        QVERIFY(write(events() + u"/work/empty-new.ics"_s, {}));
        QVERIFY(makeSocket(m_dir.filePath(u"aside"_s)));
        QVERIFY(QFile::link(m_dir.filePath(u"aside"_s), events() + u"/work/socket.ics"_s));
        QVERIFY(readToday(*s).items);
        QVERIFY(readToday(*s).items);
        QCOMPARE(skipLines().size(), 2);
        QCOMPARE(unreadLines().size(), 1);
        QVERIFY2(unreadLines().first().contains(u"socket.ics"_s), qPrintable(unreadLines().first()));
    }

    // A read that runs out of CPU time is told of once, not on every pass, and again only after a
    // read that did not; each such read says that some was left unread.
    void shouldLogARunOutReadOncePerChange()
    {
        const MessageLog log;
        for (int i = 0; i < 3; ++i)
            QVERIFY(write(events() + u"/work/meeting-%1.ics"_s.arg(i), meeting));
        auto s = store();
        const auto outOfTime = [] { return MessageLog::linesContaining(u"took too long"_s); };

        s->setReadCpuMilliseconds(0);
        for (int pass = 0; pass < 3; ++pass) {
            const auto read = readToday(*s);
            QVERIFY2(read.items, qPrintable(read.problem));
            QVERIFY(read.items->isEmpty());
            QVERIFY(read.partial);
        }
        QCOMPARE(outOfTime().size(), 1);
        QVERIFY2(outOfTime().first().contains(u"3 files were left unread"_s), qPrintable(outOfTime().first()));

        s->setReadCpuMilliseconds(VdirFolder::readCpuMilliseconds);
        const auto whole = readToday(*s);
        QVERIFY(!whole.partial);
        QCOMPARE(whole.items->size(), 1);
        QCOMPARE(outOfTime().size(), 1);

        s->setReadCpuMilliseconds(0);
        QVERIFY(readToday(*s).partial);
        QVERIFY(readToday(*s).partial);
        QCOMPARE(outOfTime().size(), 2);

        // The to-do lists keep their own account: running out there is told once too.
        const QString lists = m_dir.filePath(u"lists"_s);
        QVERIFY(write(lists + u"/home/call.ics"_s,
            "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\nBEGIN:VTODO\r\nUID:call\r\n"
            "SUMMARY:Anrufen\r\nEND:VTODO\r\nEND:VCALENDAR\r\n"));
        m_settings->setValue(VdirCalendarStore::todosFolderKey, lists);
        for (int pass = 0; pass < 2; ++pass)
            QVERIFY(QCoro::waitFor(s->todos()).partial);
        QCOMPARE(outOfTime().size(), 3);
        QVERIFY2(outOfTime().last().contains(u"to-do lists"_s), qPrintable(outOfTime().last()));
        QVERIFY(readToday(*s).partial);
        QCOMPARE(outOfTime().size(), 3);
    }
};

} // namespace tst_vdirfiles

QTEST_GUILESS_MAIN(tst_vdirfiles::TestVdirFiles)
#include "tst_vdirfiles.moc"
