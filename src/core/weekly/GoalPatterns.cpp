// Tidying a goal as the editor saves it.

#include "model/Goal.h"
#include "support/Text.h"
#include "weekly/GoalKeywords.h"

// Only trims and drops blank entries; order and repeats stay as stored.
QStringList Goal::cleanPatterns() const
{
    QStringList cleaned;
    for (const QString &pattern : patterns) {
        const QString trimmed = Text::trimmedWhitespaceAndNewlines(pattern);
        if (!trimmed.isEmpty())
            cleaned.append(trimmed);
    }
    return cleaned;
}

Goal Goal::cleaned(const QString &patternsText) const
{
    Goal goal = *this;
    goal.title = Text::trimmedWhitespaceAndNewlines(title);
    goal.why = Text::trimmedWhitespaceAndNewlines(why);
    // A payoff of nothing but white space becomes absent, not an empty string.
    if (payoff) {
        const QString trimmed = Text::trimmedWhitespaceAndNewlines(*payoff);
        goal.payoff = trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed);
    }
    // The typed text replaces the stored patterns entirely, so an empty text clears them. The
    // original goal stays unchanged.
    goal.patterns = GoalKeywords::patterns(patternsText);
    return goal;
}
