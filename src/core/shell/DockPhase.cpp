/*
 * Sorts a minute into a phase by checks whose order matters, each relying on those before it.
 */
#include "DockPhase.h"

#include "support/Calendar.h"

DockPhase dockPhaseAt(int minuteOfDay, int workStart, int workEnd)
{
    if (minuteOfDay < 300 || minuteOfDay > 1319)
        return DockPhase::Night;
    if (minuteOfDay < workStart)
        return DockPhase::Morning;
    // With work from 540 to 480, minute 540 fails this check too and becomes evening.
    if (minuteOfDay < workEnd)
        return DockPhase::Day;
    return DockPhase::Evening;
}

DockPhase dockPhaseAt(const QDateTime &instant, int workStart, int workEnd, const Calendar &calendar)
{
    return dockPhaseAt(calendar.minuteOfDay(instant), workStart, workEnd);
}
