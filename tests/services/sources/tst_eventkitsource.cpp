/*
 * Drives EventKitSource over a real VdirCalendarStore that reads calendar files from a temporary
 * folder. Before each test, init empties the folder and makes new settings and a new store; the
 * test then writes its files, creates a source and pulls at a fixed time. Asynchronous calls are
 * waited for, so the tests read as plain sequences. Requests for access end in a callback that
 * records the kind and grants nothing.
 */
#include "LocalTime.h"
#include "SimulatedClock.h"
#include "sources/EventKitSource.h"
#include "vdir/VdirCalendarStore.h"

#include <QCoroTask>
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_eventkitsource {

using Kind = CalendarStore::Kind;

namespace {

// Puts the calendar frame around the given components. Callers write bare \n; it becomes \r\n
// here, the line end that iCalendar asks for, so a body that already had \r\n would end up with a
// doubled \r.
void write(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + body + "END:VCALENDAR\n";
    file.write(text.replace("\n", "\r\n"));
}

} // namespace

class TestEventKitSource : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<QSettings> m_settings;
    // 11:00 in Berlin, which is one hour ahead of UTC on this date. Today is therefore 12 March
    // and tomorrow 13 March.
    SimulatedClock m_clock { LocalTime::utc(u"2026-03-12T10:00:00Z"_s) };
    const Calendar m_berlin = LocalTime::calendarIn("Europe/Berlin");
    QList<Kind> m_asked;
    // Declared after the settings and the clock it is built on, so it is destroyed before them.
    std::unique_ptr<VdirCalendarStore> m_store;

    QString events() const { return m_dir.filePath(u"calendars"_s); }
    QString todos() const { return m_dir.filePath(u"lists"_s); }

    // The answer holds either a Pull or a Failure. The tests take the one they expect with
    // std::get, which throws on the other.
    std::variant<EventKitSource::Pull, EventKitSource::Failure> pull(EventKitSource &source, QSet<ItemSource> off = {})
    {
        return QCoro::waitFor(source.pull(m_clock.now(), m_berlin, off));
    }

private Q_SLOTS:
    void init()
    {
        QVERIFY(m_dir.isValid());
        // The folder is deleted and made again under the same path, so files of an earlier test or
        // data row cannot show up in this one.
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        m_settings = std::make_unique<QSettings>(m_dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        m_settings->setValue(VdirCalendarStore::eventsFolderKey, events());
        m_settings->setValue(VdirCalendarStore::todosFolderKey, todos());
        QDir().mkpath(events() + u"/work"_s);
        QDir().mkpath(todos() + u"/inbox"_s);
        m_asked.clear();
        m_store = std::make_unique<VdirCalendarStore>(
            *m_settings, m_clock, [this](Kind kind) -> QCoro::Task<std::optional<QString>> {
                // Noting the kind lets a test see who was asked for. The answer carries no value,
                // so asking never opens a folder.
                m_asked.append(kind);
                co_return std::nullopt;
            });
    }

    void shouldReadOnlySwitchedOnKindsWithAccess_data()
    {
        QTest::addColumn<bool>("calendarOff");
        QTest::addColumn<bool>("calendarReadable");
        QTest::addColumn<bool>("remindersReadable");
        QTest::addColumn<QList<ItemSource>>("answered"); // empty and `denied`: the pull fails
        QTest::addColumn<bool>("denied");
        QTest::newRow("both readable") << false << true << true
                                       << QList { ItemSource::AppleCalendar, ItemSource::AppleReminders } << false;
        // One readable kind is enough: the pull succeeds and leaves the denied kind out of its
        // answer.
        QTest::newRow("calendar denied") << false << false << true << QList { ItemSource::AppleReminders } << false;
        QTest::newRow("calendar off") << true << true << true << QList { ItemSource::AppleReminders } << false;
        // A pull fails as denied when kinds are switched on and none of them can be read.
        QTest::newRow("neither readable") << false << false << false << QList<ItemSource> {} << true;
    }
    void shouldReadOnlySwitchedOnKindsWithAccess()
    {
        QFETCH(bool, calendarOff);
        QFETCH(bool, calendarReadable);
        QFETCH(bool, remindersReadable);
        QFETCH(QList<ItemSource>, answered);
        QFETCH(bool, denied);
        // Overwriting the folder setting takes away access to the kind. The store already exists
        // at this point, so it has to look the setting up when used and not when built.
        if (!calendarReadable)
            m_settings->setValue(VdirCalendarStore::eventsFolderKey, QString());
        if (!remindersReadable)
            m_settings->setValue(VdirCalendarStore::todosFolderKey, QString());
        EventKitSource source(*m_store);
        QSet<ItemSource> off;
        if (calendarOff)
            off.insert(ItemSource::AppleCalendar);
        const auto result = pull(source, off);
        if (denied) {
            QCOMPARE(std::get<EventKitSource::Failure>(result), EventKitSource::Failure::Denied);
            return;
        }
        // Compared as sets, since the order of the sources means nothing.
        QCOMPARE(std::get<EventKitSource::Pull>(result).answered, QSet<ItemSource>(answered.begin(), answered.end()));
    }

    void shouldNeitherReadNorAskForSwitchedOffKinds()
    {
        // Without this setting the calendar would have to be asked for, which the last step of the
        // test relies on.
        m_settings->remove(VdirCalendarStore::eventsFolderKey);
        EventKitSource source(*m_store);
        const QSet off { ItemSource::AppleCalendar, ItemSource::AppleReminders };
        QCoro::waitFor(source.requestAccessIfNeeded(off));
        QVERIFY(m_asked.isEmpty());
        // With all kinds off the pull still succeeds, with nothing answered; it does not count as
        // denied.
        const auto result = pull(source, off);
        QVERIFY(std::get<EventKitSource::Pull>(result).answered.isEmpty());
        // The counter-check: with nothing switched off, the store does ask. Events alone are asked
        // for, because the to-do folder is still set.
        QCoro::waitFor(source.requestAccessIfNeeded({}));
        QCOMPARE(m_asked, QList { Kind::Events });
    }

    void shouldMakeItemsOfTodayAndTomorrow()
    {
        // Runs from 23:00 on 11 March to 01:00 on 12 March in Berlin. The part before midnight
        // belongs to yesterday, so the item starts at 00:00 and lasts 3600 seconds.
        write(events() + u"/work/night.ics"_s,
            "BEGIN:VEVENT\nUID:night\nSUMMARY:Night shift\nDTSTART:20260311T220000Z\nDTEND:20260312T000000Z\n"
            "DESCRIPTION:   \nLOCATION:Hall 2\nEND:VEVENT\n");
        // Runs from 23:00 on 13 March to 02:00 on the 14th. The part after tomorrow's end is cut
        // off, which again leaves 3600 seconds. It has no summary, so its title becomes "-".
        write(events() + u"/work/late.ics"_s,
            "BEGIN:VEVENT\nUID:late\nDTSTART;TZID=Europe/Berlin:20260313T230000\n"
            "DTEND;TZID=Europe/Berlin:20260314T020000\nEND:VEVENT\n");
        // Due 13 days ahead and kept, while the next one, due 15 days ahead, is left out. The
        // to-do without a date is kept as well.
        write(todos() + u"/inbox/soon.ics"_s,
            "BEGIN:VTODO\nUID:soon\nSUMMARY:Soon\nDUE;VALUE=DATE:20260325\nEND:VTODO\n");
        write(todos() + u"/inbox/far.ics"_s, "BEGIN:VTODO\nUID:far\nSUMMARY:Far\nDUE;VALUE=DATE:20260327\nEND:VTODO\n");
        write(todos() + u"/inbox/undated.ics"_s, "BEGIN:VTODO\nUID:undated\nSUMMARY:Some day\nEND:VTODO\n");
        EventKitSource source(*m_store);
        const auto pulled = std::get<EventKitSource::Pull>(pull(source));

        QCOMPARE(pulled.events.size(), 2);
        // The later event comes first, so the list is not sorted by start.
        const PlanItem &late = pulled.events[0];
        QCOMPARE(late.id, u"appleCalendar:late@2026-03-13"_s);
        QCOMPARE(late.title, u"-"_s);
        QCOMPARE(late.duration, 3600.0);
        QCOMPARE(late.details->calendarName, std::optional(u"work"_s));
        const PlanItem &night = pulled.events[1];
        // The day in the id is the one the item is shown on, 12 March, and not 11 March, when the
        // event began. The source key below carries no day.
        QCOMPARE(night.id, u"appleCalendar:night@2026-03-12"_s);
        QCOMPARE(night.start, LocalTime::at(m_berlin, u"2026-03-12 00:00"_s));
        QCOMPARE(night.duration, 3600.0);
        QCOMPARE(night.sourceKeys, QStringList { u"appleCalendar:night"_s });
        QVERIFY(night.isFixed);
        QCOMPARE(night.details->location, std::optional(u"Hall 2"_s));
        // The description held nothing but spaces, which counts as no notes.
        QCOMPARE(night.details->notes, std::nullopt);

        QStringList tasks;
        for (const OpenTask &task : pulled.tasks)
            tasks << task.id;
        QCOMPARE(tasks, (QStringList { u"appleReminders:soon"_s, u"appleReminders:undated"_s }));
        // A due date without a time lasts until 23:59 of that day in Berlin.
        QCOMPARE(pulled.tasks[0].deadline, std::optional(LocalTime::at(m_berlin, u"2026-03-25 23:59"_s)));
    }

    // Only to-dos that are there: before the first pull too (a write kept from the last run), when
    // the folder is searched for the UID.
    void shouldCompleteOnlyTodosThatAreThere()
    {
        write(todos() + u"/inbox/soon.ics"_s, "BEGIN:VTODO\nUID:soon\nSUMMARY:Soon\nEND:VTODO\n");
        EventKitSource source(*m_store);
        QCOMPARE(source.setCompleted(u"appleReminders:gone"_s, true), EventKitSource::Failure::NotFound);
        QCOMPARE(source.setCompleted(u"appleReminders:soon"_s, true), std::nullopt);
        // The completed to-do is no longer among the open tasks, so the change made before this
        // first pull took effect.
        QVERIFY(std::get<EventKitSource::Pull>(pull(source)).tasks.isEmpty());
        // The UID exists, but the prefix names another source, so it must not match.
        QCOMPARE(source.setCompleted(u"yarvo:soon"_s, true), EventKitSource::Failure::NotFound);
        // The last pull did not list this to-do as open, yet it can still be found and opened
        // again.
        QCOMPARE(source.setCompleted(u"appleReminders:soon"_s, false), std::nullopt);
        QCOMPARE(std::get<EventKitSource::Pull>(pull(source)).tasks.size(), 1);
    }
};

} // namespace tst_eventkitsource

QTEST_GUILESS_MAIN(tst_eventkitsource::TestEventKitSource)
#include "tst_eventkitsource.moc"
