#include "transitions/SittingTracker.h"

#include <algorithm>

namespace {

double secondsBetween(const QDateTime &from, const QDateTime &to)
{
    return double(from.msecsTo(to)) / 1000.0;
}

} // namespace

void SittingTracker::record(const QDateTime &now, const std::optional<QString> &bundleID, bool active)
{
    const double gap = lastSample ? secondsBetween(*lastSample, now) : 0;
    const bool continuous = !lastSample || gap <= longestGap;
    // A gap counts as absence from the last sample before it, so sleeping through it is away time.
    if (!continuous && !awaySince)
        awaySince = lastSample;

    const bool working = active && bundleID.has_value();
    if (working) {
        if (awaySince && secondsBetween(*awaySince, now) >= resetAbsence)
            reset();
        awaySince.reset();
        currentBundleID = bundleID;
        if (continuous && lastWasActive && lastSample)
            add(*bundleID, std::min(gap, longestGap));
    } else {
        if (!awaySince)
            awaySince = now;
        if (secondsBetween(*awaySince, now) >= resetAbsence)
            reset();
    }
    lastSample = now;
    lastWasActive = working;
}

void SittingTracker::reset()
{
    totalSeconds = 0;
    segments.clear();
    awaySince.reset();
    currentBundleID.reset();
}

void SittingTracker::add(const QString &bundleID, double seconds)
{
    if (!(seconds > 0))
        return;
    totalSeconds += seconds;
    if (!segments.isEmpty() && segments.last().bundleID == bundleID)
        segments.last().seconds += seconds;
    else
        segments.append(Segment { bundleID, seconds });
    // The total keeps what the dropped segment held: the sitting period is as long as it was.
    if (segments.size() > segmentLimit)
        segments.removeFirst();
}
