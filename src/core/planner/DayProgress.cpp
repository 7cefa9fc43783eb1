/*
 * Judges the passing day from plan items and open tasks without changing either. overdueItems
 * leaves the decision to timeState and adds the order, while missedDeadlines first gathers the
 * tasks the plan still carries and then filters the task list against that set.
 */
#include "planner/DayProgress.h"

#include "model/ItemID.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "model/TextOrder.h"
#include "planner/Interval.h"
#include "planner/ItemTimeState.h"

#include <QSet>

#include <algorithm>

namespace DayProgress {

bool isDayBlock(const PlanItem &item)
{
    return item.status != ItemStatus::Skipped && item.duration > 0;
}

QList<PlanItem> overdueItems(const QList<PlanItem> &items, const QDateTime &at)
{
    QList<PlanItem> overdue;
    for (const PlanItem &item : items) {
        if (timeState(item, at) == ItemTimeState::Overdue)
            overdue.append(item);
    }
    std::stable_sort(
        overdue.begin(), overdue.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });
    return overdue;
}

QList<OpenTask> missedDeadlines(const QList<OpenTask> &tasks, const QList<PlanItem> &items, const QDateTime &now,
    const QDateTime &dayStart, const QString &today)
{
    const qint64 nowMs = Interval::ms(now);
    QSet<QString> carried;
    for (const PlanItem &item : items) {
        if (item.status != ItemStatus::Open || item.isFixed)
            continue;
        const bool running = Interval::ms(item.start) + msOfSeconds(item.duration) > nowMs;
        // A pause carries its task only while it runs. Another open movable block does so even
        // after its end, when timeState reports it as overdue.
        if (running || item.category != Category::Pause)
            carried.insert(ItemID::taskID(item.id));
    }
    QList<OpenTask> missed;
    for (const OpenTask &task : tasks) {
        // A deadline exactly at the start of the day is not missed yet.
        if (!task.deadline || !(*task.deadline < dayStart) || carried.contains(task.id))
            continue;
        if (task.notBeforeDay && TextOrder::less(today, *task.notBeforeDay))
            continue;
        missed.append(task);
    }
    return missed;
}

} // namespace DayProgress
