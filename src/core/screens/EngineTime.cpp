#include "screens/EngineTime.h"

QString engineTime(const QDateTime &instant, const QLocale &locale, const QTimeZone &zone)
{
    // The locale's own short pattern decides the digits, the separator and the day-half marker.
    return locale.toString(instant.toTimeZone(zone).time(), QLocale::ShortFormat);
}
