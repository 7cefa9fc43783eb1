#pragma once

// The day's items as one horizontal bar: each item a segment whose length follows its duration,
// with a fixed gap between segments, and where a moment falls on that bar.

#include "model/PlanItem.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct SegmentLayout
{
    struct Segment
    {
        QString id;
        PlanItem item;
        double offset = 0;
        double length = 0;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    QList<Segment> segments;
    // The bar's length as given, not the sum of the segments.
    double total = 0;
    double gap = 0;

    SegmentLayout() = default;
    // Lays the items out in the given order. An item weighs its duration but at least ten minutes,
    // so short items stay visible.
    SegmentLayout(const QList<PlanItem> &items, double length, double gap);

    // Where the moment lies along the bar: inside a segment in proportion to the item's time, in
    // the middle of the gap before an item that has not started, 0 before the first item and
    // `total` after the last.
    double position(const QDateTime &moment) const;

    friend bool operator==(const SegmentLayout &, const SegmentLayout &) = default;
};
