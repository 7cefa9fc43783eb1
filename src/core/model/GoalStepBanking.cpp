// Banking a finished day's goal steps into the goals and the day's history record.

#include "model/DayKey.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "weekly/GoalMatch.h"

void StoredState::bankGoalSteps(const Calendar &calendar)
{
    // Every count first, over the goals as they stand, before anything changes.
    QList<int> counts;
    for (const Goal &goal : std::as_const(goals))
        counts.append(GoalMatch::stepsToday(goal, goals, plan, blockPurposes));

    for (qsizetype i = 0; i < goals.size(); ++i)
        goals[i].steps += counts.at(i);
    if (plan.day.isEmpty())
        return;

    for (qsizetype i = 0; i < goals.size(); ++i) {
        if (counts.at(i) >= 1)
            ItemTask::record(history, plan.day).goalSteps.insert(goals.at(i).id, counts.at(i));
    }
    const std::optional<QDateTime> dayStart = DayKey::date(plan.day, calendar);
    for (Goal &goal : goals) {
        if (!goal.start && dayStart)
            goal.start = dayStart;
    }
}
