#pragma once

// A span of time between two points. The planner compares and sorts thousands of these per pass,
// so the points are kept as milliseconds since the epoch (UTC) rather than as QDateTime values;
// the accessors convert at the edges.

#include <QDateTime>
#include <QTimeZone>

struct Interval
{
    qint64 start = 0; // milliseconds since the epoch, UTC
    qint64 end = 0;

    static qint64 ms(const QDateTime &instant) { return instant.toMSecsSinceEpoch(); }
    static QDateTime instant(qint64 msSinceEpoch) { return QDateTime::fromMSecsSinceEpoch(msSinceEpoch, Qt::UTC); }
    static Interval of(const QDateTime &start, const QDateTime &end) { return { ms(start), ms(end) }; }

    QDateTime startTime() const { return instant(start); }
    QDateTime endTime() const { return instant(end); }
    // Length in seconds.
    double seconds() const { return double(end - start) / 1000.0; }
    // Spans that only touch do not overlap.
    bool overlaps(const Interval &other) const { return other.start < end && start < other.end; }

    friend bool operator==(const Interval &, const Interval &) = default;
};

// Durations are seconds as real numbers; the planner works in whole milliseconds.
inline qint64 msOfSeconds(double seconds)
{
    return qRound64(seconds * 1000.0);
}
