#include "handoffs/FeierabendHandoffs.h"

#include "model/DaySettings.h"

namespace FeierabendHandoffs {

std::optional<Block> blockOf(QDate day, const DaySettings &settings, const Calendar &calendar)
{
    if (settings.workEnd < 1 || settings.workEnd > 1439 || !day.isValid())
        return std::nullopt;
    if (!settings.workdays.contains(calendar.weekday(day)))
        return std::nullopt;
    const QDateTime workEnd = calendar.instant(day, settings.workEnd);
    const QDateTime wake = calendar.instant(day.addDays(1), settings.wakeDefault);
    if (!(wake > workEnd))
        return std::nullopt;
    return Block { workEnd, wake };
}

std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar)
{
    const QDate today = calendar.date(now);
    // A week and a day back always reaches a work day when there is one.
    for (int back = 0; back <= 8; ++back) {
        const auto block = blockOf(today.addDays(-back), settings, calendar);
        if (block && block->start <= now)
            return block;
    }
    return std::nullopt;
}

} // namespace FeierabendHandoffs
