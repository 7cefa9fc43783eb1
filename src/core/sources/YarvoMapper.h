#pragma once

// The task service's agenda, turned into our own records. The service publishes no fixed schema:
// lists of events and of tasks stand under varying member names, and each item spells its fields
// in one of several ways. What cannot be read is left out item by item; the mapping as a whole
// never fails.

#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "support/JSONValue.h"

#include <QDateTime>
#include <QList>

namespace YarvoMapper {

struct Agenda
{
    QList<PlanItem> events; // fixed items of the plan, in payload order
    QList<OpenTask> tasks; // open tasks, in payload order
    friend bool operator==(const Agenda &, const Agenda &) = default;
};

// `day` is any point in time inside the day that was asked for; events are clipped to it and
// times of day ("09:30") are read on it.
Agenda map(const JSONValue &payload, const QDateTime &day, const Calendar &calendar);

} // namespace YarvoMapper
