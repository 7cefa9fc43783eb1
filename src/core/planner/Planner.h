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

// The deferred tasks of a plan that reached the postpone limit and wait for the user's decision.
QList<OpenTask> needsDecision(const DayPlan &plan, qint64 limit);

// Runs one planning pass.
DayPlan run(const PlannerInput &input, const TextLookup &texts = CoreTexts::germanDefault);

} // namespace Planner
