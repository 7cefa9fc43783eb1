// One full refresh of the planner service: 500 calendar events (a tenth of them weekly series),
// 500 to-dos in vdir folders and 200 tasks of the task service, pulled, merged and replanned.
// The second benchmark times only what runs on the main thread after the pulls: the merge and
// the replan. The last ones time one read of a folder holding a single recurring event.

#include "FakeSecretStore.h"
#include "FakeYarvoService.h"
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "sources/EventKitSource.h"
#include "sources/PlannerService.h"
#include "sources/PulledTaskMerge.h"
#include "sources/SourceMerge.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "vdir/VdirCalendarStore.h"
#include "vdir/VdirFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

// Times the planner service against generated sources: iCalendar files in a temporary folder and a
// task service on a loopback server. Rig writes the files, points the settings at them and joins
// the folder source, the service client and the state in one PlannerService. The refresh and merge
// benchmarks each make their own Rig and start with an untimed refresh that must succeed, so the
// timed passes work on a state that is already filled. readOneSeries needs none of this and reads
// a folder directly.
const Calendar berlin(QTimeZone("Europe/Berlin"));
// The generated dates and the simulated clock hang on this day, so a run gives the same data
// whenever it is started.
const QDate today(2026, 3, 12);

void writeFile(const QString &path, const QByteArray &body)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    QByteArray text = "BEGIN:VCALENDAR\nVERSION:2.0\nPRODID:-//bench//EN\n" + body + "END:VCALENDAR\n";
    // iCalendar lines end in CRLF. The body comes with bare newlines and must end with one, since
    // the closing line is joined on directly.
    file.write(text.replace("\n", "\r\n"));
}

void writeFolders(const QString &root)
{
    for (int i = 0; i < 500; ++i) {
        const bool series = i % 10 == 0;
        // Series began months ago and repeat weekly; single events spread over three days.
        const QDate day = series ? today.addDays(-7 * 20 + i % 7) : today.addDays(i % 3 - 1);
        // The time is counted as hhmm and padded to four digits: i = 2 gives 900, then 0900 and
        // T090000; i = 11 gives T180000.
        const QByteArray start = day.toString(u"yyyyMMdd"_s).toLatin1() + 'T'
            + QByteArray::number(700 + (i % 12) * 100).rightJustified(4, '0') + "00";
        // Sixty weekly repeats from about 20 weeks back reach some 39 weeks past today, so every
        // series is still running.
        writeFile(root + u"/calendars/c%1/e%2.ics"_s.arg(i % 4).arg(i),
            "BEGIN:VEVENT\nUID:event-" + QByteArray::number(i) + "\nSUMMARY:Event " + QByteArray::number(i)
                + "\nDTSTART;TZID=Europe/Berlin:" + start + "\nDURATION:PT30M\n"
                + (series ? "RRULE:FREQ=WEEKLY;COUNT=60\n" : "") + "LOCATION:Room\nEND:VEVENT\n");
        writeFile(root + u"/lists/l%1/t%2.ics"_s.arg(i % 4).arg(i),
            "BEGIN:VTODO\nUID:todo-" + QByteArray::number(i) + "\nSUMMARY:To-do " + QByteArray::number(i)
                + (i % 3 == 0 ? "\nDUE;VALUE=DATE:" + today.addDays(i % 10).toString(u"yyyyMMdd"_s).toLatin1() : "")
                + "\nEND:VTODO\n");
    }
}

JSONValue agendaPayload()
{
    JSONValue::Array tasks;
    for (int i = 0; i < 200; ++i) {
        tasks.append(JSONValue::Object { { u"id"_s, u"task-%1"_s.arg(i) }, { u"title"_s, u"Task %1"_s.arg(i) },
            { u"estimateMinutes"_s, 15 + i % 60 }, { u"status"_s, u"open"_s } });
    }
    return JSONValue::Object { { u"events"_s, JSONValue::Array {} }, { u"tasks"_s, tasks } };
}

// Declaration order matters: the folder comes first because the settings file lies in it, and the
// clock stands before the timers and the state that take it. Destruction runs backwards, so the
// planner goes before the sources it points to and the folder goes last.
struct Rig
{
    QTemporaryDir root;
    SimulatedClock clock { berlin.instant(today, 9 * 60) };
    SimulatedTimers timers { clock };
    AppState state { nullptr, clock, berlin, AppState::Options {}, CoreTexts::germanDefault, UiTexts {} };
    QSettings settings { root.filePath(u"kolvexa.ini"_s), QSettings::IniFormat };
    std::unique_ptr<VdirCalendarStore> store;
    std::unique_ptr<EventKitSource> eventKit;
    LoopbackHttpServer server;
    FakeYarvoService service { server };
    FakeSecretStore secrets;
    QNetworkAccessManager network;
    std::unique_ptr<YarvoClient> yarvo;
    std::unique_ptr<PlannerService> planner;

    Rig()
    {
        writeFolders(root.path());
        settings.setValue(VdirCalendarStore::eventsFolderKey, root.filePath(u"calendars"_s));
        settings.setValue(VdirCalendarStore::todosFolderKey, root.filePath(u"lists"_s));
        store = std::make_unique<VdirCalendarStore>(settings, clock, VdirCalendarStore::FolderChooser {});
        eventKit = std::make_unique<EventKitSource>(*store);
        // Built once and captured, so that making the 200 tasks is not part of a timed refresh.
        const JSONValue result = FakeYarvoService::textResult(agendaPayload());
        service.agenda = [result](const JSONValue &) { return result; };
        secrets.items.insert(u"yarvo-token"_s, QString::fromUtf8(service.token));
        YarvoClient::Options client;
        client.endpoint = service.endpoint();
        client.network = &network;
        client.secrets = &secrets;
        yarvo = std::make_unique<YarvoClient>(std::move(client));
        PlannerService::Options options;
        options.state = &state;
        options.eventKit = eventKit.get();
        options.yarvo = yarvo.get();
        options.clock = &clock;
        options.timers = &timers;
        planner = std::make_unique<PlannerService>(std::move(options));
    }

    bool refreshed()
    {
        // Blocks in a nested event loop until the coroutine ends. A source that fails shows only
        // in the status, so both are checked there.
        QCoro::waitFor(planner->refresh());
        const PlannerService::Status &status = planner->status();
        return status.appleCalendar.kind == SourceState::Kind::Ok && status.yarvo.kind == SourceState::Kind::Ok;
    }
};

void refresh(benchmark::State &state)
{
    Rig rig;
    // This first refresh fills the state outside the timing, and stops the benchmark if a source
    // fails, as a failed pull would be timed like a full one.
    if (!rig.refreshed()) {
        state.SkipWithError("a source did not answer");
        return;
    }
    for (auto _ : state)
        rig.refreshed();
    state.counters["events"] = double(rig.state.fixedEvents().size());
    state.counters["tasks"] = double(rig.state.openTasks().size());
}

void mergeAndReplan(benchmark::State &state)
{
    Rig rig;
    if (!rig.refreshed()) {
        state.SkipWithError("a source did not answer");
        return;
    }
    auto pulled = QCoro::waitFor(rig.eventKit->pull(rig.clock.now(), berlin, {}));
    auto agenda = QCoro::waitFor(rig.yarvo->agenda(rig.clock.now(), berlin));
    auto &calendars = std::get<EventKitSource::Pull>(pulled);
    const auto &tasks = std::get<YarvoMapper::Agenda>(agenda);
    QList<PlanItem> events = calendars.events + tasks.events;
    QList<OpenTask> open = calendars.tasks + tasks.tasks;
    QSet<ItemSource> answered = calendars.answered;
    // The folder source names its own answered sources; the task service is added by hand, because
    // its agenda was pulled separately.
    answered.insert(ItemSource::Yarvo);
    for (auto _ : state) {
        // The same pull is merged in each pass into a state that holds it already, so this
        // measures a refresh that brings nothing new.
        rig.state.setFixedEvents(SourceMerge::fixedEvents(rig.state.fixedEvents(), events, answered));
        // Taken after the events are set, so that writing the document back cannot return the
        // state to the time before that merge.
        StoredState document = rig.state.snapshot();
        PulledTaskMerge::apply(document, open, answered, berlin);
        rig.state.setSnapshot(document);
        rig.state.replan(false, {});
    }
}

// One read of a calendar folder holding a single event, over the planner's window: a rule that
// repeats every second since a year ago (with a COUNT, so the walk cannot jump to the window, and
// without), beside a weekly series of the same age as the peer.
void readOneSeries(benchmark::State &state, const QByteArray &rule)
{
    QTemporaryDir root;
    writeFile(root.filePath(u"c/e.ics"_s),
        "BEGIN:VEVENT\nUID:e\nSUMMARY:Series\nDTSTART:20250312T080000Z\n" + rule + "\nEND:VEVENT\n");
    const QDateTime from = berlin.instant(today, 0);
    // Two whole days, or 172,800 seconds, which is how many times a rule for every second falls
    // into the window.
    const QDateTime to = berlin.instant(today.addDays(2), 0);
    qsizetype occurrences = 0;
    for (auto _ : state) {
        const auto read = VdirFolder::readEvents(root.path(), from, to, berlin, {});
        // A read that yields no list is reported as -1, to tell it from an empty one.
        occurrences = read.items ? read.items->size() : -1;
    }
    state.counters["occurrences"] = double(occurrences);
}

} // namespace

BENCHMARK(refresh)->Unit(benchmark::kMillisecond);
BENCHMARK(mergeAndReplan)->Unit(benchmark::kMillisecond);
// Two billion seconds are about 63 years, so the count does not run out before the window a year
// after the start.
BENCHMARK_CAPTURE(readOneSeries, secondlyWithCount, QByteArray("RRULE:FREQ=SECONDLY;COUNT=2000000000"))
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readOneSeries, secondly, QByteArray("RRULE:FREQ=SECONDLY"))->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readOneSeries, weekly, QByteArray("RRULE:FREQ=WEEKLY"))->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Keeps the program's info messages from being written, and timed, in each pass.
    QLoggingCategory::setFilterRules(u"com.zelmo.kolvexa.*.info=false"_s);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
