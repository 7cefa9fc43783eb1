#pragma once

// The six hours of the day that the sidebar's timeline shows, and how far the user may shift
// them hour by hour.

#include "support/Calendar.h"

#include <QDateTime>

struct TimelineWindow
{
    QDateTime start;
    QDateTime end;
    // How many hours the window may move from its default position: back (negative) and ahead.
    int earliestOffset = 0;
    int latestOffset = 0;

    // By default the window starts an hour before the current hour; it never begins before the
    // wake hour and never runs past bedtime rounded up to the hour. A day shorter than six hours
    // gives a shorter window, of at least one hour. Shifts beyond the range are clamped.
    static TimelineWindow make(
        const QDateTime &now, const QDateTime &wake, const QDateTime &sleep, int offsetHours, const Calendar &calendar);

    friend bool operator==(const TimelineWindow &, const TimelineWindow &) = default;
};
