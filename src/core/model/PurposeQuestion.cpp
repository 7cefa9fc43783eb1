/*
 * Decides by ruling out cases in turn: items that are movable, not external or reminders, titles
 * whose key is empty or already has a purpose, and titles that contain a goal's pattern.
 */
#include "PurposeQuestion.h"

#include "support/Text.h"

using namespace Qt::StringLiterals;

bool PurposeQuestion::shouldAsk(
    const PlanItem &item, const QList<Goal> &goals, const QMap<QString, BlockPurpose> &purposes)
{
    if (!item.isFixed || !isExternal(item.source) || item.id.startsWith("reminder:"_L1))
        return false;
    const QString key = BlockPurpose::purposeKey(item.title);
    if (key.isEmpty() || purposes.contains(key))
        return false;
    // Patterns are searched in the title itself, not in its key, ignoring case and accents.
    const QString foldedTitle = Text::fold(item.title);
    for (const Goal &goal : goals) {
        for (const QString &pattern : goal.patterns) {
            const QString trimmed = Text::trimmedWhitespaceAndNewlines(pattern);
            // Every title contains the empty string, so a blank pattern would otherwise suppress
            // the question for all items.
            if (!trimmed.isEmpty() && foldedTitle.contains(Text::fold(trimmed)))
                return false;
        }
    }
    return true;
}
