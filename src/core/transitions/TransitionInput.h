#pragma once

// Everything the policy may look at in one tick. The policy reads nothing else: no clock, no
// settings store, no globals.

#include "model/DayRecord.h"
#include "model/DaySettings.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "transitions/SittingTracker.h"
#include "transitions/TransitionMemory.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QTimeZone>

struct TransitionInput
{
    QDateTime now; // the engine's clock, test offset included
    QList<PlanItem> items; // the day plan, in plan order
    DaySettings settings; // as in force today, after the health adjustment
    QMap<QString, DayRecord> history; // by day key
    TransitionMemory memory; // already rolled to the day of `now`
    bool frontmostIsBlocked = false;
    // The last keyboard or pointer input. Only whether it lies within the activity window counts,
    // so inside the window the engine may give `now`.
    QDateTime lastActivity;
    double sittingSeconds = 0;
    QList<SittingTracker::Segment> sittingSegments;
    // The user came back to work at the computer in this tick.
    bool returnedToScreen = false;
    Calendar calendar { QTimeZone::utc() }; // every day, weekday and minute of day is taken in it
};
