#include "weekly/GoalMatch.h"

#include "weekly/WordMatch.h"

using namespace Qt::StringLiterals;

namespace GoalMatch {

Matcher::Matcher(const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes)
    : m_goals(goals)
    , m_purposes(purposes)
    , m_keywords(goals.size())
{ }

qsizetype Matcher::indexOf(const PlanItem &item) const
{
    // Without goals there is nothing to count for, and without purposes no title names one: the
    // day timeline asks for every item at every tick, and the purpose's key folds the title.
    if (m_goals.isEmpty() || item.id.startsWith(u"reminder:"_s))
        return -1;

    if (!m_purposes.isEmpty()) {
        const auto purpose = m_purposes.constFind(BlockPurpose::purposeKey(item.title));
        if (purpose != m_purposes.constEnd() && purpose->kind == BlockPurpose::Kind::Goal) {
            for (qsizetype i = 0; i < m_goals.size(); ++i) {
                if (m_goals.at(i).id == purpose->goalID)
                    return i;
            }
        }
    }

    // Keywords are searched in the title as written, so "Deep-Work" is not found by "deep work".
    // Each title is folded once, not once for every keyword of every goal.
    QString title;
    bool folded = false;
    for (qsizetype i = 0; i < m_goals.size(); ++i) {
        for (const QString &keyword : keywordsOf(i).folded) {
            if (!folded) {
                title = WordMatch::folded(item.title);
                folded = true;
            }
            if (title.contains(keyword))
                return i;
        }
    }
    for (qsizetype i = 0; i < m_goals.size(); ++i) {
        if (!keywordsOf(i).any && m_goals.at(i).category == item.category)
            return i;
    }
    return -1;
}

const Matcher::Keywords &Matcher::keywordsOf(qsizetype goal) const
{
    std::optional<Keywords> &keywords = m_keywords[goal];
    if (!keywords) {
        const QStringList patterns = m_goals.at(goal).cleanPatterns();
        keywords = Keywords { !patterns.isEmpty(), {} };
        for (const QString &pattern : patterns) {
            if (QString word = WordMatch::folded(pattern); !word.isEmpty())
                keywords->folded.append(std::move(word));
        }
    }
    return *keywords;
}

std::optional<Goal> goal(const PlanItem &item, const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes)
{
    const qsizetype index = Matcher(goals, purposes).indexOf(item);
    return index < 0 ? std::nullopt : std::optional<Goal>(goals.at(index));
}

int stepsToday(
    const Goal &goal, const QList<Goal> &goals, const DayPlan &plan, const QMap<QString, BlockPurpose> &purposes)
{
    const Matcher matcher(goals, purposes);
    int steps = 0;
    for (const PlanItem &item : plan.items) {
        if (item.status != ItemStatus::Done)
            continue;
        const qsizetype counted = matcher.indexOf(item);
        if (counted >= 0 && goals.at(counted).id == goal.id)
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
    const Matcher matcher(goals, purposes);
    for (const PlanItem &item : plan.items) {
        if (item.status != ItemStatus::Done)
            continue;
        if (const qsizetype counted = matcher.indexOf(item); counted >= 0)
            ++steps[goals.at(counted).id];
    }
    return steps;
}

} // namespace GoalMatch
