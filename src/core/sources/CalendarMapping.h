#pragma once

// Turning the due date of a to-do at a source into a deadline.

#include "support/Calendar.h"

#include <QDateTime>
#include <QTimeZone>

#include <optional>

// A date as a source states it: a day, perhaps a time of day, perhaps a zone of its own. A due
// date without a time (an all-day due) has no hour.
struct DateComponents
{
    std::optional<int> year;
    std::optional<int> month;
    std::optional<int> day;
    std::optional<int> hour;
    std::optional<int> minute;
    std::optional<int> second;
    std::optional<QTimeZone> timeZone;

    friend bool operator==(const DateComponents &, const DateComponents &) = default;
};

namespace CalendarMapping {

// No components: no deadline. A due day without a time is due at 23:59 of that day; a due time
// is taken as it is (a missing minute or second counts as zero). Components without their own
// zone are read in the calendar's zone. Components that name no day, or a day the state cannot
// hold (before the year 1, after 9999), give no deadline.
std::optional<QDateTime> deadline(const std::optional<DateComponents> &components, const Calendar &calendar);

} // namespace CalendarMapping
