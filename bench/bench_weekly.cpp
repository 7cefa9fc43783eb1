// One evaluation of each model of the routines pane and the week pane (the routines table, the
// goals section, the progress card, the weekly review) and of the goal editor's "matches today"
// preview, on the heavy day: a year of history, 30 routines, 20 goals and 40 plan items, half of
// them done. Each evaluation is what one burst of state changes costs; each must stay within 1 ms.

#include "BenchMain.h"
#include "SimulatedClock.h"
#include "kit/Texts.h"
#include "model/DayKey.h"
#include "planner/TextLookup.h"
#include "state/AppState.h"
#include "weekly/GoalEditorModel.h"
#include "weekly/GoalsSectionModel.h"
#include "weekly/ProgressSectionModel.h"
#include "weekly/RoutinesPaneModel.h"
#include "weekly/WeeklyReviewModel.h"

#include <QGuiApplication>
#include <QTimeZone>

#include <benchmark/benchmark.h>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// Routines, goals and plan items all pick from this list by i % 10, so a goal and an item with the
// same last digit share a word.
const QStringList words { u"Laufen"_s, u"Lesen"_s, u"Spanisch"_s, u"Gitarre"_s, u"Angebot"_s, u"Konzept"_s, u"Yoga"_s,
    u"Familie"_s, u"Schreiben"_s, u"Kunde"_s };

// Owns the texts and the state that the models receive as plain pointers, so it must outlive every
// model made from it.
struct HeavyDay
{
    HeavyDay()
        : calendar(QTimeZone("Europe/Berlin"))
        , clock(calendar.instant(QDate(2026, 3, 2), 15 * 60))
        , texts(QLocale(QLocale::German, QLocale::Germany))
    {
        state = std::make_unique<AppState>(
            nullptr, clock, calendar, AppState::Options {}, CoreTexts::germanDefault, UiTexts {});
        state->setNow(clock.now());
        // A local copy is filled and handed back in one piece at the end, so the state sees one
        // change instead of hundreds.
        StoredState document = state->snapshot();
        document.settings.onboardingDone = true;
        const QDate today(2026, 3, 2);
        for (int i = 0; i < 30; ++i) {
            Routine routine;
            routine.id = u"routine-%1"_s.arg(i);
            routine.title = words.at(i % words.size()) + u" %1"_s.arg(i);
            routine.category = Category(i % 7);
            routine.duration = 1800 + 300 * (i % 6);
            routine.weekdays = i % 3 == 0 ? QSet<int> { 2, 3, 4, 5, 6 } : QSet<int> {};
            routine.everyNthDay = i % 5 == 0 ? std::optional<int>(2) : std::nullopt;
            routine.anchor = RoutineAnchor(i % 3);
            // Before sleep the start is the larger number, 120 against 30; the other anchors run
            // from 60 + i up to 600 + i.
            routine.windowStart = routine.anchor == RoutineAnchor::BeforeSleep ? 120 : 60 + i;
            routine.windowEnd = routine.anchor == RoutineAnchor::BeforeSleep ? 30 : 600 + i;
            routine.enabled = i % 4 != 0;
            document.routines.append(routine);
        }
        for (int i = 0; i < 20; ++i) {
            Goal goal;
            goal.id = u"goal-%1"_s.arg(i);
            goal.title = u"Ziel "_s + words.at(i % words.size());
            goal.category = Category(i % 7);
            goal.why = u"Weil es zählt"_s;
            // Goals 3, 7, 11, 15 and 19 have no patterns. The others get a word that stands in
            // four item titles and an Extra phrase that stands in none.
            goal.patterns
                = i % 4 == 3 ? QStringList {} : QStringList { words.at(i % words.size()), u"Extra %1"_s.arg(i) };
            goal.percent = (i * 7) % 100;
            goal.steps = i * 3;
            goal.deadline = i % 2 ? std::optional<QDateTime>(calendar.instant(today.addMonths(3), 0)) : std::nullopt;
            document.goals.append(goal);
        }
        // Starts at 1, so today has no record: the history runs from 2026-03-01 back to
        // 2025-03-02.
        for (int d = 1; d <= 365; ++d) {
            DayRecord record;
            record.day = DayKey::string(calendar.instant(today.addDays(-d), 12 * 60), calendar);
            // The step is 1, 2 or 3, so a day has 30, 15 or 10 routines done: d = 1 steps by 2 and
            // gives 15.
            for (int i = 0; i < 30; i += 1 + d % 3)
                record.doneRoutineIDs.append(u"routine-%1"_s.arg(i));
            record.minutesByCategory = { { u"focus"_s, 120 + d % 60 }, { u"body"_s, 30 }, { u"learning"_s, 45 } };
            for (int g = 0; g < 20; g += 2)
                record.goalSteps.insert(u"goal-%1"_s.arg(g), 1 + d % 3);
            document.history.insert(record.day, record);
        }
        document.plan.day = DayKey::string(clock.now(), calendar);
        for (int i = 0; i < 40; ++i) {
            PlanItem item;
            item.id = u"item-%1"_s.arg(i);
            item.title = words.at(i % words.size()) + u" Block %1"_s.arg(i);
            item.category = Category(i % 7);
            // Blocks of 20 minutes without gaps, from 06:00 to 19:20. At the clock's 15:00, items
            // 20 to 26 have ended but are still open.
            item.start = calendar.instant(today, 6 * 60 + 20 * i);
            item.duration = 1200;
            item.status = i < 20 ? ItemStatus::Done : ItemStatus::Open;
            document.plan.items.append(item);
        }
        state->setSnapshot(document);
    }

    // The caller owns the model, while the texts and the state stay with HeavyDay.
    template<typename Model> std::unique_ptr<Model> model()
    {
        auto made = std::make_unique<Model>();
        made->setTexts(&texts);
        made->setState(state.get());
        return made;
    }

    // The order counts: members are initialised from the top down, and the clock's start is
    // computed with the calendar. The state is built on the clock, so it comes last and is
    // destroyed first.
    Calendar calendar;
    SimulatedClock clock;
    Texts texts;
    std::unique_ptr<AppState> state;
};

// Built on the first call and kept until the process ends, so the benchmarks share one year of
// data. That first call comes before a timed loop, not within it.
HeavyDay &day()
{
    static HeavyDay heavy;
    return heavy;
}

// Calls refresh directly on a model that lives through the whole loop, then reads a count so that
// the result is used. The next three benchmarks work the same way.
void routinesPane(benchmark::State &bench)
{
    const auto model = day().model<RoutinesPaneModel>();
    for (auto _ : bench) {
        model->refresh();
        benchmark::DoNotOptimize(model->rows()->count());
    }
}

void goalsSection(benchmark::State &bench)
{
    const auto model = day().model<GoalsSectionModel>();
    for (auto _ : bench) {
        model->refresh();
        benchmark::DoNotOptimize(model->tiles()->count());
    }
}

void progressSection(benchmark::State &bench)
{
    const auto model = day().model<ProgressSectionModel>();
    for (auto _ : bench) {
        model->refresh();
        benchmark::DoNotOptimize(model->habits()->count());
    }
}

void weeklyReview(benchmark::State &bench)
{
    const auto model = day().model<WeeklyReviewModel>();
    for (auto _ : bench) {
        model->refresh();
        benchmark::DoNotOptimize(model->tiles()->count());
    }
}

void goalEditorPreview(benchmark::State &bench)
{
    const auto model = day().model<GoalEditorModel>();
    // This goal has the patterns Laufen and Extra 0. Laufen stands in items 0, 10, 20 and 30, of
    // which the first two are done. The refresh before the loop keeps one-off work out of the
    // timing.
    model->setGoalID(u"goal-0"_s);
    model->refresh();
    for (auto _ : bench) {
        model->refresh();
        benchmark::DoNotOptimize(model->hint());
    }
}

} // namespace

BENCHMARK(routinesPane)->Unit(benchmark::kMicrosecond);
BENCHMARK(goalsSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(progressSection)->Unit(benchmark::kMicrosecond);
BENCHMARK(weeklyReview)->Unit(benchmark::kMicrosecond);
BENCHMARK(goalEditorPreview)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QGuiApplication>(argc, argv);
}
