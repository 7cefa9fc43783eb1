#include "dayview/DayTimelineGeometry.h"

#include "model/ItemTask.h"

#include <algorithm>

namespace {

constexpr qint64 hourSeconds = 3600;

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
    if (e1 < e0)
        e1 = e1.addSecs(hourSeconds);
    return { s, std::max(s.addSecs(hourSeconds), e1) };
}

TimelineLayout DayTimelineGeometry::fitted(const QList<TimelineLayout::Entry> &entries, const QDateTime &start,
    const QDateTime &end, double viewportHeight, const DayTimelineMetrics &metrics)
{
    const double avail = viewportHeight - 2 * metrics.inset;
    const double hours = double(start.secsTo(end)) / hourSeconds;
    const double perHour = hours < 1 ? avail : avail / hours;
    double hourHeight = std::max(metrics.minHour, perHour);
    TimelineLayout layout(entries, start, end, hourHeight, metrics.minSpan);
    // Short items stretched to their minimum span can push the day below the visible height;
    // lower the hours step by step, never below their minimum, and scroll what still does not fit.
    for (int check = 0; check < 4; ++check) {
        const double last = layout.ys().isEmpty() ? 0 : layout.ys().last();
        if (avail + 0.5 < last && metrics.minHour < hourHeight) {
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
        const auto [from, to] = dayRange(items, wake, sleep);
        const auto [start, end] = visibleWindow(from, to, calendar);
        return fitted(entriesOf(items), start, end, viewportHeight, metrics);
    }())
{
    m_contentHeight = 2 * metrics.inset + std::max(dayHeight(), viewportHeight - 2 * metrics.inset);
}

DayTimelineGeometry::Block DayTimelineGeometry::block(const PlanItem &item, double width) const
{
    const double blockWidth = width - m_metrics.axisWidth;
    const QDateTime spanEnd = std::max(ItemTask::endOf(item), item.start.addSecs(60));
    const double top = m_layout.y(item.start);
    const TimelineLayout::Column column = m_layout.columns().value(item.id, TimelineLayout::Column {});
    const double columnWidth = (blockWidth - 10) / column.count;

    Block block;
    block.id = item.id;
    block.column = column.index;
    block.columnCount = column.count;
    block.height = std::max(m_layout.y(spanEnd) - top - 4, 24.0);
    block.width = column.count > 1 ? columnWidth - 4 : columnWidth;
    block.x = m_metrics.axisWidth + 10 + column.index * columnWidth;
    block.y = m_metrics.inset + top + 2;
    return block;
}
