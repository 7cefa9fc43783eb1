/*
 * Adds up the time between consecutive active samples; a clock set back or a gap above 30 seconds
 * adds nothing.
 */
#include "transitions/ScreenTimeAccumulator.h"

void ScreenTimeAccumulator::record(const QDateTime &now, bool active)
{
    if (active && lastWasActive && lastSample) {
        const double gap = double(lastSample->msecsTo(now)) / 1000.0;
        if (gap > 0 && gap <= longestGap)
            pendingSeconds += gap;
    }
    lastSample = now;
    lastWasActive = active;
}
