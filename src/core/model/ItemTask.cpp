/*
 * Helpers that operations on the plan share: they match items to the task their identifier belongs
 * to, find tasks and items by linear search, and do the time arithmetic. Apart from record, which
 * may insert into the history, they change nothing they are given.
 */
#include "model/ItemTask.h"

#include "model/ItemID.h"

#include <cmath>

namespace ItemTask {

QDateTime endOf(const PlanItem &item)
{
    // Durations are fractional seconds, so the product is rounded to whole milliseconds: 90.5 s
    // adds 90,500 ms.
    return item.start.addMSecs(std::llround(item.duration * 1000));
}

bool isOwnItem(const PlanItem &item, const QString &taskID)
{
    return !item.isFixed && item.source != ItemSource::Routine && ItemID::taskID(item.id) == taskID;
}

bool isOpenOwnItem(const PlanItem &item, const QString &taskID)
{
    return item.status == ItemStatus::Open && isOwnItem(item, taskID);
}

OpenTask rebuiltTask(const PlanItem &item, double estimate)
{
    OpenTask task;
    task.id = ItemID::taskID(item.id);
    task.title = item.title;
    task.category = item.category;
    task.estimate = estimate;
    if (item.details)
        task.deadline = item.details->deadline;
    task.source = item.source;
    task.sourceKeys = item.sourceKeys;
    task.postponeCount = item.postponeCount;
    // Because the task is whole, a later place() sets its estimate to the block's new duration.
    task.splittable = false;
    task.minChunk = 1800;
    task.firstStep = item.firstStep;
    return task;
}

qsizetype indexOfTask(const QList<OpenTask> &tasks, const QString &id)
{
    for (qsizetype i = 0; i < tasks.size(); ++i) {
        if (tasks.at(i).id == id)
            return i;
    }
    return -1;
}

qsizetype indexOfItem(const QList<PlanItem> &items, const QString &id)
{
    for (qsizetype i = 0; i < items.size(); ++i) {
        if (items.at(i).id == id)
            return i;
    }
    return -1;
}

DayRecord &record(QMap<QString, DayRecord> &history, const QString &day)
{
    auto it = history.find(day);
    if (it == history.end()) {
        DayRecord fresh;
        fresh.day = day;
        it = history.insert(day, fresh);
    }
    // This refers to the entry inside the map, so a caller such as postponeTask changes the stored
    // record directly.
    return *it;
}

QDateTime startOfMinute(const QDateTime &instant, const Calendar &calendar)
{
    if (!instant.isValid())
        return instant;
    // Minutes are local: a zone whose offset has seconds starts its minutes off the UTC ones.
    const qint64 local = instant.toMSecsSinceEpoch() + qint64(calendar.timeZone().offsetFromUtc(instant)) * 1000;
    // The second modulo keeps the remainder in 0 to 59,999 for instants before 1970: -1 ms gives
    // 59,999, so the result still rounds down to the earlier minute.
    const qint64 intoMinute = ((local % 60'000) + 60'000) % 60'000;
    return instant.addMSecs(-intoMinute);
}

} // namespace ItemTask
