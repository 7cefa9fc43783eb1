/*
 * Divides the bar once, in the constructor, into two lists that share an index: m_segments holds
 * distances and m_spans holds times. position searches the times and reads the distance at the
 * same index, while segmentAt searches the distances. The items must come in time order, since
 * position stops at the first span that fits.
 */
#include "layout/SegmentLayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double minimumWeight = 600; // seconds: a five-minute item still shows

// Turns NaN and infinity into 0, so one bad duration cannot spoil the sum that every share is
// divided by.
double safe(double value)
{
    return std::isfinite(value) ? value : 0;
}

} // namespace

SegmentLayout::SegmentLayout(const QList<Entry> &items, double length, double gap)
    : m_total(length)
    , m_gap(gap)
{
    if (items.isEmpty())
        return;
    double weights = 0;
    for (const Entry &item : items)
        weights += std::max(safe(item.duration), minimumWeight);
    weights = std::max(weights, 1.0);
    // With length 100, gap 2 and items of 3600 and 300 seconds, 98 is shared by weights 3600 and
    // 600, giving 84 and 14. Gaps wider than the bar leave every share 0.
    const double space = std::max(length - gap * double(items.size() - 1), 0.0);
    double offset = 0;
    m_segments.reserve(items.size());
    m_spans.reserve(items.size());
    for (const Entry &item : items) {
        const double share = space * std::max(safe(item.duration), minimumWeight) / weights;
        m_segments.append({ item.id, offset, share });
        offset += share + gap;
        const qint64 start = item.start.toMSecsSinceEpoch();
        const double duration = safe(item.duration);
        // The span keeps the real duration, not the raised weight, so a short item still ends on
        // time.
        m_spans.append({ start, start + qint64(std::llround(duration * 1000)), duration });
    }
}

double SegmentLayout::position(const QDateTime &instant) const
{
    if (m_segments.isEmpty())
        return 0;
    const qint64 t = instant.toMSecsSinceEpoch();
    if (t <= m_spans.first().start)
        return 0;
    for (qsizetype i = 0; i < m_spans.size(); ++i) {
        const Span &span = m_spans[i];
        // The first span was handled above, so a gap does precede this segment.
        if (t < span.start)
            return m_segments[i].offset - m_gap * 0.5;
        if (t < span.end) {
            const double fraction = double(t - span.start) / 1000.0 / std::max(span.duration, 1.0);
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
