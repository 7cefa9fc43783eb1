/*
 * Ritual state moves through putOff, which starts the quiet time, and reset, which clears it; both
 * lower visible, so an ended that arrives afterwards changes nothing.
 */
#include "checkin/CheckInNudge.h"

bool CheckInNudge::mayPresent(bool needsCheckIn, bool blocked, const QDateTime &now) const
{
    if (!needsCheckIn || blocked || visible)
        return false;
    return !quietUntil || now >= *quietUntil;
}

void CheckInNudge::putOff(const QDateTime &now)
{
    visible = false;
    quietUntil = now.addSecs(quietSeconds);
}

void CheckInNudge::reset()
{
    visible = false;
    quietUntil.reset();
}

void CheckInNudge::ended(const QDateTime &now)
{
    if (visible)
        putOff(now);
}

bool CheckInNudge::observed(bool needsCheckIn, bool paneIsCheckIn, const QDateTime &now)
{
    if (!needsCheckIn) {
        reset();
        return true;
    }
    // Without the visible test, a later report from the form would extend the quiet time.
    if (paneIsCheckIn && visible) {
        putOff(now);
        return true;
    }
    return false;
}
