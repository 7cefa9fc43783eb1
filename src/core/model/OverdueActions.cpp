// Dealing with work that is late, unplanned or to be moved: complete it, put it off to
// tomorrow, do it later today, move it to another time or day, start it now.

#include "model/DayKey.h"
#include "model/ItemID.h"
#include "model/ItemTask.h"
#include "model/StoredState.h"
#include "support/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using ItemTask::endOf;
using ItemTask::indexOfItem;
using ItemTask::indexOfTask;

// Builds an open, movable item from a task without adding it to the plan. The start is a
// placeholder: complete and place both set the real one before they append the item.
PlanItem StoredState::taskItem(const OpenTask &task, const QString &id)
{
    PlanItem item;
    item.id = id;
    item.title = task.title;
    item.category = task.category;
    item.start = distantPast();
    item.duration = task.estimate;
    item.isFixed = false;
    item.isMustDo = false;
    item.firstStep = task.firstStep;
    item.source = task.source;
    item.sourceKeys = task.sourceKeys;
    item.status = ItemStatus::Open;
    item.postponeCount = task.postponeCount;
    // The deadline travels in the item's details, where rebuiltTask finds it again if the task is
    // gone by then.
    if (task.deadline) {
        ItemDetails details;
        details.deadline = task.deadline;
        item.details = details;
    }
    return item;
}

// Item identifiers are unique within a plan, so a taken one gets the first free number from 2 up:
// with "a" and "a#2" in the plan, "a" becomes "a#3".
QString StoredState::freeItemID(const QString &id) const
{
    if (indexOfItem(plan.items, id) < 0)
        return id;
    for (qint64 n = 2;; ++n) {
        const QString candidate = id + u'#' + QString::number(n);
        if (indexOfItem(plan.items, candidate) < 0)
            return candidate;
    }
}

// Takes the identifier of an item or of a task, and looks for an item first. An item is toggled
// alone; a task has all its open blocks toggled. An item that is not open gives false, so a
// repeated call cannot toggle it back.
bool StoredState::complete(const QString &id, const QDateTime &now)
{
    if (const qsizetype index = indexOfItem(plan.items, id); index >= 0) {
        if (plan.items.at(index).status != ItemStatus::Open)
            return false;
        toggleDone(id);
        return true;
    }
    const qsizetype taskIndex = indexOfTask(openTasks, id);
    if (taskIndex < 0)
        return false;
    // This is a copy, since toggleDone may remove the task from the list before the marker is
    // built from it.
    const OpenTask task = openTasks.at(taskIndex);

    // The identifiers are collected first because toggleDone works on the plan, which must not
    // change while the loop walks its items.
    QStringList chunks;
    for (const PlanItem &item : std::as_const(plan.items)) {
        if (ItemTask::isOpenOwnItem(item, id))
            chunks.append(item.id);
    }
    for (const QString &chunk : std::as_const(chunks))
        toggleDone(chunk); // lowers the estimate, and removes the task once nothing is left

    if (indexOfTask(openTasks, id) >= 0) {
        // Work done without a block in the plan still shows as done today.
        PlanItem marker = taskItem(task, freeItemID(id));
        marker.start = now;
        marker.duration = 0;
        marker.status = ItemStatus::Done;
        plan.items.append(marker);
        openTasks.removeIf([&](const OpenTask &t) { return t.id == id; });
    }
    return true;
}

// Puts the whole task off: its open, movable blocks leave the plan, while done and fixed ones
// stay. An unknown task or a must-do returns false before anything changes.
bool StoredState::postponeTask(
    const QString &taskID, const QDateTime &now, const Calendar &calendar, const QUuid &changeID)
{
    const qsizetype index = indexOfTask(openTasks, taskID);
    if (index < 0)
        return false;
    if (checkIn && checkIn->mustDoIDs.contains(taskID))
        return false; // a must-do of the check-in is not put off
    OpenTask &task = openTasks[index];
    task.postponeCount += 1;
    // The next day is counted from the plan's day, not from now, and falls back to the plan's day
    // if no next key can be made.
    task.notBeforeDay = DayKey::adding(1, plan.day, calendar).value_or(plan.day);
    // Copied after the count rose, so the change entry carries the new number: a task never put
    // off before reads "postpone 1".
    const OpenTask postponed = task;

    plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID); });
    plan.changes.append(PlanChange { changeID, PlanChange::Kind::ToTomorrow, postponed.title,
        u"postpone "_s + QString::number(postponed.postponeCount), now });
    ItemTask::record(history, plan.day).postponed += 1;
    return true;
}

bool StoredState::laterToday(const QString &id, const QDateTime &now)
{
    const QString taskID = ItemID::taskID(id);
    // Without a task to plan again, removing the blocks would lose the work, so nothing is
    // touched.
    if (indexOfTask(openTasks, taskID) < 0)
        return false;
    // The overdue blocks go; the ones still to come stay.
    plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID) && endOf(i) <= now; });
    resolvePostponed(taskID, PostponeDecision::Today, now);
    return true;
}

// A reminder only gets a new due time. An item moved within the plan's day goes through place; one
// moved to a later day gives up its blocks, and its task waits for that day. An earlier day, or a
// later day for a routine, returns false.
bool StoredState::reschedule(const QString &id, const QDateTime &to, const QDateTime &now, const Calendar &calendar)
{
    if (!Json::isStorableInstant(to))
        return false;
    const QString reminderPrefix = u"reminder:"_s;
    if (id.startsWith(reminderPrefix)) {
        const QString reminderID = id.sliced(reminderPrefix.size());
        for (Reminder &reminder : reminders) {
            if (reminder.id != reminderID)
                continue;
            if (reminder.doneAt)
                return false;
            // The clock does not limit a reminder's new time.
            reminder.due = ItemTask::startOfMinute(to, calendar);
            return true;
        }
        return false;
    }

    const qsizetype index = indexOfItem(plan.items, id);
    if (index < 0)
        return false;
    const PlanItem item = plan.items.at(index);
    if (item.status != ItemStatus::Open || item.isFixed)
        return false;

    const QString targetDay = DayKey::string(to, calendar);
    if (targetDay == plan.day) {
        // A time already past is raised to the current minute: 09:00 asked for at 10:15:40 becomes
        // 10:15:00.
        const QDateTime start = std::max(ItemTask::startOfMinute(to, calendar), ItemTask::startOfMinute(now, calendar));
        return place(id, start, item.duration, now);
    }
    // Day keys are compared as strings, so this relies on their text sorting in date order.
    if (targetDay > plan.day && item.source != ItemSource::Routine) {
        const QString taskID = ItemID::taskID(item.id);
        qsizetype taskIndex = indexOfTask(openTasks, taskID);
        if (taskIndex < 0) {
            // The item has outlived its task, so a new task with the item's length as its estimate
            // keeps the work once the block is removed below.
            openTasks.append(ItemTask::rebuiltTask(item, item.duration));
            taskIndex = openTasks.size() - 1;
        }
        openTasks[taskIndex].notBeforeDay = targetDay;
        // The day limit applies to the task as a whole, so all its open blocks go, not just the
        // one being moved.
        plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID); });
        return true;
    }
    return false;
}

// Gives an item, or a block of a task, a new start and length. The chosen block is taken out of
// the plan first and appended last, so the removals in between cannot delete it. False is returned
// only before anything has changed.
bool StoredState::place(const QString &id, const QDateTime &start, double duration, const QDateTime &now)
{
    const QString taskID = ItemID::taskID(id);

    PlanItem chosen;
    if (const qsizetype index = indexOfItem(plan.items, id); index >= 0) {
        if (plan.items.at(index).status != ItemStatus::Open || plan.items.at(index).isFixed)
            return false;
        chosen = plan.items.takeAt(index);
    } else if (const qsizetype taskIndex = indexOfTask(openTasks, id); taskIndex >= 0) {
        // Given a task identifier, the first open block in list order that has not ended yet is
        // reused; a new one is built only if there is none.
        const auto upcoming = std::find_if(plan.items.begin(), plan.items.end(),
            [&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, id) && endOf(i) > now; });
        if (upcoming != plan.items.end()) {
            chosen = *upcoming;
            plan.items.erase(upcoming);
        } else {
            // A done or past block may still hold the task's identifier, so a free one is needed.
            chosen = taskItem(openTasks.at(taskIndex), freeItemID(id));
        }
    } else {
        return false;
    }
    chosen.start = start;
    chosen.duration = duration;

    if (chosen.source != ItemSource::Routine) {
        if (const qsizetype taskIndex = indexOfTask(openTasks, taskID); taskIndex >= 0) {
            OpenTask &task = openTasks[taskIndex];
            // A limit to a later day would contradict the time just chosen.
            task.notBeforeDay.reset();
            // For a splittable task this block may be one chunk of several, so its length says
            // nothing about the whole estimate.
            if (!task.splittable)
                task.estimate = duration;
        } else {
            openTasks.append(ItemTask::rebuiltTask(chosen, duration));
        }
        // Chunks already past stay as they were.
        plan.items.removeIf([&](const PlanItem &i) { return ItemTask::isOpenOwnItem(i, taskID) && endOf(i) > now; });
    }

    // Clear the room: whatever open and movable work still to come overlaps the new time goes;
    // the next planning pass finds it a new place.
    const QDateTime end = endOf(chosen);
    // Blocks that only touch do not overlap: one from 09:00 to 10:00 stays when the new one starts
    // at 10:00. Fixed items stay even where they overlap.
    plan.items.removeIf([&](const PlanItem &i) {
        return i.status == ItemStatus::Open && !i.isFixed && endOf(i) > now && i.start < end && endOf(i) > start;
    });
    plan.items.append(chosen);
    return true;
}
