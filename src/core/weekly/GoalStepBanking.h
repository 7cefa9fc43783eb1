#pragma once

// Banking the goal steps of the document's plan day into the goals and that day's history record.

class Calendar;
struct StoredState;

namespace GoalStepBanking {

void bank(StoredState &state, const Calendar &calendar);

} // namespace GoalStepBanking
