/*
 * Turns the day's items into a bar and maps moments onto it. The constructor shares the length
 * left after the gaps by weight, and position() then walks the stored segments. It takes the first
 * and last segment as the day's bounds, so the items must come in order of start.
 */
#include "views/SegmentLayout.h"

#include <algorithm>

namespace {

constexpr double minimumWeight = 600; // seconds

qint64 endMs(const PlanItem &item)
{
    return item.start.toMSecsSinceEpoch() + qRound64(item.duration * 1000.0);
}

} // namespace

SegmentLayout::SegmentLayout(const QList<PlanItem> &items, double length, double gapLength)
    : total(length)
    , gap(gapLength)
{
    double weightTotal = 0;
    for (const PlanItem &item : items)
        weightTotal += std::max(item.duration, minimumWeight);
    if (weightTotal <= 1)
        weightTotal = 1;
    const double room = std::max(0.0, length - gapLength * double(std::max<qsizetype>(items.size() - 1, 0)));
    double cursor = 0;
    for (const PlanItem &item : items) {
        // With length 100, gap 4 and items of 1800 s and 300 s, the weights are 1800 and 600, the
        // room is 96, and the segments are 72 at 0 and 24 at 76.
        const double segmentLength = room * std::max(item.duration, minimumWeight) / weightTotal;
        segments.append({ item.id, item, cursor, segmentLength });
        cursor += segmentLength + gapLength;
    }
}

double SegmentLayout::position(const QDateTime &moment) const
{
    if (segments.isEmpty())
        return 0;
    const qint64 at = moment.toMSecsSinceEpoch();
    if (at <= segments.first().item.start.toMSecsSinceEpoch())
        return 0;
    if (at >= endMs(segments.last().item))
        return total;
    for (qsizetype i = 0; i < segments.size(); ++i) {
        const Segment &segment = segments.at(i);
        const qint64 start = segment.item.start.toMSecsSinceEpoch();
        if (at < endMs(segment.item)) {
            if (at < start)
                return segment.offset - gap / 2;
            // The item's real duration counts here, not its weight, so a 300 s item still crosses
            // its whole segment; the floor of one second prevents a division by zero.
            const double duration = std::max(segment.item.duration, 1.0);
            return segment.offset + segment.length * (double(at - start) / 1000.0) / duration;
        }
        if (i + 1 < segments.size() && segments.at(i + 1).item.start.toMSecsSinceEpoch() > at)
            return segments.at(i + 1).offset - gap / 2;
    }
    return total;
}
