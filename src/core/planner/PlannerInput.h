#pragma once

// Everything one planning pass needs. The caller fills every field; the pass reads no clock and
// no global, so the same input always gives the same plan.

#include "model/CheckIn.h"
#include "model/DayPlan.h"
#include "model/DayRecord.h"
#include "model/DaySettings.h"
#include "model/HealthState.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "model/Routine.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QTimeZone>

#include <optional>

struct PlannerInput
{
    // A moment of the day to plan; only its calendar day counts.
    QDateTime day;
    // The current moment: every test whether something has started or ended compares with it.
    QDateTime now;
    // The settings as stored; the pass derives the day's effective settings itself.
    DaySettings settings;
    // The latest check-in; it counts only when it belongs to the planned day.
    std::optional<CheckIn> checkIn;
    QList<Routine> routines;
    // Records of earlier days (and of the planned day, when it has one), by day key.
    QMap<QString, DayRecord> history;
    // Fixed events of any day from the calendar sources.
    QList<PlanItem> fixedEvents;
    QList<OpenTask> openTasks;
    // The plan stored before this pass; it counts only when it is of the planned day.
    std::optional<DayPlan> previous;
    HealthState health;
    Calendar calendar { QTimeZone::utc() };
    // Give up the placements of items that have not started yet and place them afresh.
    bool reorder = false;
};
