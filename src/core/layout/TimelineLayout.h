#pragma once

// Vertical positions and side-by-side columns for a day timeline.
//
// The timeline is not a linear clock. The window is cut at every item boundary and at every
// whole hour counted from the window start; each piece is as tall as its share of time, and the
// pieces of a short item are stretched until the item is at least `minSpan` tall. Times map to y
// by interpolating inside the pieces, so long empty stretches keep their proportional height
// while five-minute blocks stay readable. Items that overlap are spread over columns, cluster by
// cluster. Everything is computed once in the constructor; the value is immutable afterwards.

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>

class TimelineLayout
{
public:
    // What the layout reads of a plan item.
    struct Entry
    {
        QString id;
        QDateTime start;
        double duration = 0; // seconds; zero or less counts as one minute
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    // The column of an item within its cluster of overlapping items. Index 0 of count 1 means
    // the item overlaps nothing inside the window.
    struct Column
    {
        int index = 0;
        int count = 1;
        friend bool operator==(const Column &, const Column &) = default;
    };

    TimelineLayout(
        const QList<Entry> &items, const QDateTime &start, const QDateTime &end, double hourHeight, double minSpan);

    QDateTime start() const;
    // At least one hour after the start, whatever end was given.
    QDateTime end() const;
    double hourHeight() const { return m_hourHeight; }

    // The marks: item starts and ends clipped to the window, the window start, every whole hour
    // after it, and the window end; ascending and distinct. `ys` holds the y of each mark.
    QList<QDateTime> times() const;
    const QList<double> &ys() const { return m_ys; }
    double contentHeight() const { return m_ys.isEmpty() ? 0 : m_ys.last(); }

    // Hour lines: the start and each whole hour after it up to the end.
    QList<QDateTime> hours() const;

    double y(const QDateTime &instant) const;
    double y(qint64 msecsSinceEpoch) const;

    // Only items that lie at least partly inside the window have a column.
    const QMap<QString, Column> &columns() const { return m_columns; }

    // The column assignment alone, for views that draw every item at least `minDuration` long:
    // each item is taken to last at least that long from the moment it enters the window.
    static QMap<QString, Column> columns(
        const QList<Entry> &items, const QDateTime &start, const QDateTime &end, qint64 minDurationSeconds);

private:
    qint64 m_start = 0;
    qint64 m_end = 0;
    double m_hourHeight = 0;
    QList<qint64> m_times;
    QList<double> m_ys;
    QMap<QString, Column> m_columns;
};
