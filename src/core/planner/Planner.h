#pragma once

// Small helpers of the planner that are used around the system, and the one entry point that
// runs a planning pass.

#include "planner/TextLookup.h"

#include <QList>
#include <QString>
#include <QStringView>

struct DayPlan;
struct OpenTask;
struct PlannerInput;

namespace Planner {

// The placeholder a routine's contact-list path may carry; a planned block gets the day key there.
inline constexpr QLatin1StringView dateToken { "<yyyy-MM-dd>" };

// The task identifier of a plan item identifier: a trailing "#" followed by numerals is cut off,
// so the chunks T, T#1 and T#12 of a task all name T. Anything else is returned whole.
QString taskID(QStringView itemID);

// Text order by Unicode code points. QString's own order compares UTF-16 code units, which puts
// characters above U+E000 after those outside the basic plane; identifiers must sort the same
// everywhere the order is shown or stored.
bool textLess(QStringView a, QStringView b);
int textCompare(QStringView a, QStringView b);

// The deferred tasks of a plan that reached the postpone limit and wait for the user's decision.
QList<OpenTask> needsDecision(const DayPlan &plan, qint64 limit);

// Runs one planning pass.
DayPlan run(const PlannerInput &input, const TextLookup &texts = CoreTexts::germanDefault);

} // namespace Planner
