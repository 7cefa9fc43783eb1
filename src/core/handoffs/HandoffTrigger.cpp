/*
 * Finds the break that has just ended, so that something can be shown for it once, and trims the
 * memory of what was shown. Both functions work only on what they are given and keep no state.
 */
#include "handoffs/HandoffTrigger.h"

#include "model/PlanItem.h"

#include <cmath>

namespace HandoffTrigger {

namespace {

QDateTime triggerEnd(const PlanItem &item)
{
    return item.start.addMSecs(qint64(std::llround(item.duration * 1000)));
}

} // namespace

std::optional<PlanItem> finishedBreak(
    const QList<PlanItem> &items, const QDateTime &now, const QSet<Category> &awayCategories, qint64 window)
{
    std::optional<PlanItem> best;
    QDateTime bestEnd;
    for (const PlanItem &item : items) {
        if (!awayCategories.contains(item.category) || item.status == ItemStatus::Skipped)
            continue;
        const QDateTime end = triggerEnd(item);
        // A break still running ends the whole search, even when a finished one was already found.
        if (item.start <= now && now < end)
            return std::nullopt;
        // secsTo counts whole seconds, and an end exactly window seconds ago still qualifies.
        if (end > now || end.secsTo(now) > window)
            continue;
        // Of two breaks with the same end, the first in the list stays.
        if (!best || end > bestEnd) {
            best = item;
            bestEnd = end;
        }
    }
    return best;
}

QHash<QString, QDateTime> pruned(const QHash<QString, QDateTime> &shown, const QDateTime &now)
{
    QHash<QString, QDateTime> kept;
    for (auto entry = shown.cbegin(); entry != shown.cend(); ++entry) {
        if (entry.value().secsTo(now) < memorySeconds)
            kept.insert(entry.key(), entry.value());
    }
    return kept;
}

} // namespace HandoffTrigger
