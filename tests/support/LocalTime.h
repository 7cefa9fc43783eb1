#pragma once

// Points in time for tests, written as local clock times of an explicit zone, never the
// machine's.

#include "support/Calendar.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTimeZone>

namespace LocalTime {

inline Calendar calendarIn(const QByteArray &zone)
{
    const QTimeZone tz(zone);
    if (!tz.isValid())
        qFatal("unknown zone %s", zone.constData());
    return Calendar(tz);
}

// "yyyy-MM-dd HH:mm" or "yyyy-MM-dd HH:mm:ss" on the calendar's clock; a time in a
// daylight-saving gap becomes the end of the gap, a repeated time its first occurrence.
inline QDateTime at(const Calendar &calendar, const QString &text)
{
    const QDate day = QDate::fromString(text.left(10), Qt::ISODate);
    const QTime time = QTime::fromString(text.mid(11), text.size() > 16 ? u"HH:mm:ss" : u"HH:mm");
    if (!day.isValid() || !time.isValid())
        qFatal("bad local time %s", qPrintable(text));
    return calendar.instant(day, time.hour() * 60 + time.minute()).addSecs(time.second());
}

// "yyyy-MM-ddTHH:mm:ssZ".
inline QDateTime utc(const QString &text)
{
    const QDateTime parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        qFatal("bad instant %s", qPrintable(text));
    return parsed.toTimeZone(QTimeZone::utc());
}

} // namespace LocalTime
