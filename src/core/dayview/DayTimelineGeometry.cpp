/*
 * Lays out the day timeline. The constructor widens the wake and sleep times until they cover the
 * items, rounds that range to hours and settles the hour height, and later positions come from the
 * layout this yields. block() then puts one item into its overlap column, and overflows() gathers
 * the blocks that block() marked hidden. Both work out the column count from the width, so they
 * need the same one.
 */
#include "dayview/DayTimelineGeometry.h"

#include "model/ItemTask.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr qint64 hourSeconds = 3600;

// Rounds down within the calendar's day: 10:15 is minute 615, less 615 % 60 = 15 gives 600, so
// 10:00.
QDateTime startOfHour(const QDateTime &instant, const Calendar &calendar)
{
    const int minute = calendar.minuteOfDay(instant);
    const QDateTime hour = calendar.instant(calendar.date(instant), minute - minute % 60);
    // A repeated hour resolves to its first occurrence, which may lie an hour before the instant;
    // either way the result never lies after it.
    return std::min(hour, instant);
}

} // namespace

std::pair<QDateTime, QDateTime> DayTimelineGeometry::visibleWindow(
    const QDateTime &from, const QDateTime &to, const Calendar &calendar)
{
    const QDateTime s = startOfHour(from, calendar);
    const QDateTime cap = calendar.addDays(calendar.startOfDay(from), 2);
    const QDateTime e0 = std::min(cap, to);
    QDateTime e1 = startOfHour(e0, calendar);
    // An end already on the hour stays; 22:10 was rounded down to 22:00 and moves on to 23:00.
    if (e1 < e0)
        e1 = e1.addSecs(hourSeconds);
    // The lower bound also covers an end at or before the start, which would otherwise give an
    // empty or negative window.
    return { s, std::max(s.addSecs(hourSeconds), e1) };
}

TimelineLayout DayTimelineGeometry::fitted(const QList<TimelineLayout::Entry> &entries, const QDateTime &start,
    const QDateTime &end, double viewportHeight, const DayTimelineMetrics &metrics)
{
    const double avail = viewportHeight - 2 * metrics.inset;
    const double hours = double(start.secsTo(end)) / hourSeconds;
    // Below one hour the division would blow the height up, and a zero span would divide by zero.
    const double perHour = hours < 1 ? avail : avail / hours;
    double hourHeight = std::max(metrics.minHour, perHour);
    TimelineLayout layout(entries, start, end, hourHeight, metrics.minSpan);
    // Short items stretched to their minimum span can push the day below the visible height;
    // lower the hours step by step, never below their minimum, and scroll what still does not fit.
    for (int check = 0; check < 4; ++check) {
        const double last = layout.ys().isEmpty() ? 0 : layout.ys().last();
        // The half point of tolerance stops further passes over a rounding remainder.
        if (avail + 0.5 < last && metrics.minHour < hourHeight) {
            // Spreads the overshoot over the hours: 40 too much in a 10-hour day takes 4 from each
            // hour.
            hourHeight = std::max(metrics.minHour, hourHeight - (last - avail) / std::max(hours, 1.0));
            layout = TimelineLayout(entries, start, end, hourHeight, metrics.minSpan);
        }
    }
    return layout;
}

namespace {

QList<TimelineLayout::Entry> entriesOf(const QList<PlanItem> &items)
{
    QList<TimelineLayout::Entry> entries;
    entries.reserve(items.size());
    for (const PlanItem &item : items)
        entries.append({ item.id, item.start, item.duration });
    return entries;
}

std::pair<QDateTime, QDateTime> dayRange(const QList<PlanItem> &items, const QDateTime &wake, const QDateTime &sleep)
{
    QDateTime from = wake;
    QDateTime to = sleep;
    for (const PlanItem &item : items) {
        from = std::min(from, item.start);
        to = std::max(to, ItemTask::endOf(item));
    }
    return { from, to };
}

} // namespace

DayTimelineGeometry::DayTimelineGeometry(const QList<PlanItem> &items, const QDateTime &wake, const QDateTime &sleep,
    double viewportHeight, const Calendar &calendar, const DayTimelineMetrics &metrics)
    : m_metrics(metrics)
    , m_layout([&] {
        // Works on the constructor's arguments and runs before the body, which already needs the
        // finished layout for dayHeight().
        const auto [from, to] = dayRange(items, wake, sleep);
        const auto [start, end] = visibleWindow(from, to, calendar);
        return fitted(entriesOf(items), start, end, viewportHeight, metrics);
    }())
{
    m_contentHeight = 2 * metrics.inset + std::max(dayHeight(), viewportHeight - 2 * metrics.inset);
}

int DayTimelineGeometry::columnsFitting(double width) const
{
    // The 10 is the gap after the axis, the 4 the gap between columns. With the default metrics a
    // width of 300 gives 226 / 52 = 4.3, so 4 columns.
    const double room = (width - m_metrics.axisWidth - 10) / (m_metrics.minBlockWidth + 4);
    // A zero divisor or other non-finite result falls back to one column, and the upper bound
    // keeps the conversion to int in range.
    return std::isfinite(room) && room >= 1 ? int(std::min(room, 1.0e6)) : 1;
}

DayTimelineGeometry::Block DayTimelineGeometry::block(const PlanItem &item, double width) const
{
    const double blockWidth = width - m_metrics.axisWidth;
    const QDateTime spanEnd = std::max(ItemTask::endOf(item), item.start.addSecs(60));
    const double top = m_layout.y(item.start);
    const TimelineLayout::Column column = m_layout.columns().value(item.id, TimelineLayout::Column {});
    // A crowd wider than the room keeps its columns at the least width and gives the last one
    // to the badge that counts the rest.
    const int fitting = columnsFitting(width);
    const bool crowded = column.count > fitting;
    const int slots = crowded ? fitting : column.count;
    const double columnWidth = (blockWidth - 10) / slots;

    Block block;
    block.id = item.id;
    block.column = column.index;
    block.columnCount = slots;
    // With 4 fitting and 6 needed, columns 0 to 2 are drawn and 3 to 5 are hidden.
    block.hidden = crowded && column.index >= fitting - 1;
    block.height = std::max(m_layout.y(spanEnd) - top - 4, 24.0);
    block.width = block.hidden ? 0 : (slots > 1 ? columnWidth - 4 : columnWidth);
    // Hidden blocks beyond the last slot are held at that slot, where the badge goes.
    block.x = m_metrics.axisWidth + 10 + std::min(column.index, slots - 1) * columnWidth;
    block.y = m_metrics.inset + top + 2;
    return block;
}

QList<DayTimelineGeometry::Overflow> DayTimelineGeometry::overflows(const QList<Block> &blocks, double width) const
{
    std::vector<const Block *> hidden;
    for (const Block &block : blocks) {
        if (block.hidden)
            hidden.push_back(&block);
    }
    std::stable_sort(hidden.begin(), hidden.end(), [](const Block *a, const Block *b) { return a->y < b->y; });

    const int slots = columnsFitting(width);
    const double columnWidth = (width - m_metrics.axisWidth - 10) / slots;
    QList<Overflow> badges;
    double bottom = 0;
    for (const Block *block : hidden) {
        // Strictly greater, so touching blocks share a badge: 10 to 40 and 40 to 70 give one
        // badge, 60 high, counting 2; a block at 80 starts another.
        if (badges.isEmpty() || block->y > bottom) {
            Overflow badge;
            badge.id = block->id;
            badge.x = m_metrics.axisWidth + 10 + (slots - 1) * columnWidth;
            badge.y = block->y;
            badge.width = slots > 1 ? columnWidth - 4 : columnWidth;
            badges.append(badge);
            bottom = block->y;
        }
        Overflow &badge = badges.last();
        ++badge.count;
        // A long block may end below the ones after it, so the bottom must not move back up.
        bottom = std::max(bottom, block->y + block->height);
        badge.height = bottom - badge.y;
    }
    return badges;
}
