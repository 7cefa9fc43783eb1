#pragma once

// The vertical scale of a drawn timeline: a span of time drawn at a given height.

#include <QDateTime>
#include <QList>

struct TimelineScale
{
    QDateTime start;
    QDateTime end;
    double height = 0;

    // start, start + 1 h, start + 2 h, … as long as they are at or before end (both ends included).
    QList<QDateTime> hours() const;

    friend bool operator==(const TimelineScale &, const TimelineScale &) = default;
};
