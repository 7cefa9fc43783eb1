#pragma once

// Which goal a finished block counts for, and how many of today's blocks count for a goal.

#include "model/BlockPurpose.h"
#include "model/DayPlan.h"
#include "model/Goal.h"
#include "model/PlanItem.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>

namespace GoalMatch {

// The first rule that decides: reminders count for nothing; a goal purpose given to the title
// names its goal; else the first goal with a keyword in the title; else the first goal without
// keywords of the item's category.
std::optional<Goal> goal(const PlanItem &item, const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes);

// The done items of the plan that count for the goal (compared by identifier).
int stepsToday(
    const Goal &goal, const QList<Goal> &goals, const DayPlan &plan, const QMap<QString, BlockPurpose> &purposes);

// Today's steps of every goal at once, by goal identifier: each done item is matched once.
QHash<QString, int> stepsTodayByGoal(
    const QList<Goal> &goals, const DayPlan &plan, const QMap<QString, BlockPurpose> &purposes);

} // namespace GoalMatch
