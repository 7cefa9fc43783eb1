#pragma once

// A day plan as one bar of segments: each item gets a share of the bar's length in proportion
// to its duration (short items count as ten minutes, so they stay visible), with a fixed gap
// between neighbours.

#include <QDateTime>
#include <QList>
#include <QString>

class SegmentLayout
{
public:
    struct Entry
    {
        QString id;
        QDateTime start;
        double duration = 0; // seconds
        friend bool operator==(const Entry &, const Entry &) = default;
    };

    struct Segment
    {
        QString id;
        double offset = 0; // from the bar's start
        double length = 0;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    SegmentLayout(const QList<Entry> &items, double length, double gap);

    // One per item, in the items' order.
    const QList<Segment> &segments() const { return m_segments; }
    double total() const { return m_total; }
    double gap() const { return m_gap; }

    // A point in time as a distance along the bar: 0 before the first item, the total after the
    // last, proportional inside an item, and the middle of the gap before the next item between
    // two items.
    double position(const QDateTime &instant) const;

    // The first segment whose span contains the distance, ends included; -1 when none does.
    qsizetype segmentAt(double distance) const;

private:
    // Each item's start and end in milliseconds since the epoch, worked out once: the view's clock
    // asks for the now line's position at every tick, and items that came through QML carry
    // local times, each of which costs a time-zone conversion to compare.
    struct Span
    {
        qint64 start = 0;
        qint64 end = 0;
        double duration = 0; // seconds
    };
    QList<Span> m_spans;
    QList<Segment> m_segments;
    double m_total = 0;
    double m_gap = 0;
};
