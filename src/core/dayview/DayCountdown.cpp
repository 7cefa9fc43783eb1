/*
 * Turns the distance between two times into numbers for the cards.
 */
#include "dayview/DayCountdown.h"

#include <algorithm>

namespace DayCountdown {

int minutesUntil(const QDateTime &start, const QDateTime &now)
{
    const qint64 ms = now.msecsTo(start);
    if (ms <= 0)
        return 0;
    // Adding 59'999 first rounds up: 1 ms and 60'000 ms give 1, 60'001 ms gives 2.
    return int((ms + 59'999) / 60'000);
}

double elapsedShare(const PlanItem &item, const QDateTime &now)
{
    if (!(item.duration > 0))
        return 0;
    const double share = double(item.start.msecsTo(now)) / 1000.0 / item.duration;
    return std::clamp(share, 0.0, 1.0);
}

} // namespace DayCountdown
