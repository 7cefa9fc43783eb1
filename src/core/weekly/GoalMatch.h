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
#include <QStringList>

#include <optional>

namespace GoalMatch {

// Matches many items against the same goals: each goal's keywords are folded once, when first
// needed, instead of once for every item. It keeps references to the goals and purposes, which
// must outlive it.
class Matcher
{
public:
    Matcher(const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes);

    // The index of the goal the item counts for (see `goal` below), or -1.
    qsizetype indexOf(const PlanItem &item) const;

private:
    struct Keywords
    {
        bool any = false; // the goal has keywords, even if some fold to nothing
        QStringList folded; // those that fold to something: one that folds to nothing occurs nowhere
    };
    const Keywords &keywordsOf(qsizetype goal) const;

    const QList<Goal> &m_goals;
    const QMap<QString, BlockPurpose> &m_purposes;
    mutable QList<std::optional<Keywords>> m_keywords;
};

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
