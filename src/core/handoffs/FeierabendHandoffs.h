#pragma once

// The stretch after work that hand-offs belong to.

#include "support/Calendar.h"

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

// From the work end of the most recent work day whose work end is at or before `now`, to the
// wake time of the following day. Nothing when the work end lies outside 1 to 1439 minutes or
// there are no work days.
std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar);

} // namespace FeierabendHandoffs
