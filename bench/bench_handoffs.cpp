// The hand-off files' costs. The agent runs our hook after every tool call, so a call with an
// ordinary input (2 KB) must stay below 15 ms, one with a large tool result (1 MB) below 100 ms,
// whatever its shape (source text, runs of backslashes before escaped quotes, many top-level
// keys, short strings, lists of empty objects, blanks between a key and its value), and one
// with a huge one (20 MB) below 2 s (medians of 5, each beside a shell that does nothing with
// the same input; the agent gives the hook 10 s). The program rescans the documents when the folder
// changed (500 documents: below 30 ms, off the main thread) and looks at the folder every few seconds (1,000 documents
// and 300 run files unchanged: below 1 ms).

#include "BenchMain.h"
#include "handoffs/CodexSessions.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffStore.h"
#include "handoffs/HookInstaller.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

void write(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
}

// A home with the hook installed and a break announced, for which the session was asked already:
// the hook reads the marker and keeps the run going (renewing its file at most every 30 seconds),
// as on every call during the minutes before a break.
struct HookHome
{
    QTemporaryDir home;
    QString script;
    QString input;
    QString renewStamp; // removed before each call, so that each renews the run

    enum Shape : int64_t {
        Source, // a tool result of source text: lines with quotes, backslashes and brackets
        Blanks, // blanks between a key and its value
        Backslashes, // long runs of backslashes before escaped quotes, in the tool result and
                     // in a string of the top-level object
        Keys, // many top-level keys with numbers
        ShortStrings, // a list of short strings
        EmptyObjects, // a list of empty objects
        Renewing, // source text as in `Source`, on the call that renews the run file (at most one
                  // every 30 seconds for a run that goes on), which also reads the folders' modes
    };

    explicit HookHome(qsizetype size, int64_t shape = Source)
    {
        const HookInstaller installer(home.path());
        installer.installHooks();
        script = installer.scriptPath();
        // Another script to measure in its place, such as an earlier one beside the current.
        if (const QString other = qEnvironmentVariable("KOLVEXA_BENCH_HOOK"); !other.isEmpty()) {
            QFile::remove(script);
            QFile::copy(other, script);
        }
        const HandoffStore store(HandoffStore::rootIn(home.path()));
        // The folders as the program makes them, private: in folders open to others the hook
        // writes nothing and stops early.
        for (const QString &folder :
            { QStringLiteral("runs"), QStringLiteral("state"), QStringLiteral("tmp"), QStringLiteral("handoffs") })
            store.preparedFolder(folder);
        if (shape == Renewing)
            renewStamp = store.tmpFolder() + QStringLiteral("/renewed");
        BreakMarker marker;
        marker.id = QStringLiteral("5F3C2B1A-0000-4000-8000-00000000ABCD");
        marker.blockTitle = QStringLiteral("Mittag");
        marker.startsAt = QDateTime::currentDateTimeUtc().addSecs(600);
        marker.endsAt = QDateTime::currentSecsSinceEpoch() + 4200;
        store.writeMarker(marker);
        write(
            store.stateFolder() + QStringLiteral("/bench-session.") + marker.id + QStringLiteral(".asked"), "/p\n/t\n");
        write(store.runsFolder() + QStringLiteral("/bench-session"), "1772452800\n/home/u/project\n");

        input = home.filePath(QStringLiteral("input.json"));
        const QByteArray head
            = R"({"session_id":"bench-session","transcript_path":"/tmp/t.jsonl","cwd":"/home/u/project",)"
              R"("hook_event_name":"PostToolUse","tool_name":"Read",)";
        const auto repeated = [size](const QByteArray &piece) {
            QByteArray all;
            all.reserve(size + piece.size());
            while (all.size() < size)
                all += piece;
            all.chop(1);
            return all;
        };
        switch (shape) {
        case Blanks:
            write(input,
                R"({"session_id":)" + QByteArray(size, ' ')
                    + R"("bench-session","cwd":"/home/u/project","hook_event_name":"PostToolUse"})");
            return;
        case Backslashes: {
            const QByteArray run = QByteArray(size / 2, '\\') + R"(x\" a)";
            write(input, head + R"("tool_response":{"content":")" + run + R"("},"note":")" + run + R"("})");
            return;
        }
        case Keys: {
            QByteArray keys;
            for (int n = 0; keys.size() < size; ++n)
                keys += "\"k" + QByteArray::number(n) + "\":" + QByteArray::number(n) + ',';
            write(input, head + keys + R"("last":0})");
            return;
        }
        case ShortStrings:
            write(input, head + R"("tool_response":[)" + repeated(R"("a",)") + "]}");
            return;
        case EmptyObjects:
            write(input, head + R"("tool_response":[)" + repeated("{},") + "]}");
            return;
        default:
            break;
        }
        QByteArray content;
        for (int n = 0; content.size() < size; ++n)
            content += "    if (x[" + QByteArray::number(n) + "] == \\\"a\\\\b\\\") { return {1, 2}; }\\n";
        write(input,
            head + R"("tool_input":{"file_path":"/home/u/project/a.c"},"tool_response":{"content":")" + content
                + R"("}})");
    }

    // Runs `dash <script> PostToolUse < input` as the agent would, and waits for it; with
    // `emptyPeer`, `dash -c :` with the same input instead, which is what starting any shell
    // costs on this machine.
    void run(bool emptyPeer = false) const
    {
        if (!renewStamp.isEmpty())
            QFile::remove(renewStamp);
        const QByteArray scriptPath = QFile::encodeName(script);
        const QByteArray inputPath = QFile::encodeName(input);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, inputPath.constData(), O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        char shell[] = "dash";
        char event[] = "PostToolUse";
        char command[] = "-c";
        char nothing[] = ":";
        char *hookArgv[] = { shell, const_cast<char *>(scriptPath.constData()), event, nullptr };
        char *peerArgv[] = { shell, command, nothing, nullptr };
        char **argv = emptyPeer ? peerArgv : hookArgv;
        pid_t pid = 0;
        if (posix_spawnp(&pid, "dash", &actions, nullptr, argv, environ) == 0) {
            int status = 0;
            waitpid(pid, &status, 0);
        }
        posix_spawn_file_actions_destroy(&actions);
    }
};

// The inputs: (size, shape).
void hookInputs(benchmark::internal::Benchmark *bench)
{
    bench->ArgNames({ "bytes", "shape" });
    bench->Args({ 2 << 10, HookHome::Source })->Args({ 1 << 20, HookHome::Source });
    for (const int64_t shape :
        { HookHome::Blanks, HookHome::Backslashes, HookHome::Keys, HookHome::ShortStrings, HookHome::EmptyObjects })
        bench->Args({ 1 << 20, shape });
    bench->Args({ 20 << 20, HookHome::Source })->Args({ 2 << 10, HookHome::Renewing });
}

void BM_HookCall(benchmark::State &state)
{
    const HookHome home(state.range(0), state.range(1));
    for (auto _ : state)
        home.run();
}
BENCHMARK(BM_HookCall)
    ->Apply(hookInputs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The peer of the hook call: a shell that does nothing, started the same way with the same input.
void BM_EmptyShell(benchmark::State &state)
{
    const HookHome home(state.range(0), state.range(1));
    for (auto _ : state)
        home.run(true);
}
BENCHMARK(BM_EmptyShell)
    ->Apply(hookInputs)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

QByteArray document(int n)
{
    return "---\nproject: /home/u/project-" + QByteArray::number(n % 20) + "\nbranch: feature/" + QByteArray::number(n)
        + "\nsession_id: session-" + QByteArray::number(n)
        + "\ncreated: 2026-03-02T12:00:00Z\nprogress: 60\ngoal: Die Übergaben lesen und zeigen\n"
          "eta: 2026-03-02T18:00:00+01:00\n---\n# Übergabe\n\n## Stand\nDer Parser steht. Die Tests für "
          "den Ordner fehlen noch, der Rest ist fertig.\n\n## Nächste Schritte\n- 1. Tests schreiben\n"
          "- 2. Review\n- 3. Zusammenführen\n\n## Offene Fragen\nWie lang darf ein Dokument sein?\n\n"
          "## Wichtige Pfade\n- src/core/handoffs/HandoffParser.cpp\n- tests/core/handoffs\n";
}

struct Folder
{
    QTemporaryDir home;
    HandoffStore store { HandoffStore::rootIn(home.path()) };

    Folder(int documents, int runs)
    {
        for (int n = 0; n < documents; ++n)
            write(store.handoffsFolder() + QStringLiteral("/doc-%1.md").arg(n), document(n));
        for (int n = 0; n < runs; ++n)
            write(store.runsFolder() + QStringLiteral("/session-%1").arg(n), "1772452800\n/home/u/project\n");
    }
};

void BM_RescanDocuments(benchmark::State &state)
{
    const Folder folder(int(state.range(0)), 0);
    const QDateTime since = QDateTime::fromSecsSinceEpoch(0);
    for (auto _ : state)
        benchmark::DoNotOptimize(folder.store.handoffs(since));
}
BENCHMARK(BM_RescanDocuments)->Arg(500)->Unit(benchmark::kMillisecond);

// The pass of the coordinator's worker when nothing changed: documents, runs and questions.
void BM_IdlePass(benchmark::State &state)
{
    const Folder folder(1000, 300);
    const QString marker = QStringLiteral("5F3C2B1A-0000-4000-8000-00000000ABCD");
    HandoffScanner scanner(folder.store);
    for (int pass = 0; pass < 2; ++pass) {
        scanner.handoffs();
        scanner.runs();
        scanner.askedSessions(marker);
    }
    const int reads = scanner.reads();
    for (auto _ : state) {
        benchmark::DoNotOptimize(scanner.handoffs());
        benchmark::DoNotOptimize(scanner.runs());
        benchmark::DoNotOptimize(scanner.askedSessions(marker));
    }
    state.counters["reads"] = scanner.reads() - reads;
}
BENCHMARK(BM_IdlePass)->Unit(benchmark::kMicrosecond);

// The coordinator's 10-second pass with nothing changed, as the main thread pays for it: asking
// for both scans and applying their answers (1,000 documents, 300 run files, 400 Codex logs).
// The CPU time is the main thread's; the scans run on the coordinator's worker.
void BM_CoordinatorPass(benchmark::State &state)
{
    const Folder folder(1000, 300);
    const QDateTime now = QDateTime::currentDateTimeUtc();
    const Calendar calendar(QTimeZone::systemTimeZone());
    const QString logs
        = CodexSessions::rootIn(folder.home.path()) + QDate::currentDate().toString(QStringLiteral("/yyyy/MM/dd"));
    for (int n = 0; n < 400; ++n)
        write(logs + QStringLiteral("/rollout-%1.jsonl").arg(n),
            R"({"payload":{"cwd":"/home/u/project"}})"
            "\n");
    HandoffCoordinator::Options options;
    options.home = folder.home.path();
    options.touchesFiles = false;
    options.now = [now] { return now; };
    options.calendar = [calendar] { return calendar; };
    HandoffCoordinator coordinator(options);
    const auto pass = [&] {
        coordinator.refresh();
        coordinator.refreshRuns(now);
        // Waiting sleeps in the event loop, which costs this thread next to nothing.
        while (coordinator.scanning() || coordinator.scanningRuns())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    };
    pass();
    pass();
    for (auto _ : state)
        pass();
}
BENCHMARK(BM_CoordinatorPass)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
