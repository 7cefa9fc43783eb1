// The main thread while the day window is on screen and the planner makes a pass or the user asks
// for a replan ("Neu planen"), on the ordinary working day (eight calendar events an hour apart)
// and on the same day with 2,000 or 5,000 overlapping calendar events from 10:00, each an hour
// long, their starts spread over two hours. Measured: the longest time one event held the event
// loop (a slice: what the user feels as a stall; the time column is the mean over the iterations,
// the counter the longest of them), and the CPU time of the whole until the window has drawn the
// new plan and its motion has ended. The first pass brings the
// events in; a later pass finds them unchanged.
//
// Run offscreen with the software backend:
//   QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software build/release/bench/bench_crowdedpass

#include "BenchLoop.h"
#include "DayWindowFixture.h"
#include "WorkingDay.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTimer>

#include <benchmark/benchmark.h>
#include <functional>
#include <time.h>

using namespace Qt::StringLiterals;
using namespace BenchLoop;
using namespace DayWindowFixture;

namespace {

qint64 threadCpuNs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// Times every event the application delivers from its loop; an event sent while another is being
// handled belongs to that one's slice. Beside its wall time, the main thread's CPU time in the
// slice, which other programs on a busy machine do not lengthen.
class SliceApplication : public QGuiApplication
{
public:
    using QGuiApplication::QGuiApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        if (m_depth > 0)
            return QGuiApplication::notify(receiver, event);
        ++m_depth;
        // Named before the event is handled: a deferred delete takes its receiver with it.
        const char *receiverClass = receiver->metaObject()->className();
        const QEvent::Type type = event->type();
        QElapsedTimer slice;
        slice.start();
        const qint64 cpuBefore = threadCpuNs();
        const bool handled = QGuiApplication::notify(receiver, event);
        if (const qint64 ns = slice.nsecsElapsed(); ns > m_longestNs) {
            m_longestNs = ns;
            m_longestWhat = QString::fromLatin1(receiverClass) + u'/' + QString::number(int(type));
        }
        m_longestCpuNs = std::max(m_longestCpuNs, threadCpuNs() - cpuBefore);
        --m_depth;
        return handled;
    }

    // The longest slice since the last call, and what it was: the receiver's class and the
    // event's type.
    std::pair<double, QString> takeLongest()
    {
        return { double(std::exchange(m_longestNs, 0)) / 1e6, std::exchange(m_longestWhat, {}) };
    }
    // The most CPU time of one slice since the last call.
    double takeLongestCpuMs() { return double(std::exchange(m_longestCpuNs, 0)) / 1e6; }

private:
    int m_depth = 0;
    qint64 m_longestNs = 0;
    qint64 m_longestCpuNs = 0;
    QString m_longestWhat;
};

SliceApplication *application = nullptr;

QList<CalendarEvent> calendarEvents(const DayWindowScene &scene, int count)
{
    QList<CalendarEvent> events;
    const QDateTime ten = scene.at(10, 0);
    for (int i = 0; i < count; ++i) {
        CalendarEvent event;
        event.identifier = u"crowd-%1"_s.arg(i);
        event.title = u"Termin %1"_s.arg(i);
        // An ordinary day's events lie an hour apart; a crowd's starts are spread over two hours.
        event.start = ten.addSecs(count > 100 ? qint64(i) * 7200 / count : qint64(i) * 3600).toUTC();
        event.end = event.start.addSecs(3600);
        event.calendarTitle = u"Arbeit"_s;
        events.append(event);
    }
    return events;
}

// The working day at 09:30, the window on screen, the calendar holding the events.
void prepare(DayWindowScene &scene, int events)
{
    const QDateTime now = scene.at(9, 30);
    scene.clock().set(now);
    scene.state().setNow(now);
    scene.state().setSnapshot(WorkingDay::storedState(now, scene.calendar(), true));
    scene.motion().setReduceMotion(false);
    scene.show(u"DayWindow"_s);
    scene.calendarStore().eventList = calendarEvents(scene, events);
    idle(500);
}

// Runs `act` from the event loop, as a timer or a click would, and lets the loop run until the
// window has drawn the outcome and its motion has ended. The counters give the longest slice of
// all iterations (the label names its receiver and event type), the most CPU time the main thread
// spent in one slice, and the mean CPU time of the process.
void measure(benchmark::State &state, const std::function<void()> &act)
{
    application->takeLongest();
    application->takeLongestCpuMs();
    const double before = cpuMs();
    QTimer::singleShot(0, act);
    idle(1500);
    const auto [longest, what] = application->takeLongest();
    const double longestCpu = application->takeLongestCpuMs();
    if (longestCpu > state.counters["slice_cpu_ms"].value)
        state.counters["slice_cpu_ms"] = longestCpu;
    state.SetIterationTime(longest / 1000.0);
    if (longest > state.counters["longest_slice_ms"].value) {
        state.counters["longest_slice_ms"] = longest;
        state.SetLabel(what.toStdString());
    }
    benchmark::Counter &cpu = state.counters["cpu_ms"];
    cpu = benchmark::Counter(cpu.value + (cpuMs() - before), benchmark::Counter::kAvgIterations);
}

void BM_FirstPass(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        DayWindowScene scene;
        prepare(scene, int(state.range(0)));
        state.ResumeTiming();
        measure(state, [&scene] { scene.planner().runNow(); });
        state.counters["plan_items"] = double(scene.state().plan().items.size());
    }
}
BENCHMARK(BM_FirstPass)->Arg(8)->Arg(2000)->Arg(5000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_RepeatPass(benchmark::State &state)
{
    DayWindowScene scene;
    prepare(scene, int(state.range(0)));
    scene.planner().runNow();
    idle(1500);
    for (auto _ : state)
        measure(state, [&scene] { scene.planner().runNow(); });
    state.counters["plan_items"] = double(scene.state().plan().items.size());
}
BENCHMARK(BM_RepeatPass)->Arg(8)->Arg(2000)->Arg(5000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

// "Neu planen": a replan that reorders, as the hero's button asks for.
void BM_Replan(benchmark::State &state)
{
    DayWindowScene scene;
    prepare(scene, int(state.range(0)));
    scene.planner().runNow();
    idle(1500);
    for (auto _ : state)
        measure(state, [&scene] { scene.state().replan(true, {}); });
    state.counters["plan_items"] = double(scene.state().plan().items.size());
}
BENCHMARK(BM_Replan)->Arg(8)->Arg(2000)->Arg(5000)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    SliceApplication app(argc, argv);
    application = &app;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
