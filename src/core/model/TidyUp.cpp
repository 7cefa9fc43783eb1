// Clearing the debris of a day that went differently than planned, before it is planned again.

#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "planner/DayProgress.h"
#include "planner/Planner.h"

QSet<QString> StoredState::prepareTidyUp(const QDateTime &now, const QDateTime &dayStart)
{
    const QList<PlanItem> overdue = DayProgress::overdueItems(plan.items, now);
    const QList<OpenTask> missed = DayProgress::missedDeadlines(openTasks, plan.items, now, dayStart, plan.day);

    QSet<QString> tasks;
    for (const PlanItem &item : overdue) {
        if (item.source == ItemSource::Routine) {
            if (const qsizetype index = ItemTask::indexOfItem(plan.items, item.id); index >= 0)
                plan.items[index].status = ItemStatus::Skipped;
            continue;
        }
        // A task item whose task is gone stays as it is; the others make room for a new placement.
        const QString taskID = Planner::taskID(item.id);
        if (ItemTask::indexOfTask(openTasks, taskID) < 0)
            continue;
        plan.items.removeIf([&](const PlanItem &i) { return i.id == item.id; });
        tasks.insert(taskID);
    }
    for (const OpenTask &task : missed)
        tasks.insert(task.id);
    for (const OpenTask &task : std::as_const(openTasks)) {
        const bool dueFromToday = !task.deadline || *task.deadline >= dayStart;
        const bool plannableToday = task.notBeforeDay.value_or(plan.day) <= plan.day;
        if (dueFromToday && plannableToday)
            tasks.insert(task.id);
    }
    return tasks;
}
