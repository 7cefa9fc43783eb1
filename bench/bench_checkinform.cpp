// One refresh of the check-in form's preview: the prepared document of the draft, one planning
// pass over it, the rows and the change count; on the planner's typical and heavy days, with a
// sick draft, so the sick-day rules run too.

#include "BenchMain.h"
#include "Clock.h"
#include "PlannerDays.h"
#include "SimulatedClock.h"
#include "checkin/CheckInForm.h"
#include "model/DayKey.h"
#include "state/AppState.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Holds a state with a committed plan and a draft that differs from it by the health answer, so
// that each refresh has a plan to compare its preview with.
struct Form
{
    Form(int routines, int tasks, int events)
    {
        const PlannerInput day = PlannerDays::makeDay(routines, tasks, events);
        clock = std::make_unique<SimulatedClock>(day.now);
        state = std::make_unique<AppState>(
            nullptr, *clock, day.calendar, AppState::Options {}, CoreTexts::germanDefault, UiTexts {});
        // The document starts from the state's own snapshot, so whatever is not replaced here
        // keeps the state's defaults.
        StoredState document = state->snapshot();
        document.settings.onboardingDone = true;
        document.routines = day.routines;
        document.openTasks = day.openTasks;
        document.fixedEvents = day.fixedEvents;
        document.checkIn = day.checkIn;
        state->setNow(day.now);
        state->commit(document, false);
        state->replan();
        // Read after the commit and the replan, so the form's values start from the check-in of
        // the generated day.
        values = CheckInForm::initialValues(state->snapshot(), state->now(), state->calendar());
        values.healthAnswer = HealthAnswer::Unwell;
        today = DayKey::string(state->now(), state->calendar());
    }

    // Nothing here commits the draft or replans the state: the preview is planned from the
    // prepared document and compared with the plan made in the constructor, so iterations repeat
    // the same work. The count is returned so that the caller can keep the result from being
    // optimised away.
    int refresh() const
    {
        const AppState::PreparedCheckIn prepared = state->preparedCheckIn(
            CheckInForm::draft(values, today), CheckInForm::draftHealth(state->health(), values, today));
        const DayPlan preview = state->plannedFor(prepared.state, true);
        const QList<PlanItem> rows = CheckInForm::rows(preview);
        return CheckInForm::changeCount(rows, state->plan().items);
    }

    // The state is handed a reference to this clock, so the clock is declared first: members are
    // destroyed in reverse order and the state goes before it.
    std::unique_ptr<SimulatedClock> clock;
    std::unique_ptr<AppState> state;
    CheckInForm::Values values;
    QString today;
};

void typicalDay(benchmark::State &state)
{
    // Built outside the loop, so generating the day and its first replan are not timed. This day
    // has 34 entries, the heavy one 580.
    const Form form(8, 20, 6);
    for (auto _ : state)
        benchmark::DoNotOptimize(form.refresh());
}

void heavyDay(benchmark::State &state)
{
    const Form form(30, 500, 50);
    for (auto _ : state)
        benchmark::DoNotOptimize(form.refresh());
}

} // namespace

BENCHMARK(typicalDay)->Unit(benchmark::kMicrosecond);
BENCHMARK(heavyDay)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks<QCoreApplication>(argc, argv);
}
