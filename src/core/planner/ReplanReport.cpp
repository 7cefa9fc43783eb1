#include "planner/ReplanReport.h"

#include "model/DayPlan.h"
#include "model/ItemID.h"
#include "planner/DayConflicts.h"
#include "planner/Interval.h"

std::optional<ReplanReport> ReplanReport::make(
    const DayPlan &before, const DayPlan &after, const QDateTime &now, bool reordered, const QSet<QString> &tasks)
{
    if (before.day != after.day)
        return std::nullopt;

    // Movable items are judged where they stood, fixed events where they stand now.
    QList<const PlanItem *> old;
    old.reserve(before.items.size() + after.items.size());
    for (const PlanItem &item : before.items) {
        if (!item.isFixed)
            old.append(&item);
    }
    for (const PlanItem &item : after.items) {
        if (item.isFixed)
            old.append(&item);
    }
    // Both lists hold the same fixed events, so conflicts between two of them never count as
    // resolved: only those with a movable item are listed, which a crowded day of fixed events
    // keeps few.
    const QSet<Conflict> resolved
        = DayConflicts::detectWithMovable(old, now) - DayConflicts::detectWithMovable(after.items, now);
    if (resolved.isEmpty() && !reordered)
        return std::nullopt;

    ReplanReport report;
    report.resolved = int(resolved.size());
    report.reordered = reordered;

    QSet<QString> movable;
    for (const PlanItem &item : after.items) {
        if (!item.isFixed)
            movable.insert(item.id);
    }
    report.resolvedIDs = DayConflicts::itemIDs(resolved) & movable;

    QSet<QString> deferredBefore;
    for (const OpenTask &task : before.deferred)
        deferredBefore.insert(task.id);
    for (const OpenTask &task : after.deferred) {
        if (!deferredBefore.contains(task.id) || tasks.contains(task.id))
            ++report.deferred;
    }

    const qint64 nowMs = Interval::ms(now);
    QSet<QString> carried;
    for (const PlanItem &item : after.items) {
        if (item.status == ItemStatus::Open && !item.isFixed
            && Interval::ms(item.start) + msOfSeconds(item.duration) > nowMs)
            carried.insert(ItemID::taskID(item.id));
    }
    for (const QString &task : tasks) {
        if (carried.contains(task))
            ++report.placed;
    }
    return report;
}
