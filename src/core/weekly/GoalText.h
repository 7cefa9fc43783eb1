#pragma once

// The deadline text of a goal, shared by the goal tiles, the roadmap rows and the detail card,
// the hover help of a block that counts for a goal, and the one-line text of a praise, shared by the progress views and
// the check-out screen.

#include "model/Goal.h"
#include "support/Calendar.h"
#include "views/UiTexts.h"
#include "weekly/PraiseRules.h"

namespace GoalText {

// "goal.ongoing" without a deadline; else "goal.due" with the day as day, full month name and
// year in the texts' locale.
QString due(const Goal &goal, const UiTexts &texts, const Calendar &calendar);

// The hover help of a block that counts for a goal: "goal.for" with the goal's title and
// percent, then its why on a line of its own when it has one. Empty without a goal.
QString help(const Goal *goal, const UiTexts &texts);

} // namespace GoalText

namespace PraiseText {

// The praise's line in the table "UI"; minutes read as hours with at most one fraction digit.
QString line(const Praise &praise, const UiTexts &texts);

} // namespace PraiseText
