/*
 * Works in UTC milliseconds on the starts of local calendar hours. The wake hour and the
 * rounded-up bedtime bound the window, the current hour gives its default start, and only then is
 * the caller's offset added and clamped to those bounds.
 */
#include "planner/TimelineWindow.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr qint64 msPerHour = 3600 * 1000;
constexpr qint64 windowMs = 21600 * 1000;
constexpr qint64 dayMs = 86400 * 1000;

// The start of the local calendar hour that holds the moment. Offsets of every zone in use are
// whole minutes, so the seconds within the minute are the same locally and in UTC.
qint64 hourOf(qint64 ms, const Calendar &calendar)
{
    const QDateTime instant = QDateTime::fromMSecsSinceEpoch(ms, Qt::UTC);
    const int minuteOfHour = calendar.minuteOfDay(instant) % 60;
    const qint64 withinMinute = ((ms % 60000) + 60000) % 60000;
    return ms - qint64(minuteOfHour) * 60000 - withinMinute;
}

int roundedHours(qint64 ms)
{
    return int(std::round(double(ms) / double(msPerHour)));
}

} // namespace

TimelineWindow TimelineWindow::make(
    const QDateTime &now, const QDateTime &wake, const QDateTime &sleep, int offsetHours, const Calendar &calendar)
{
    const qint64 wakeHour = hourOf(wake.toMSecsSinceEpoch(), calendar);
    qint64 bedtime = sleep.toMSecsSinceEpoch();
    if (bedtime <= wakeHour)
        bedtime += dayMs;
    // An hour less one second rounds up but leaves a full hour alone: 22:30 becomes 23:29:59 and
    // so 23:00, while 22:00 becomes 22:59:59 and stays 22:00.
    const qint64 lastHour = hourOf(bedtime + msPerHour - 1000, calendar);
    const qint64 dayEnd = std::max(lastHour, wakeHour + msPerHour);
    // On a day shorter than the window, dayEnd - windowMs lies before the wake hour. Taking the
    // later of the two keeps the bounds of the clamp below in order.
    const qint64 latestStart = std::max(wakeHour, dayEnd - windowMs);
    const qint64 defaultStart
        = std::min(std::max(wakeHour, hourOf(now.toMSecsSinceEpoch(), calendar) - msPerHour), latestStart);

    TimelineWindow window;
    window.earliestOffset = roundedHours(wakeHour - defaultStart);
    window.latestOffset = roundedHours(latestStart - defaultStart);
    const qint64 start = std::clamp(defaultStart + qint64(offsetHours) * msPerHour, wakeHour, latestStart);
    window.start = QDateTime::fromMSecsSinceEpoch(start, Qt::UTC);
    window.end = QDateTime::fromMSecsSinceEpoch(std::min(dayEnd, start + windowMs), Qt::UTC);
    return window;
}
