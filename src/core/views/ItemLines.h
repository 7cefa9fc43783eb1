#pragma once

// Short texts and numbers the views show for a plan item or a plan.

#include "views/UiTexts.h"

#include <QDateTime>
#include <QString>

class Calendar;
struct DayPlan;
struct PlanItem;

namespace ItemLines {

// Whole minutes from the moment to the item's end, rounded up; 0 once the end has passed.
int minutesLeft(const PlanItem &item, const QDateTime &at);

// Day and abbreviated month name in the calendar's zone, in the order the language writes them.
QString shortDate(const QDateTime &instant, const UiTexts &texts, const Calendar &calendar);

// At most two parts joined by " · ": the deadline ("item.deadline" with the day and the short
// month name in the calendar's zone) when the item has one, then the notes, else the location or
// calendar name of its details, else the label of its source.
QString detailLine(const PlanItem &item, const UiTexts &texts, const Calendar &calendar);

// "changes.none", "changes.one" or "changes.many" with the count, by the plan's change list.
QString changesText(const DayPlan &plan, const UiTexts &texts);

} // namespace ItemLines
