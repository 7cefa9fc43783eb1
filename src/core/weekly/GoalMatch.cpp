#include "weekly/GoalMatch.h"

#include "weekly/WordMatch.h"

using namespace Qt::StringLiterals;

namespace GoalMatch {

std::optional<Goal> goal(const PlanItem &item, const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes)
{
    if (item.id.startsWith(u"reminder:"_s))
        return std::nullopt;

    const auto purpose = purposes.constFind(BlockPurpose::purposeKey(item.title));
    if (purpose != purposes.constEnd() && purpose->kind == BlockPurpose::Kind::Goal) {
        for (const Goal &g : goals) {
            if (g.id == purpose->goalID)
                return g;
        }
    }

    // Keywords are searched in the title as written, so "Deep-Work" is not found by "deep work".
    for (const Goal &g : goals) {
        for (const QString &pattern : g.cleanPatterns()) {
            if (WordMatch::containsLoosely(item.title, pattern))
                return g;
        }
    }
    for (const Goal &g : goals) {
        if (g.cleanPatterns().isEmpty() && g.category == item.category)
            return g;
    }
    return std::nullopt;
}

int stepsToday(
    const Goal &goal, const QList<Goal> &goals, const DayPlan &plan, const QMap<QString, BlockPurpose> &purposes)
{
    int steps = 0;
    for (const PlanItem &item : plan.items) {
        if (item.status != ItemStatus::Done)
            continue;
        const std::optional<Goal> counted = GoalMatch::goal(item, goals, purposes);
        if (counted && counted->id == goal.id)
            ++steps;
    }
    return steps;
}

QHash<QString, int> stepsTodayByGoal(
    const QList<Goal> &goals, const DayPlan &plan, const QMap<QString, BlockPurpose> &purposes)
{
    QHash<QString, int> steps;
    if (goals.isEmpty())
        return steps;
    for (const PlanItem &item : plan.items) {
        if (item.status != ItemStatus::Done)
            continue;
        if (const std::optional<Goal> counted = GoalMatch::goal(item, goals, purposes))
            ++steps[counted->id];
    }
    return steps;
}

} // namespace GoalMatch
