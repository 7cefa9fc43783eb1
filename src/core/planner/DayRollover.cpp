/*
 * Acts only when the stored plan's day differs from that of `now`.
 */
#include "planner/DayRollover.h"

#include "model/DayKey.h"
#include "model/StoredState.h"
#include "weekly/GoalStepBanking.h"

namespace DayRollover {

bool apply(StoredState &state, const QDateTime &now, const Calendar &calendar)
{
    if (state.plan.day == DayKey::string(now, calendar))
        return false;
    // Comes before the rollover, while the plan still names the old day.
    GoalStepBanking::bank(state, calendar);
    return state.rollover(now, calendar);
}

} // namespace DayRollover
