/*
 * Merges an edited record into a copy of the stored list and hands that copy back, so nothing
 * changes until the caller keeps the result. A save looks up the draft's identifier, rebuilds the
 * matching entry from its stored state plus the form's fields, and puts the title through the same
 * line-break folding for routines and goals. A routine without a match yields no list, while a
 * goal without one is added.
 */
#include "WeeklyEdits.h"

#include "support/Text.h"

namespace WeeklyEdits {

namespace {

bool isLineBreak(QChar c)
{
    switch (c.unicode()) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x0085:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

} // namespace

QString oneLineTitle(const QString &title)
{
    QString line;
    line.reserve(title.size());
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        if (!isLineBreak(c)) {
            line.append(c);
            continue;
        }
        // CR LF is one break.
        if (c == u'\r' && i + 1 < title.size() && title.at(i + 1) == u'\n')
            ++i;
        // "a\r\nb" becomes "a b", but "a\n\nb" keeps two blanks, one for each break.
        line.append(u' ');
    }
    return line;
}

bool hasTitle(const QString &title)
{
    // Works on the raw title: folding alone would turn a title of bare line breaks into blanks,
    // which is not empty.
    return !Text::trimmedWhitespaceAndNewlines(title).isEmpty();
}

Routine appliedRoutine(const Routine &stored, const Routine &draft)
{
    // Starting from the stored record means that a field not assigned below keeps its stored
    // value.
    Routine routine = stored;
    routine.title = oneLineTitle(draft.title);
    routine.category = draft.category;
    routine.duration = draft.duration;
    routine.weekdays = draft.weekdays;
    routine.everyNthDay = draft.everyNthDay;
    routine.windowStart = draft.windowStart;
    routine.windowEnd = draft.windowEnd;
    routine.anchor = draft.anchor;
    routine.firstStep = draft.firstStep;
    return routine;
}

std::optional<QList<Routine>> savedRoutines(const QList<Routine> &stored, const Routine &draft)
{
    for (qsizetype i = 0; i < stored.size(); ++i) {
        if (stored.at(i).id != draft.id)
            continue;
        QList<Routine> routines = stored;
        routines[i] = appliedRoutine(stored.at(i), draft);
        return routines;
    }
    return std::nullopt;
}

Goal appliedGoal(const Goal &stored, const Goal &cleaned)
{
    Goal goal = stored;
    goal.title = oneLineTitle(cleaned.title);
    goal.category = cleaned.category;
    goal.why = cleaned.why;
    goal.payoff = cleaned.payoff;
    goal.patterns = cleaned.patterns;
    goal.deadline = cleaned.deadline;
    goal.percent = cleaned.percent;
    return goal;
}

QList<Goal> savedGoals(const QList<Goal> &stored, const Goal &cleaned)
{
    QList<Goal> goals = stored;
    // The loop refers into the local copy, so assigning through it leaves the caller's list alone.
    for (Goal &goal : goals) {
        if (goal.id == cleaned.id) {
            goal = appliedGoal(goal, cleaned);
            return goals;
        }
    }
    // With no stored goal to merge into, steps and start come from the draft too.
    Goal added = cleaned;
    added.title = oneLineTitle(cleaned.title);
    goals.append(added);
    return goals;
}

} // namespace WeeklyEdits
