#pragma once

// What the operations on the state document share about plan items and the tasks behind them.

#include "model/DayRecord.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

namespace ItemTask {

// When the item ends: its start plus its duration.
QDateTime endOf(const PlanItem &item);

// One of the task's own items: movable, not a routine block, and of that task.
bool isOwnItem(const PlanItem &item, const QString &taskID);
bool isOpenOwnItem(const PlanItem &item, const QString &taskID);

// The open task that stands for an item whose task is gone: the item's fields, the given
// estimate, not splittable, 30-minute chunks. The deadline a task item carries in its details
// comes back with it, so that undoing or resolving the item loses nothing.
OpenTask rebuiltTask(const PlanItem &item, double estimate);

// The position of the first task or item with the identifier, or -1.
qsizetype indexOfTask(const QList<OpenTask> &tasks, const QString &id);
qsizetype indexOfItem(const QList<PlanItem> &items, const QString &id);

// The history record of a day, made empty for that day when there is none yet.
DayRecord &record(QMap<QString, DayRecord> &history, const QString &day);

// The start of the local calendar minute that holds the instant.
QDateTime startOfMinute(const QDateTime &instant, const Calendar &calendar);

} // namespace ItemTask
