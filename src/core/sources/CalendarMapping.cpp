#include "sources/CalendarMapping.h"

#include "support/Json.h"

namespace CalendarMapping {

namespace {

// The instant the components name in the calendar, with the hour and minute given explicitly.
std::optional<QDateTime> instantOf(const DateComponents &c, const Calendar &calendar, int hour, int minute, int second)
{
    const std::optional<QDateTime> dayStart = calendar.startOfDay(*c.year, *c.month, *c.day);
    if (!dayStart)
        return std::nullopt;
    const QDateTime at = calendar.instant(calendar.date(*dayStart), hour * 60 + minute);
    if (!at.isValid())
        return std::nullopt;
    return at.addSecs(second);
}

} // namespace

namespace {

std::optional<QDateTime> mapped(const std::optional<DateComponents> &components, const Calendar &calendar)
{
    if (!components)
        return std::nullopt;
    const DateComponents &c = *components;
    // A source that gives no day names no date we could plan against.
    if (!c.year || !c.month || !c.day)
        return std::nullopt;
    const Calendar zoned = c.timeZone ? Calendar(*c.timeZone) : calendar;

    if (!c.hour) {
        const std::optional<QDateTime> dayStart = zoned.startOfDay(*c.year, *c.month, *c.day);
        if (!dayStart)
            return std::nullopt;
        if (const auto endOfDay = instantOf(c, zoned, 23, 59, 0))
            return endOfDay;
        return dayStart;
    }
    return instantOf(c, zoned, *c.hour, c.minute.value_or(0), c.second.value_or(0));
}

} // namespace

std::optional<QDateTime> deadline(const std::optional<DateComponents> &components, const Calendar &calendar)
{
    return Json::storableInstant(mapped(components, calendar));
}

} // namespace CalendarMapping
