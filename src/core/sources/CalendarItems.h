#pragma once

// Calendar events of today and tomorrow as fixed plan items, and open to-dos as open tasks.

#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "sources/CalendarRecords.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>

namespace CalendarItems {

struct Window
{
    QDateTime start; // start of the day of `now`
    QDateTime end; // two calendar days later
};

Window window(const QDateTime &now, const Calendar &calendar);

// Cancelled, declined, all-day and zero-length events are left out; the rest are clipped to the
// window. The order of the input is kept. An item's identifier is the event's source key, "@" and
// the day key of its clipped start; for an occurrence of a series, the source key, "@" and the
// start its series gives it in UTC ("20260328T090000Z").
QList<PlanItem> planItems(const QList<CalendarEvent> &events, const QDateTime &now, const Calendar &calendar);

// To-dos due within two weeks of `now`, or undated.
QList<OpenTask> openTasks(const QList<CalendarTodo> &todos, const QDateTime &now, const Calendar &calendar);

} // namespace CalendarItems
