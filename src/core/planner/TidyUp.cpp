// Clearing the debris of a day that went differently than planned, before it is planned again.

#include "planner/TidyUp.h"

#include "model/ItemID.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "planner/DayProgress.h"

namespace TidyUp {

QSet<QString> prepare(StoredState &state, const QDateTime &now, const QDateTime &dayStart)
{
    const QList<PlanItem> overdue = DayProgress::overdueItems(state.plan.items, now);
    const QList<OpenTask> missed
        = DayProgress::missedDeadlines(state.openTasks, state.plan.items, now, dayStart, state.plan.day);

    QSet<QString> tasks;
    for (const PlanItem &item : overdue) {
        if (item.source == ItemSource::Routine) {
            if (const qsizetype index = ItemTask::indexOfItem(state.plan.items, item.id); index >= 0)
                state.plan.items[index].status = ItemStatus::Skipped;
            continue;
        }
        // A task item whose task is gone stays as it is; the others make room for a new placement.
        const QString taskID = ItemID::taskID(item.id);
        if (ItemTask::indexOfTask(state.openTasks, taskID) < 0)
            continue;
        state.plan.items.removeIf([&](const PlanItem &i) { return i.id == item.id; });
        tasks.insert(taskID);
    }
    for (const OpenTask &task : missed)
        tasks.insert(task.id);
    for (const OpenTask &task : std::as_const(state.openTasks)) {
        const bool dueFromToday = !task.deadline || *task.deadline >= dayStart;
        const bool plannableToday = task.notBeforeDay.value_or(state.plan.day) <= state.plan.day;
        if (dueFromToday && plannableToday)
            tasks.insert(task.id);
    }
    return tasks;
}

} // namespace TidyUp
