/*
 * Places plan items on the sidebar's hour scale. scale() widens the window to full hours,
 * visibleItems() picks the items, itemRects() gives them rectangles and hit() looks a point up
 * among these. hit() takes its order from the item list, because the hash has none, so both should
 * come from the same items. takeWheelHours() stands apart and leaves its remainder with the
 * caller.
 */
#include "dayview/SidebarTimelineGeometry.h"

#include "dayview/DayTimelineGeometry.h"
#include "layout/TimelineLayout.h"
#include "model/ItemTask.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Right and bottom edges are excluded, so a point on the border of two adjoining columns belongs
// to one of them.
bool containsHalfOpen(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

double SidebarTimelineScale::y(const QDateTime &instant) const
{
    const double span = double(start.msecsTo(end));
    return span > 0 ? height * double(start.msecsTo(instant)) / span : 0;
}

QList<QDateTime> SidebarTimelineScale::hours() const
{
    QList<QDateTime> list;
    for (QDateTime hour = start; hour <= end; hour = hour.addSecs(3600))
        list.append(hour);
    return list;
}

namespace SidebarTimelineGeometry {

bool isReminder(const PlanItem &item)
{
    return item.id.startsWith(u"reminder:"_s);
}

SidebarTimelineScale scale(const TimelineWindow &window, double height, const Calendar &calendar)
{
    const auto [start, end] = DayTimelineGeometry::visibleWindow(window.start, window.end, calendar);
    return { start, end, height };
}

QList<PlanItem> visibleItems(const QList<PlanItem> &items, const TimelineWindow &window)
{
    QList<PlanItem> visible;
    for (const PlanItem &item : items) {
        if (ItemTask::endOf(item) > window.start && item.start < window.end)
            visible.append(item);
    }
    return visible;
}

QHash<QString, QRectF> itemRects(
    const QList<PlanItem> &visible, const SidebarTimelineScale &scale, double width, double labelWidth)
{
    const double areaHeight = std::max(scale.y(scale.end) - scale.y(scale.start), 1.0);
    const double spanSeconds = double(scale.start.secsTo(scale.end));
    // The time that `overlapSpan` points stand for: a 12-hour window 600 high gives 43200 / 600 *
    // 26 = 1872 s.
    const auto minDuration = qint64(spanSeconds / areaHeight * overlapSpan);

    QList<TimelineLayout::Entry> blocks;
    for (const PlanItem &item : visible) {
        // Reminders lie over the blocks at full width, so they must not take a column from them.
        if (!isReminder(item))
            blocks.append({ item.id, item.start, item.duration });
    }
    const auto columns = TimelineLayout::columns(blocks, scale.start, scale.end, minDuration);

    const double left = labelWidth + 4;
    const double itemWidth = width - left;
    QHash<QString, QRectF> rects;
    for (const PlanItem &item : visible) {
        if (isReminder(item)) {
            // Centred on its time, but never above the top of the area.
            rects.insert(item.id,
                QRectF(left, std::max(scale.y(item.start) - reminderHeight / 2, 0.0), itemWidth, reminderHeight));
            continue;
        }
        const TimelineLayout::Column column = columns.value(item.id);
        const double columnWidth = itemWidth / column.count;
        // Cut to the scale at both ends, so an item that began earlier starts at the top edge.
        const double top = scale.y(std::max(item.start, scale.start));
        const double bottom = scale.y(std::min(ItemTask::endOf(item), scale.end));
        rects.insert(item.id,
            QRectF(
                left + columnWidth * column.index, top + 2, columnWidth, std::max(bottom - top - 4, blockMinHeight)));
    }
    return rects;
}

std::optional<QString> hit(QPointF point, const QHash<QString, QRectF> &rects, const QList<PlanItem> &visible)
{
    for (const bool reminders : { true, false }) {
        for (const PlanItem &item : visible) {
            // An id without a rectangle yields an empty one, which the half-open test never
            // matches.
            if (isReminder(item) == reminders && containsHalfOpen(rects.value(item.id), point))
                return item.id;
        }
    }
    return std::nullopt;
}

int takeWheelHours(double &rest, double angleDelta)
{
    rest += angleDelta;
    // Truncation works alike in both directions: 150 gives one step and leaves 30, -150 gives
    // minus one and leaves -30.
    const int steps = int(std::trunc(rest / wheelUnitsPerHour));
    rest -= steps * wheelUnitsPerHour;
    return steps;
}

} // namespace SidebarTimelineGeometry
