// Moving the state document from the day of its plan to the day of a given moment: the old day
// is closed (unfinished work counted as postponed), the new one opened empty.

#include "model/DayKey.h"
#include "model/ItemID.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"

#include <algorithm>

namespace {

constexpr qint64 dismissalLifetimeSeconds = 30 * 24 * 3600;

} // namespace

bool StoredState::rollover(const QDateTime &now, const Calendar &calendar)
{
    const QString today = DayKey::string(now, calendar);
    if (plan.day == today)
        return false;

    const QString oldDay = plan.day;
    const auto oldRecord = history.constFind(oldDay);
    // On a sick day unfinished work counts as nothing.
    const bool oldDaySick = oldRecord != history.constEnd() && oldRecord->sick;
    if (!oldDay.isEmpty() && !oldDaySick) {
        // What the last pass deferred carries the count that pass gave it; several deferred
        // copies of one task give the largest.
        QMap<QString, int> counts;
        for (const OpenTask &deferred : std::as_const(plan.deferred))
            counts.insert(deferred.id, std::max(counts.value(deferred.id, 0), deferred.postponeCount));
        // An unfinished task counts once, however many of its chunks were left open.
        for (const PlanItem &item : std::as_const(plan.items)) {
            if (item.status != ItemStatus::Open || item.isFixed || item.source == ItemSource::Routine)
                continue;
            const QString taskID = ItemID::taskID(item.id);
            if (counts.contains(taskID))
                continue;
            if (const qsizetype index = ItemTask::indexOfTask(openTasks, taskID); index >= 0)
                counts.insert(taskID, openTasks.at(index).postponeCount + 1);
        }
        int raised = 0;
        for (OpenTask &task : openTasks) {
            const auto count = counts.constFind(task.id);
            if (count != counts.constEnd() && *count > task.postponeCount) {
                task.postponeCount = *count;
                ++raised;
            }
        }
        DayRecord &record = ItemTask::record(history, oldDay);
        record.postponed = std::max(record.postponed, raised);
    }

    DayPlan fresh;
    fresh.day = today;
    plan = fresh;
    checkIn.reset();
    health.canWork.reset();
    if (health.status.isSick())
        ItemTask::record(history, today).sick = true;

    const QDateTime dayStart = calendar.startOfDay(now);
    fixedEvents.removeIf([&](const PlanItem &event) { return ItemTask::endOf(event) <= dayStart; });

    for (auto it = dismissals.begin(); it != dismissals.end();) {
        if (it->at.msecsTo(now) >= dismissalLifetimeSeconds * 1000)
            it = dismissals.erase(it);
        else
            ++it;
    }

    // Only keys that can still be completed stay completable.
    QSet<QString> live;
    for (const OpenTask &task : std::as_const(openTasks)) {
        for (const QString &key : task.sourceKeys)
            live.insert(key);
    }
    for (auto it = writeBack.pending.cbegin(); it != writeBack.pending.cend(); ++it)
        live.insert(it.key());
    live.unite(writeBack.reopening);
    completableSourceKeys.intersect(live);
    return true;
}
