#include "FeierabendHandoffs.h"

#include "model/DaySettings.h"

namespace FeierabendHandoffs {

std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar)
{
    if (settings.workEnd < 1 || settings.workEnd > 1439 || settings.workdays.isEmpty())
        return std::nullopt;
    const QDate today = calendar.date(now);
    // A week and a day back always reaches a work day when there is one.
    for (int back = 0; back <= 8; ++back) {
        const QDate day = today.addDays(-back);
        if (!settings.workdays.contains(calendar.weekday(day)))
            continue;
        const QDateTime workEnd = calendar.startOfDay(day).addSecs(qint64(settings.workEnd) * 60);
        if (workEnd > now)
            continue;
        const QDateTime wake = calendar.startOfDay(day.addDays(1)).addSecs(qint64(settings.wakeDefault) * 60);
        return Block { workEnd, wake };
    }
    return std::nullopt;
}

} // namespace FeierabendHandoffs
