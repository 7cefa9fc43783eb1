/*
 * Searches the plan's items before its deferred tasks, so a split task with one chunk placed and
 * its remainder deferred counts as Planned, not Tomorrow.
 */
#include "quickadd/QuickAddPlacement.h"

#include "model/ItemID.h"

#include <algorithm>

QuickAddPlacement QuickAddPlacement::resolve(const QString &taskID, const DayPlan &plan)
{
    QList<Slot> slots;
    for (const PlanItem &item : plan.items) {
        if (item.status == ItemStatus::Skipped || ItemID::taskID(item.id) != taskID)
            continue;
        // Durations are fractional seconds, rounded here to whole milliseconds.
        slots.append({ item.start, item.start.addMSecs(qint64(std::llround(item.duration * 1000))) });
    }
    std::stable_sort(slots.begin(), slots.end(), [](const Slot &a, const Slot &b) { return a.start < b.start; });
    if (!slots.isEmpty())
        return { Kind::Planned, slots };
    const bool deferred = std::any_of(
        plan.deferred.cbegin(), plan.deferred.cend(), [&](const OpenTask &task) { return task.id == taskID; });
    return { deferred ? Kind::Tomorrow : Kind::Saved, {} };
}
