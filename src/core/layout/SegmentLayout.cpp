#include "layout/SegmentLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minimumWeight = 600; // seconds: a five-minute item still shows

double safe(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

SegmentLayout::SegmentLayout(const QList<Entry> &items, double length, double gap)
    : m_items(items)
    , m_total(length)
    , m_gap(gap)
{
    if (items.isEmpty())
        return;
    double weights = 0;
    for (const Entry &item : items)
        weights += std::max(safe(item.duration), minimumWeight);
    weights = std::max(weights, 1.0);
    const double space = std::max(length - gap * double(items.size() - 1), 0.0);
    double offset = 0;
    m_segments.reserve(items.size());
    for (const Entry &item : items) {
        const double share = space * std::max(safe(item.duration), minimumWeight) / weights;
        m_segments.append({ item.id, offset, share });
        offset += share + gap;
    }
}

double SegmentLayout::position(const QDateTime &instant) const
{
    if (m_segments.isEmpty())
        return 0;
    const qint64 t = instant.toMSecsSinceEpoch();
    if (t <= m_items.first().start.toMSecsSinceEpoch())
        return 0;
    for (qsizetype i = 0; i < m_items.size(); ++i) {
        const Entry &item = m_items[i];
        const qint64 start = item.start.toMSecsSinceEpoch();
        const double duration = safe(item.duration);
        const qint64 end = start + qint64(std::llround(duration * 1000));
        if (t < start)
            return m_segments[i].offset - m_gap * 0.5;
        if (t < end) {
            const double fraction = double(t - start) / 1000.0 / std::max(duration, 1.0);
            return m_segments[i].offset + m_segments[i].length * fraction;
        }
    }
    return m_total;
}

qsizetype SegmentLayout::segmentAt(double distance) const
{
    for (qsizetype i = 0; i < m_segments.size(); ++i) {
        const Segment &s = m_segments[i];
        if (s.offset <= distance && distance <= s.offset + s.length)
            return i;
    }
    return -1;
}
