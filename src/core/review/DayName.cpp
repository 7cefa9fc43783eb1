/*
 * Resolves a day key to its start, reads that moment's date back through the same calendar and
 * names the weekday in the locale.
 */
#include "DayName.h"

#include "model/DayKey.h"

namespace Review {

QString dayName(QStringView dayKey, bool shortName, const Calendar &calendar, const QLocale &locale)
{
    const auto start = DayKey::date(dayKey, calendar);
    if (!start)
        return dayKey.toString();
    const int qtWeekday = calendar.date(*start).dayOfWeek(); // Monday = 1, as QLocale counts
    return locale.dayName(qtWeekday, shortName ? QLocale::ShortFormat : QLocale::LongFormat);
}

} // namespace Review
