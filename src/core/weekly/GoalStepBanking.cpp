// Banking a finished day's goal steps into the goals and the day's history record.

#include "weekly/GoalStepBanking.h"

#include "model/DayKey.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "weekly/GoalMatch.h"

namespace GoalStepBanking {

void bank(StoredState &state, const Calendar &calendar)
{
    // Every count first, over the goals as they stand, before anything changes.
    QList<int> counts;
    for (const Goal &goal : std::as_const(state.goals))
        counts.append(GoalMatch::stepsToday(goal, state.goals, state.plan, state.blockPurposes));

    for (qsizetype i = 0; i < state.goals.size(); ++i)
        state.goals[i].steps += counts.at(i);
    if (state.plan.day.isEmpty())
        return;

    for (qsizetype i = 0; i < state.goals.size(); ++i) {
        if (counts.at(i) >= 1)
            ItemTask::record(state.history, state.plan.day).goalSteps.insert(state.goals.at(i).id, counts.at(i));
    }
    const std::optional<QDateTime> dayStart = DayKey::date(state.plan.day, calendar);
    for (Goal &goal : state.goals) {
        if (!goal.start && dayStart)
            goal.start = dayStart;
    }
}

} // namespace GoalStepBanking
