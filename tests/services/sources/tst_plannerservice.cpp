// The planner service on real vdir folders and a task service on a loopback server, driven by a
// simulated clock: when it pulls, what it merges, how it reports, and how completions and
// reopenings reach the sources.

#include "FakeCalendarStore.h"
#include "FakeSecretStore.h"
#include "FakeYarvoService.h"
#include "MessageLog.h"
#include "SimulatedTimers.h"
#include "StateFixture.h"
#include "sources/EventKitSource.h"
#include "sources/PlannerService.h"
#include "sources/YarvoClient.h"
#include "vdir/VdirCalendarStore.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSettings>
#include <QTest>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
namespace tst_plannerservice {

using Response = LoopbackHttpServer::Response;

namespace {

QByteArray calendarFile(const QByteArray &body)
{
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//test//EN\n" + body + "END:VCALENDAR\n";
    return text.replace("\n", "\r\n");
}

JSONValue value(const QByteArray &singleQuoted)
{
    const auto decoded = JSONValue::decode(QByteArray(singleQuoted).replace('\'', '"'));
    if (!decoded)
        qFatal("bad fixture: %s", singleQuoted.constData());
    return *decoded.value;
}

bool isCompletion(const FakeYarvoService::Message &message)
{
    const auto name = message.params()[u"name"_s];
    return message.method() == u"tools/call"_s && name && name->string() == u"complete_task"_s;
}

// The planner service with everything it talks to: the state on files, the folders of one
// calendar and one to-do list, and the task service with a token.
struct Rig
{
    StateFixture::Harness harness { u"09:00"_s };
    SimulatedTimers timers { harness.clock };
    std::unique_ptr<AppState> state = harness.settled();
    QSettings settings { harness.path(u"kolvexa.ini"_s), QSettings::IniFormat };
    std::unique_ptr<VdirCalendarStore> store;
    // Instead of the folders, where a test needs a read to fail as no folder can for the root user.
    FakeCalendarStore fakeStore;
    bool useFakeStore = false;
    std::unique_ptr<EventKitSource> eventKit;
    LoopbackHttpServer server;
    FakeYarvoService service { server };
    FakeSecretStore secrets;
    QNetworkAccessManager network;
    std::unique_ptr<YarvoClient> yarvo;
    std::unique_ptr<PlannerService> planner;
    int passes = 0;
    QStringList completions; // the arguments of the completions the task service took, as JSON

    explicit Rig(PlannerService::Mode runMode = {})
        : mode(runMode)
    {
        settings.setValue(VdirCalendarStore::eventsFolderKey, harness.path(u"calendars"_s));
        settings.setValue(VdirCalendarStore::todosFolderKey, harness.path(u"lists"_s));
        QDir().mkpath(harness.path(u"calendars/work"_s));
        QDir().mkpath(harness.path(u"lists/inbox"_s));
        secrets.items.insert(u"yarvo-token"_s, QString::fromUtf8(service.token));
        YarvoClient::Options client;
        client.endpoint = service.endpoint();
        client.network = &network;
        client.secrets = &secrets;
        yarvo = std::make_unique<YarvoClient>(std::move(client));
        service.agenda = [](const JSONValue &) {
            return FakeYarvoService::textResult(
                value("{'events':[{'id':'standup','title':'Stand-up','start':'11:00','end':'11:15'}],"
                      "'tasks':[{'id':7,'title':'Review','estimate_minutes':30}]}"));
        };
        service.complete = [this](const JSONValue &arguments) {
            completions.append(QString::fromUtf8(arguments.encoded().bytes));
            return FakeYarvoService::textResult(JSONValue::Object { { u"ok"_s, true } });
        };
    }

    // Makes the calendar store (so the files written so far are there before it watches) and the
    // planner, and starts it.
    void start()
    {
        store = std::make_unique<VdirCalendarStore>(settings, harness.clock,
            [](CalendarStore::Kind) -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; });
        eventKit = std::make_unique<EventKitSource>(
            useFakeStore ? static_cast<CalendarStore &>(fakeStore) : static_cast<CalendarStore &>(*store));

        PlannerService::Options options;
        options.state = state.get();
        options.eventKit = eventKit.get();
        options.yarvo = yarvo.get();
        options.clock = &harness.clock;
        options.timers = &timers;
        options.mode = mode;
        options.sourceTexts = StateFixture::echoTexts().lookup;
        planner = std::make_unique<PlannerService>(std::move(options));
        QObject::connect(planner.get(), &PlannerService::statusChanged, planner.get(), [this] {
            if (planner->running() && !wasRunning)
                ++passes;
            wasRunning = planner->running();
        });
        planner->start();
    }

    ~Rig()
    {
        // Passes and writes under way end before what they talk to goes.
        if (planner)
            settle();
        QTest::qWait(50); // lets the last answers of the task service reach their writes
    }

    void writeFile(const QString &relative, const QByteArray &body)
    {
        StateFixture::writeAll(harness.path(relative), calendarFile(body));
    }

    QByteArray file(const QString &relative) const { return StateFixture::readAll(harness.path(relative)); }

    // Waits until no pass runs any more.
    bool settle()
    {
        return QTest::qWaitFor([this] { return !planner->running(); }, 10'000);
    }

    // The application's clock: moves on and tells the state, as its 30-second tick does.
    void tick(int seconds)
    {
        QCoreApplication::processEvents(); // what the last change queued runs at the current time
        timers.advance(seconds * 1000LL);
        state->setNow(harness.clock.now());
        QCoreApplication::processEvents();
    }

    std::optional<PlanItem> itemWithKey(const QString &key) const
    {
        for (const PlanItem &item : state->plan().items) {
            if (item.sourceKeys.contains(key))
                return item;
        }
        return std::nullopt;
    }

    bool hasTask(const QString &id) const
    {
        return std::any_of(state->openTasks().cbegin(), state->openTasks().cend(),
            [&id](const OpenTask &task) { return task.id == id; });
    }

    QStringList fixedEventIDs() const
    {
        QStringList ids;
        for (const PlanItem &item : state->fixedEvents())
            ids.append(item.id);
        ids.sort();
        return ids;
    }

private:
    PlannerService::Mode mode;
    bool wasRunning = false;
};

} // namespace

class TestPlannerService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldPullBothSourcesAtStartAndThenWaitForTheInterval()
    {
        Rig rig;
        rig.writeFile(u"calendars/work/call.ics"_s,
            "BEGIN:VEVENT\nUID:call\nSUMMARY:Call\nDTSTART;TZID=Europe/Berlin:20260302T140000\n"
            "DTEND;TZID=Europe/Berlin:20260302T143000\nEND:VEVENT\n");
        rig.writeFile(u"lists/inbox/tax.ics"_s, "BEGIN:VTODO\nUID:tax\nSUMMARY:Tax return\nEND:VTODO\n");
        const QDateTime started = rig.harness.clock.now();

        rig.start();
        QVERIFY(rig.settle());

        QCOMPARE(rig.passes, 1);
        QCOMPARE(rig.fixedEventIDs(),
            (QStringList {
                u"appleCalendar:call@2026-03-02"_s, u"yarvo:standup@2026-03-02"_s, u"yarvo:standup@2026-03-03"_s }));
        QVERIFY(rig.hasTask(u"appleReminders:tax"_s));
        QVERIFY(rig.hasTask(u"yarvo:7"_s));
        QVERIFY(rig.itemWithKey(u"appleCalendar:call"_s));
        QCOMPARE(rig.state->fixedEventsFetchedAt(), std::optional(started));
        const PlannerService::Status &status = rig.planner->status();
        QCOMPARE(status.lastRun, std::optional(started));
        QCOMPARE(status.appleCalendar, SourceState::ok(1, 1));
        // The same task on today's and tomorrow's agenda counts once.
        QCOMPARE(status.yarvo, SourceState::ok(2, 1));
        QCOMPARE(rig.planner->calendarText(), u"source.state.ok %lld %lld|1|1"_s);
        QCOMPARE(rig.planner->calendarProblem(), QString());

        // Between passes only the interval's timer waits: nothing polls.
        QCOMPARE(rig.timers.pending(), 1);
        QCOMPARE(rig.timers.nextIn(), 5 * 60'000);
        rig.timers.advance(5 * 60'000 - 1);
        QCOMPARE(rig.passes, 1);
        rig.timers.advance(1);
        QVERIFY(rig.settle());
        QCOMPARE(rig.passes, 2);

        // The interval's timer stood still while the computer slept: waking pulls at once, and
        // the next wait counts from there.
        rig.timers.advance(60'000);
        rig.planner->wake();
        QVERIFY(rig.settle());
        QCOMPARE(rig.passes, 3);
        QCOMPARE(rig.timers.pending(), 1);
        QCOMPARE(rig.timers.nextIn(), 5 * 60'000);
    }

    void shouldPullOnceASecondAfterTheLastOfABurstOfChanges()
    {
        Rig rig;
        rig.start();
        QVERIFY(rig.settle());

        // A change in the folders reaches the service through the store's watcher.
        rig.writeFile(u"lists/inbox/new.ics"_s, "BEGIN:VTODO\nUID:new\nSUMMARY:New\nEND:VTODO\n");
        QTRY_COMPARE(rig.timers.pending(), 2);
        QTest::qWait(50); // lets the watcher's other notices of the same write arrive
        for (int change = 0; change < 2; ++change) {
            rig.timers.advance(300);
            rig.eventKit->onChange();
        }
        rig.timers.advance(999);
        QCOMPARE(rig.passes, 1);
        rig.timers.advance(1);
        QVERIFY(rig.settle());
        QCOMPARE(rig.passes, 2);
        QVERIFY(rig.hasTask(u"appleReminders:new"_s));
    }

    void shouldFoldRequestsDuringAPassIntoOneMorePass()
    {
        Rig rig;
        rig.start();
        QVERIFY(rig.planner->running());
        rig.planner->runNow();
        rig.planner->runNow();
        auto awaited = rig.planner->refresh();
        // A request during a pass returns at once, before the pass has ended.
        QVERIFY(awaited.isReady());
        QVERIFY(rig.planner->running());
        QVERIFY(rig.settle());
        QCOMPARE(rig.passes, 1);
        // Two pulls of the task service (today and tomorrow) per pass, two passes.
        QCOMPARE(rig.service.methods().count(u"tools/call"_s), 4);
    }

    void shouldKeepAFailedSourcesItemsAndDropASwitchedOffOnes()
    {
        Rig rig;
        rig.writeFile(u"calendars/work/call.ics"_s,
            "BEGIN:VEVENT\nUID:call\nSUMMARY:Call\nDTSTART;TZID=Europe/Berlin:20260302T140000\n"
            "DTEND;TZID=Europe/Berlin:20260302T143000\nEND:VEVENT\n");
        rig.writeFile(u"lists/inbox/tax.ics"_s, "BEGIN:VTODO\nUID:tax\nSUMMARY:Tax return\nEND:VTODO\n");
        rig.start();
        QVERIFY(rig.settle());

        DaySettings settings = rig.state->settings();
        settings.appleCalendarEnabled = false;
        rig.state->setSettings(settings);
        rig.service.intercept = [](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() == u"tools/call"_s)
                return Response::withStatus(500);
            return std::nullopt;
        };
        QTest::ignoreMessage(QtCriticalMsg, QRegularExpression(u"^yarvo pull failed: "_s));
        rig.planner->runNow();
        QVERIFY(rig.settle());

        QCOMPARE(rig.fixedEventIDs(), (QStringList { u"yarvo:standup@2026-03-02"_s, u"yarvo:standup@2026-03-03"_s }));
        QVERIFY(rig.hasTask(u"appleReminders:tax"_s));
        QVERIFY(rig.hasTask(u"yarvo:7"_s));
        QCOMPARE(rig.planner->status().appleCalendar, SourceState::ok(0, 1));
        QCOMPARE(rig.planner->status().yarvo, SourceState::failed(u"YarvoError"_s));
        QCOMPARE(rig.planner->yarvoProblem(), u"source.state.failed %@|YarvoError"_s);

        settings.remindersEnabled = false;
        rig.state->setSettings(settings);
        rig.service.intercept = {};
        rig.secrets.items.clear();
        rig.planner->runNow();
        QVERIFY(rig.settle());
        QVERIFY(!rig.hasTask(u"appleReminders:tax"_s));
        QVERIFY(rig.hasTask(u"yarvo:7"_s));
        QCOMPARE(rig.planner->status().appleCalendar, SourceState {});
        QCOMPARE(rig.planner->status().yarvo, SourceState::of(SourceState::Kind::NotConnected));
    }

    // A to-do read that fails is told as a failure, not taken for an empty list: the status line
    // shows the error, and the to-dos of the last good read stay.
    void shouldTellOfAFailedTodoRead()
    {
        Rig rig;
        rig.useFakeStore = true;
        rig.fakeStore.todoList = { CalendarTodo { u"tax"_s, u"Tax return"_s, std::nullopt } };
        rig.start();
        QVERIFY(rig.settle());
        QVERIFY(rig.hasTask(u"appleReminders:tax"_s));
        QCOMPARE(rig.planner->status().appleCalendar, SourceState::ok(0, 1));

        rig.fakeStore.failingTodos = true;
        rig.planner->runNow();
        QVERIFY(rig.settle());
        QCOMPARE(rig.planner->status().appleCalendar, SourceState::failed(u"source.error.io"_s));
        QCOMPARE(rig.planner->calendarProblem(), u"source.state.failed %@|source.error.io"_s);
        QVERIFY(rig.hasTask(u"appleReminders:tax"_s));
    }

    // A calendar flooded with rules that repeat every second is read only in part: the status
    // line says so, the log says it once however often the same cut recurs, and an ordinary
    // meeting in another file still reaches the plan.
    void shouldTellOfACalendarReadCutShortAndStillPlanTheMeeting()
    {
        const MessageLog log;
        Rig rig;
        QByteArray floods;
        for (int i = 0; i < 8; ++i) {
            floods += "BEGIN:VEVENT\nUID:flood-" + QByteArray::number(i)
                + "\nSUMMARY:Flood\nDTSTART:20250302T000000Z\nDURATION:PT1S\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n";
        }
        rig.writeFile(u"calendars/work/flood.ics"_s, floods);
        rig.writeFile(u"calendars/work/meeting.ics"_s,
            "BEGIN:VEVENT\nUID:meeting\nSUMMARY:Meeting\nDTSTART;TZID=Europe/Berlin:20260302T140000\n"
            "DTEND;TZID=Europe/Berlin:20260302T143000\nEND:VEVENT\n");
        rig.start();
        QVERIFY(rig.settle());

        QVERIFY(rig.itemWithKey(u"appleCalendar:meeting"_s));
        const SourceState calendar = rig.planner->status().appleCalendar;
        QVERIFY(calendar.partial);
        // The file keeps 2,000 occurrences of two floods and the first of the other six; an
        // occurrence that ends as the day begins (the other six's first) is no plan item.
        QCOMPARE(calendar.events, 2 * 999 + 1);
        QCOMPARE(rig.planner->calendarProblem(), u"source.state.partial %lld %lld|1999|0"_s);

        rig.planner->runNow();
        QVERIFY(rig.settle());
        QCOMPARE(rig.passes, 2);
        QCOMPARE(MessageLog::linesContaining(u"read only the first occurrences"_s).size(), 1);
    }

    // A file that cannot be opened (a link to a socket: no file mode stops the root user the tests
    // run as) costs only itself: the meeting beside it is planned, and the status line says how
    // many files were left unread and which.
    void shouldPlanTheRestAndNameTheFilesThatCannotBeRead()
    {
        Rig rig;
        rig.writeFile(u"calendars/work/meeting.ics"_s,
            "BEGIN:VEVENT\nUID:meeting\nSUMMARY:Meeting\nDTSTART;TZID=Europe/Berlin:20260302T140000\n"
            "DTEND;TZID=Europe/Berlin:20260302T143000\nEND:VEVENT\n");
        const QString socketPath = rig.harness.path(u"socket"_s);
        const QByteArray name = QFile::encodeName(socketPath);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
        QVERIFY(QDir().mkpath(rig.harness.path(u"calendars/home"_s)));
        for (const QString &entry : { u"calendars/home/a.ics"_s, u"calendars/work/b.ics"_s })
            QVERIFY(QFile::link(socketPath, rig.harness.path(entry)));
        rig.start();
        QVERIFY(rig.settle());

        QVERIFY(rig.itemWithKey(u"appleCalendar:meeting"_s));
        QCOMPARE(rig.planner->calendarProblem(), u"source.state.unreadable %lld %lld %lld %@|1|0|2|home/a.ics"_s);
    }

    void shouldWriteACompletionBackAfterAMinuteAndRetryAFailedOne()
    {
        Rig rig;
        rig.writeFile(u"lists/inbox/tax.ics"_s,
            "BEGIN:VTODO\nUID:tax\nSUMMARY:Tax return\nPRIORITY:2\nX-OTHER:kept\nEND:VTODO\n");
        rig.start();
        QVERIFY(rig.settle());
        const auto tax = rig.itemWithKey(u"appleReminders:tax"_s);
        const auto review = rig.itemWithKey(u"yarvo:7"_s);
        QVERIFY(tax && review);

        int refused = 1;
        rig.service.intercept = [&refused](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (isCompletion(message) && refused-- > 0)
                return Response::withStatus(503);
            return std::nullopt;
        };
        MessageLog log;
        rig.state->toggleDone(tax->id);
        rig.state->toggleDone(review->id);
        rig.tick(30);
        QVERIFY(!rig.file(u"lists/inbox/tax.ics"_s).contains("COMPLETED"));
        rig.tick(30);
        QTRY_VERIFY(rig.file(u"lists/inbox/tax.ics"_s).contains("STATUS:COMPLETED"));
        const QByteArray written = rig.file(u"lists/inbox/tax.ics"_s);
        QVERIFY(written.contains("PERCENT-COMPLETE:100"));
        QVERIFY(written.contains("X-OTHER:kept"));
        QVERIFY(written.contains("PRIORITY:2"));
        // The task service refused the first time: the key is no longer written.
        QTRY_COMPARE(log.linesContaining(u"write-back (completed: 1) failed for yarvo:7"_s).size(), 1);
        QCOMPARE(rig.state->writeBack().written.keys(), QStringList { u"appleReminders:tax"_s });
        QVERIFY(rig.completions.isEmpty());

        // The failed completion waits another minute before it is tried again.
        rig.tick(30);
        QVERIFY(rig.completions.isEmpty());
        rig.tick(30);
        rig.tick(30);
        QTRY_COMPARE(rig.completions, QStringList { u"{\"completed\":true,\"id\":\"7\"}"_s });
    }

    void shouldRetryAFailedReopeningAndKeepItsTask()
    {
        Rig rig;
        rig.start();
        QVERIFY(rig.settle());
        const auto review = rig.itemWithKey(u"yarvo:7"_s);
        QVERIFY(review);
        rig.state->toggleDone(review->id);
        rig.tick(30);
        rig.tick(30);
        QTRY_COMPARE(rig.completions.size(), 1);

        // Done at the source: the agenda no longer lists it. The user takes the tick back, and
        // the service is down at first.
        rig.service.agenda
            = [](const JSONValue &) { return FakeYarvoService::textResult(value("{'events':[],'tasks':[]}")); };
        bool down = true;
        rig.service.intercept = [&down](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (down && isCompletion(message))
                return Response::withStatus(503);
            return std::nullopt;
        };
        MessageLog log;
        rig.state->toggleDone(review->id);
        QTRY_COMPARE(log.linesContaining(u"write-back (completed: 0) failed for yarvo:7"_s).size(), 1);
        rig.tick(1);
        QCOMPARE(rig.state->writeBack().reopening, QSet { u"yarvo:7"_s });

        rig.planner->runNow();
        QVERIFY(rig.settle());
        QVERIFY(rig.hasTask(u"yarvo:7"_s));

        down = false;
        rig.tick(30);
        QCOMPARE(rig.completions.size(), 1);
        rig.tick(30);
        QTRY_COMPARE(rig.completions.size(), 2);
        QCOMPARE(rig.completions.last(), u"{\"completed\":false,\"id\":\"7\"}"_s);
        QTRY_VERIFY(rig.state->writeBack().reopening.isEmpty());
    }

    void shouldWriteNothingInADryRun()
    {
        Rig rig(PlannerService::Mode { false, true });
        rig.writeFile(u"lists/inbox/tax.ics"_s, "BEGIN:VTODO\nUID:tax\nSUMMARY:Tax return\nEND:VTODO\n");
        rig.start();
        QVERIFY(rig.settle());
        const QByteArray before = rig.file(u"lists/inbox/tax.ics"_s);
        rig.state->toggleDone(rig.itemWithKey(u"appleReminders:tax"_s)->id);
        rig.state->toggleDone(rig.itemWithKey(u"yarvo:7"_s)->id);
        for (int tick = 0; tick < 4; ++tick)
            rig.tick(30);
        QTest::qWait(50);
        QCOMPARE(rig.file(u"lists/inbox/tax.ics"_s), before);
        QVERIFY(rig.completions.isEmpty());
        QCOMPARE(rig.state->writeBack(), WriteBackQueue {});
    }

    // The services go in the application's order (the planner first, the task-service client
    // last) while a pass waits: the calendar read still on its thread, the keyring, or an answer
    // the task service holds open. Nothing merges after that, and nothing that resumes later
    // touches what went (the sanitizers watch).
    void shouldLetThePassGoWithTheServices_data()
    {
        QTest::addColumn<QString>("heldAt");
        QTest::newRow("at once") << QString();
        QTest::newRow("keyring") << u"keyring"_s;
        QTest::newRow("task service answer") << u"tools/call"_s;
    }
    void shouldLetThePassGoWithTheServices()
    {
        QFETCH(QString, heldAt);
        Rig rig;
        rig.writeFile(u"calendars/work/call.ics"_s,
            "BEGIN:VEVENT\nUID:call\nSUMMARY:Call\nDTSTART;TZID=Europe/Berlin:20260302T140000\n"
            "DTEND;TZID=Europe/Berlin:20260302T143000\nEND:VEVENT\n");
        rig.secrets.holding = heldAt == "keyring"_L1;
        rig.service.intercept = [heldAt](const FakeYarvoService::Message &message) -> std::optional<Response> {
            if (message.method() != heldAt)
                return std::nullopt;
            return Response::stream("text/event-stream");
        };
        rig.start();
        const QStringList before = rig.fixedEventIDs();
        if (heldAt == "tools/call"_L1)
            QTRY_COMPARE(rig.server.streams().size(), 1);
        else if (!heldAt.isEmpty())
            QTest::qWait(50); // time for the calendar read to come back, leaving the keyring's wait
        QVERIFY(rig.planner->running());

        rig.planner.reset();
        rig.eventKit.reset();
        rig.store.reset();
        rig.yarvo.reset();
        rig.secrets.release();
        QTest::qWait(50); // a read still on its thread ends and is dropped

        QCOMPARE(rig.fixedEventIDs(), before);
        for (const auto &stream : rig.server.streams())
            QTRY_VERIFY(!stream->isOpen());
    }

    void shouldNeverPullWithSampleData()
    {
        Rig rig(PlannerService::Mode { false, false });
        rig.start();
        rig.planner->runNow();
        QCOMPARE(rig.passes, 0);
        QCOMPARE(rig.timers.pending(), 0);
        QCOMPARE(rig.planner->status(), PlannerService::Status {});
    }
};

} // namespace tst_plannerservice

QTEST_GUILESS_MAIN(tst_plannerservice::TestPlannerService)
#include "tst_plannerservice.moc"
