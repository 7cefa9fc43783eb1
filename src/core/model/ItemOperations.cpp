// The user's actions on single plan items and tasks: done and undone, tomorrow, the answer at the
// postpone limit, a fresh placement, the estimate of a quick input, the health state, and the
// bookkeeping of write-backs.

#include "model/DayKey.h"
#include "model/ItemID.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "support/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using ItemTask::indexOfItem;
using ItemTask::indexOfTask;

namespace {

const QString routinePrefix = u"routine:"_s;

// Routine blocks are "routine:<routine id>@<day key>".
std::optional<QString> routineIDOf(const QString &itemID)
{
    // The last "@" is the separator, so a routine id may contain one itself:
    // "routine:a@b@2025-01-01" gives "a@b". A missing "@" yields -1 and fails the length check
    // below.
    const qsizetype at = itemID.lastIndexOf(u'@');
    if (!itemID.startsWith(routinePrefix) || at < routinePrefix.size())
        return std::nullopt;
    return itemID.sliced(routinePrefix.size(), at - routinePrefix.size());
}

} // namespace

// Flips the block, then carries the change into the day's history and, for blocks that stem from a
// task, into that task's remaining estimate. A skipped block becomes done, and undoing it then
// makes it open, not skipped.
void StoredState::toggleDone(const QString &itemID)
{
    const qsizetype index = indexOfItem(plan.items, itemID);
    if (index < 0)
        return;
    PlanItem &item = plan.items[index];
    const bool becameDone = item.status != ItemStatus::Done;
    item.status = becameDone ? ItemStatus::Done : ItemStatus::Open;
    const PlanItem toggled = item;

    DayRecord &day = ItemTask::record(history, plan.day);
    const int minutes = int(toggled.duration / 60); // whole minutes, cut towards zero
    const QString category = Json::rawValue(toggled.category);
    const int before = day.minutesByCategory.value(category, 0);
    // Undoing takes back the minutes that finishing added, but not below zero: 20 recorded minutes
    // less a 30-minute block leave 0.
    day.minutesByCategory.insert(category, std::max(0, becameDone ? before + minutes : before - minutes));
    if (const std::optional<QString> routine = routineIDOf(toggled.id)) {
        // Removing first keeps the id in the list at most once, and serves as the undo as well.
        day.doneRoutineIDs.removeAll(*routine);
        if (becameDone)
            day.doneRoutineIDs.append(*routine);
    }

    if (toggled.isFixed || toggled.source == ItemSource::Routine)
        return;
    const QString taskID = ItemID::taskID(toggled.id);
    const qsizetype taskIndex = indexOfTask(openTasks, taskID);
    if (taskIndex >= 0) {
        OpenTask &task = openTasks[taskIndex];
        // The estimate is the time still to do, in seconds. A task of 3600 with a finished block
        // of 1500 keeps 2100; finishing a block of 2100 then leaves 0, and anything under a minute
        // removes the task.
        task.estimate += becameDone ? -toggled.duration : toggled.duration;
        if (task.estimate < 60)
            openTasks.removeAt(taskIndex);
    } else if (!becameDone) {
        // Finishing the last block removed the task, so undoing brings it back with just this
        // block's time; further undone blocks add theirs to it.
        openTasks.append(ItemTask::rebuiltTask(toggled, toggled.duration));
    }
}

bool StoredState::moveToTomorrow(
    const QString &itemID, const QDateTime &now, const Calendar &calendar, const QUuid &changeID)
{
    const qsizetype index = indexOfItem(plan.items, itemID);
    if (index < 0)
        return false;
    // A copy, because the block is removed from the plan below while its title and postpone count
    // are still needed.
    const PlanItem item = plan.items.at(index);
    if (item.isMustDo || item.isFixed || item.status != ItemStatus::Open)
        return false;
    // A routine is just skipped for the day: no task is touched, no postponement counted and no
    // plan change logged.
    if (item.source == ItemSource::Routine) {
        plan.items[index].status = ItemStatus::Skipped;
        return true;
    }

    // If no next day can be worked out from the plan's day key, the plan's own day stands in.
    const QString tomorrow = DayKey::adding(1, plan.day, calendar).value_or(plan.day);
    const QString taskID = ItemID::taskID(item.id);
    if (const qsizetype taskIndex = indexOfTask(openTasks, taskID); taskIndex >= 0) {
        openTasks[taskIndex].postponeCount += 1;
        openTasks[taskIndex].notBeforeDay = tomorrow;
    } else {
        // Without an open task the count continues from the block's own, so the postponements so
        // far are not lost.
        OpenTask task = ItemTask::rebuiltTask(item, item.duration);
        task.postponeCount = item.postponeCount + 1;
        task.notBeforeDay = tomorrow;
        openTasks.append(task);
    }
    // Matches on the task, not the block, so open chunks such as T#1 and T#2 leave the plan
    // together.
    plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID); });
    plan.changes.append(PlanChange { changeID, PlanChange::Kind::ToTomorrow, item.title,
        u"postpone "_s + QString::number(item.postponeCount + 1), now });
    // One postponement per call, however many chunks were removed.
    ItemTask::record(history, plan.day).postponed += 1;
    return true;
}

void StoredState::updateHealth(const HealthState &newHealth)
{
    health = newHealth;
    // With no planned day there is no history record to mark, but the new health state is already
    // stored.
    if (plan.day.isEmpty())
        return;
    ItemTask::record(history, plan.day).sick = newHealth.status.isSick();
}

void StoredState::resolvePostponed(const QString &taskID, PostponeDecision decision, const QDateTime &now)
{
    const qsizetype index = indexOfTask(openTasks, taskID);
    if (index < 0)
        return;
    // Resets the counter and lifts the waiting day, so the task may be placed again; the plan
    // itself is not changed here.
    if (decision == PostponeDecision::Today) {
        openTasks[index].postponeCount = 0;
        openTasks[index].notBeforeDay.reset();
        return;
    }
    // Handed to an agent or struck off: the dismissals keep the next pulls from bringing it back.
    const OpenTask task = openTasks.takeAt(index);
    // A task can carry several source keys, and each one left out could bring it back. The
    // deadline is kept with the key so that a later one can be told apart.
    for (const QString &key : task.sourceKeys)
        dismissals.insert(key, Dismissal { task.deadline, now });
    plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID); });
    // The task may also sit among the plan's deferred ones, which the removal of blocks does not
    // reach.
    plan.deferred.removeIf([&](const OpenTask &t) { return t.id == taskID; });
}

// Returns whether the decision took effect. The identifier need not belong to a block in the plan:
// an open task with the matching task identifier is enough.
bool StoredState::resolveItem(const QString &itemID, PostponeDecision decision, const QDateTime &now)
{
    const QString taskID = ItemID::taskID(itemID);
    const qsizetype index = indexOfItem(plan.items, itemID);
    if (index >= 0 && plan.items.at(index).status == ItemStatus::Open && !plan.items.at(index).isFixed) {
        const PlanItem &item = plan.items.at(index);
        if (item.source == ItemSource::Routine) {
            plan.items[index].status = ItemStatus::Skipped;
            return true;
        }
        // A task that is gone is rebuilt first, so that the decision still reaches its source keys.
        if (indexOfTask(openTasks, taskID) < 0)
            openTasks.append(ItemTask::rebuiltTask(item, item.duration));
    }
    // Reached without a task when the block is unknown, finished or fixed and no open task stands
    // behind it.
    if (indexOfTask(openTasks, taskID) < 0)
        return false;
    resolvePostponed(taskID, decision, now);
    return true;
}

void StoredState::releaseForReplan(const QString &itemID)
{
    // Takes out the block alone. Its open task, estimate and postpone count stay, so planning can
    // place it anew; finished and fixed blocks are left where they are.
    plan.items.removeIf(
        [&](const PlanItem &i) { return i.id == itemID && i.status == ItemStatus::Open && !i.isFixed; });
}

void StoredState::applyQuickEstimate(const OpenTask &estimated, double placeholderEstimate)
{
    const qsizetype index = indexOfTask(openTasks, estimated.id);
    if (index < 0)
        return; // removed or finished meanwhile
    OpenTask &task = openTasks[index];
    // An estimate the user changed meanwhile wins over the model's.
    if (task.estimate == placeholderEstimate)
        task.estimate = estimated.estimate;
    // Title, category and splittable are replaced outright, while the first step and the deadline
    // below only fill a gap, so values already set survive.
    task.title = estimated.title;
    task.category = estimated.category;
    task.splittable = estimated.splittable;
    if (!task.firstStep)
        task.firstStep = estimated.firstStep;
    if (!task.deadline)
        task.deadline = Json::storableInstant(estimated.deadline);
}

WriteBackQueue::Actions StoredState::syncWriteBack(const QDateTime &now)
{
    // Built afresh on each call, because dismissals and settings can change in between. A key that
    // was struck off or disabled is left out and so is not offered to the queue as completable.
    QSet<QString> completable;
    for (const QString &key : std::as_const(completableSourceKeys)) {
        if (!dismissals.contains(key) && !settings.isDisabled(key))
            completable.insert(key);
    }
    return writeBack.update(plan, openTasks, completable, now);
}
