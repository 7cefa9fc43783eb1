#include "layout/TimelineLayout.h"

#include <QHash>
#include <QTimeZone>
#include <queue>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <vector>

namespace {

constexpr qint64 hourMs = 3600 * 1000;
constexpr qint64 minuteMs = 60 * 1000;

struct Span
{
    QString id;
    qint64 s = 0;
    qint64 e = 0;
};

qint64 durationMs(double seconds)
{
    if (!std::isfinite(seconds))
        return 0;
    return static_cast<qint64>(std::llround(std::clamp(seconds, -1.0e12, 1.0e12) * 1000.0));
}

} // namespace

TimelineLayout::TimelineLayout(
    const QList<Entry> &items, const QDateTime &start, const QDateTime &end, double hourHeight, double minSpan)
    : m_start(start.toMSecsSinceEpoch())
    , m_end(std::max(end.toMSecsSinceEpoch(), m_start + hourMs))
    , m_hourHeight(hourHeight)
{
    // Spans of at least one minute, clipped to the window; those entirely outside are dropped.
    QList<Span> spans;
    spans.reserve(items.size());
    for (const Entry &item : items) {
        const qint64 itemStart = item.start.toMSecsSinceEpoch();
        const qint64 itemEnd = std::max(itemStart + durationMs(item.duration), itemStart + minuteMs);
        const qint64 s = std::max(itemStart, m_start);
        const qint64 e = std::min(itemEnd, m_end);
        if (s < e)
            spans.append({ item.id, s, e });
    }
    std::sort(spans.begin(), spans.end(), [](const Span &a, const Span &b) {
        if (a.s != b.s)
            return a.s < b.s;
        if (a.e != b.e)
            return a.e < b.e;
        return a.id < b.id;
    });

    // Marks: every span boundary, the window start, each whole hour after it, and the end.
    m_times.reserve(2 * spans.size() + (m_end - m_start) / hourMs + 2);
    for (const Span &span : spans) {
        m_times.append(span.s);
        m_times.append(span.e);
    }
    for (qint64 t = m_start; t <= m_end; t += hourMs)
        m_times.append(t);
    m_times.append(m_end);
    std::sort(m_times.begin(), m_times.end());
    m_times.erase(std::unique(m_times.begin(), m_times.end()), m_times.end());

    QHash<qint64, qsizetype> position;
    position.reserve(m_times.size());
    for (qsizetype i = 0; i < m_times.size(); ++i)
        position.insert(m_times[i], i);

    QList<double> gaps(m_times.size() - 1);
    for (qsizetype i = 0; i + 1 < m_times.size(); ++i)
        gaps[i] = m_hourHeight * double(m_times[i + 1] - m_times[i]) / double(hourMs);

    // Stretch short spans. Gaps are shared, so an earlier stretch may already have lifted a
    // later span above the minimum; stretching never shrinks a gap. So a span as tall as the
    // minimum by its time alone never needs its gaps summed: in a crowd of long overlapping
    // items each spans thousands of marks, and summing them all cost the square of the items.
    // The margin leaves every span whose summed gaps could round below the minimum to the sum.
    const double enough = minSpan * (1 + 1e-9);
    for (const Span &span : spans) {
        if (m_hourHeight * double(span.e - span.s) / double(hourMs) >= enough)
            continue;
        const qsizetype i0 = position.value(span.s);
        const qsizetype i1 = position.value(span.e);
        double sum = 0;
        for (qsizetype i = i0; i < i1; ++i)
            sum += gaps[i];
        if (sum > 0 && sum < minSpan) {
            const double factor = minSpan / sum;
            for (qsizetype i = i0; i < i1; ++i)
                gaps[i] *= factor;
        }
    }

    m_ys.reserve(m_times.size());
    m_ys.append(0);
    for (const double gap : gaps)
        m_ys.append(m_ys.last() + gap);

    // Columns, cluster by cluster. Touching spans neither share a cluster nor block a column. A
    // span takes the first column whose last span has ended; the columns still busy wait in a heap
    // by their end and the free ones in order, so a crowded day of hundreds of overlapping items
    // costs n log n rather than a scan of every column for every item.
    QList<std::pair<QString, int>> cluster;
    int columnCount = 0;
    using Busy = std::pair<qint64, int>; // end, column
    std::priority_queue<Busy, std::vector<Busy>, std::greater<>> busy;
    std::set<int> free;
    qint64 clusterEnd = std::numeric_limits<qint64>::min();
    const auto closeCluster = [&] {
        for (const auto &[id, index] : cluster)
            m_columns.insert(id, Column { index, columnCount });
        cluster.clear();
        columnCount = 0;
        busy = {};
        free.clear();
    };
    for (const Span &span : spans) {
        if (span.s >= clusterEnd)
            closeCluster();
        while (!busy.empty() && busy.top().first <= span.s) {
            free.insert(busy.top().second);
            busy.pop();
        }
        int column = columnCount;
        if (!free.empty()) {
            column = *free.begin();
            free.erase(free.begin());
        } else {
            ++columnCount;
        }
        busy.push({ span.e, column });
        cluster.append({ span.id, column });
        clusterEnd = std::max(clusterEnd, span.e);
    }
    closeCluster();
}

QDateTime TimelineLayout::start() const
{
    return QDateTime::fromMSecsSinceEpoch(m_start, QTimeZone::utc());
}

QDateTime TimelineLayout::end() const
{
    return QDateTime::fromMSecsSinceEpoch(m_end, QTimeZone::utc());
}

QList<QDateTime> TimelineLayout::times() const
{
    QList<QDateTime> result;
    result.reserve(m_times.size());
    for (const qint64 t : m_times)
        result.append(QDateTime::fromMSecsSinceEpoch(t, QTimeZone::utc()));
    return result;
}

QList<QDateTime> TimelineLayout::hours() const
{
    QList<QDateTime> result;
    for (qint64 t = m_start; t <= m_end; t += hourMs)
        result.append(QDateTime::fromMSecsSinceEpoch(t, QTimeZone::utc()));
    return result;
}

double TimelineLayout::y(const QDateTime &instant) const
{
    return y(instant.toMSecsSinceEpoch());
}

double TimelineLayout::y(qint64 t) const
{
    const qsizetype n = m_times.size();
    if (n == 0)
        return 0;
    if (t <= m_times.first())
        return m_hourHeight * double(t - m_times.first()) / double(hourMs);
    if (t >= m_times.last())
        return m_ys.last() + m_hourHeight * double(t - m_times.last()) / double(hourMs);
    // The first mark later than t; it exists because t lies before the last mark.
    const qsizetype lo = std::upper_bound(m_times.begin() + 1, m_times.end() - 1, t) - m_times.begin();
    const qint64 a = m_times[lo - 1];
    const qint64 b = m_times[lo];
    return m_ys[lo - 1] + double(t - a) / double(b - a) * (m_ys[lo] - m_ys[lo - 1]);
}

QMap<QString, TimelineLayout::Column> TimelineLayout::columns(
    const QList<Entry> &items, const QDateTime &start, const QDateTime &end, qint64 minDurationSeconds)
{
    const qint64 windowStart = start.toMSecsSinceEpoch();
    QList<Entry> stretched;
    stretched.reserve(items.size());
    for (const Entry &item : items) {
        const qint64 itemStart = item.start.toMSecsSinceEpoch();
        const qint64 ownEnd = itemStart + durationMs(item.duration);
        const qint64 visibleEnd = std::max(itemStart, windowStart) + minDurationSeconds * 1000;
        Entry copy = item;
        copy.duration = double(std::max(ownEnd, visibleEnd) - itemStart) / 1000.0;
        stretched.append(copy);
    }
    return TimelineLayout(stretched, start, end, 1, 0).columns();
}
