#pragma once

// The stretch after work that hand-offs belong to.

#include "support/Calendar.h"

#include <QDate>
#include <QDateTime>

#include <optional>

struct DaySettings;

namespace FeierabendHandoffs {

struct Block
{
    QDateTime start;
    QDateTime end;
    friend bool operator==(const Block &, const Block &) = default;
};

// The evening of one day: from its work end to the wake time of the following day, both read
// on the wall clock, so a night with a daylight-saving change is an hour shorter or longer.
// Nothing when the day is no work day, the work end lies outside 1 to 1439 minutes, or the wake
// time does not come after the work end.
std::optional<Block> blockOf(QDate day, const DaySettings &settings, const Calendar &calendar);

// The block of the most recent work day whose work end is at or before `now`. Nothing when
// there is none within a week.
std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar);

} // namespace FeierabendHandoffs
