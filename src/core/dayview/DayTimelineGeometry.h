#pragma once

// Where everything of the day timeline goes: the visible window of the day, the height of an hour
// that fits the day into the visible height where it can, and each item's block. Computed once
// per change of the items, the clock or the view's size; the views only place what comes out.

#include "layout/TimelineLayout.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct DayTimelineMetrics
{
    double axisWidth = 64; // the time axis at the left; blocks, lines and bands start here
    double minHour = 36; // an hour is never drawn lower than this
    double inset = 12; // room above the first and below the last hour
    double minSpan = 32; // the lowest an item is drawn
    friend bool operator==(const DayTimelineMetrics &, const DayTimelineMetrics &) = default;
};

class DayTimelineGeometry
{
public:
    struct Block
    {
        QString id;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        int column = 0;
        int columnCount = 1;
        friend bool operator==(const Block &, const Block &) = default;
    };

    // The window from the start of the hour of `from` to the first full hour at or after `to`,
    // at least one hour long and never past midnight at the end of the day after `from`'s day.
    static std::pair<QDateTime, QDateTime> visibleWindow(
        const QDateTime &from, const QDateTime &to, const Calendar &calendar);

    // `items` are the timeline's items by start; the day runs from the earlier of the wake time
    // and the first start to the later of the sleep time and the last end. `viewportHeight` is
    // the height the timeline is shown in.
    DayTimelineGeometry(const QList<PlanItem> &items, const QDateTime &wake, const QDateTime &sleep,
        double viewportHeight, const Calendar &calendar, const DayTimelineMetrics &metrics = {});

    const TimelineLayout &layout() const { return m_layout; }
    const DayTimelineMetrics &metrics() const { return m_metrics; }
    QDateTime start() const { return m_layout.start(); }
    QDateTime end() const { return m_layout.end(); }
    double hourHeight() const { return m_layout.hourHeight(); }
    // The height of the drawn day, without the insets.
    double dayHeight() const { return m_layout.contentHeight(); }
    // The scroll content: the day with its insets, at least as high as the viewport.
    double contentHeight() const { return m_contentHeight; }
    bool contains(const QDateTime &instant) const { return start() <= instant && instant <= end(); }
    // The y of a moment inside the scroll content.
    double y(const QDateTime &instant) const { return m_metrics.inset + m_layout.y(instant); }

    // The block of an item in a content `width` wide (the width left of the axis included):
    // at least one minute long and 24 points high, in its overlap column.
    Block block(const PlanItem &item, double width) const;

private:
    static TimelineLayout fitted(const QList<TimelineLayout::Entry> &entries, const QDateTime &start,
        const QDateTime &end, double viewportHeight, const DayTimelineMetrics &metrics);

    DayTimelineMetrics m_metrics;
    TimelineLayout m_layout;
    double m_contentHeight = 0;
};
