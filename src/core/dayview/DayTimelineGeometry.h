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
    // The narrowest a block beside others is drawn: room for its check button. A crowd that
    // needs more columns than fit shows as many as fit and counts the rest on a "+N" badge.
    double minBlockWidth = 48;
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
        // No room in its crowd: the block is not drawn and counts on an overflow badge instead.
        bool hidden = false;
        friend bool operator==(const Block &, const Block &) = default;
    };

    // The badge in the last column of a crowd: how many of its blocks have no room, drawn over
    // the height those blocks would take. `id` is the first of them by position.
    struct Overflow
    {
        QString id;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        int count = 0;
        friend bool operator==(const Overflow &, const Overflow &) = default;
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

    // How many columns side by side a content `width` wide has room for, at least one.
    int columnsFitting(double width) const;

    // The block of an item in a content `width` wide (the width left of the axis included):
    // at least one minute long and 24 points high, in its overlap column. In a crowd of more
    // columns than fit, the columns are as wide as that many allow, the last of them is left to
    // the overflow badge, and the blocks of that column and beyond are hidden.
    Block block(const PlanItem &item, double width) const;

    // The overflow badges of the `blocks` this geometry gave for a content `width` wide: one for
    // each run of hidden blocks whose heights meet or overlap, in the order of their tops.
    QList<Overflow> overflows(const QList<Block> &blocks, double width) const;

private:
    static TimelineLayout fitted(const QList<TimelineLayout::Entry> &entries, const QDateTime &start,
        const QDateTime &end, double viewportHeight, const DayTimelineMetrics &metrics);

    DayTimelineMetrics m_metrics;
    TimelineLayout m_layout;
    double m_contentHeight = 0;
};
