#pragma once

// Days for tests, described the way a user would: clock times on one local day. The default day
// is Monday, 2 March 2026, in Europe/Berlin.

#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "support/Json.h"

#include <QStringList>
#include <QTimeZone>

namespace DayFixture {

inline Calendar calendarIn(const QByteArray &zone)
{
    const QTimeZone tz(zone);
    if (!tz.isValid())
        qFatal("unknown zone %s", zone.constData());
    return Calendar(tz);
}

// "09:30" → 570; "25:00" → 1500 (the next day); "-05:00" → -300 (the day before).
inline int minuteOf(QStringView hhmm)
{
    const bool negative = hhmm.startsWith(u'-');
    const QStringView text = negative ? hhmm.mid(1) : hhmm;
    const qsizetype colon = text.indexOf(u':');
    bool okHours = false;
    bool okMinutes = false;
    const int hours = text.left(colon).toInt(&okHours);
    const int minutes = text.mid(colon + 1).toInt(&okMinutes);
    if (colon < 0 || !okHours || !okMinutes)
        qFatal("bad clock time in fixture: %s", qPrintable(hhmm.toString()));
    return (negative ? -1 : 1) * (hours * 60 + minutes);
}

// One local day in one time zone.
class LocalDay
{
public:
    explicit LocalDay(QDate date = QDate(2026, 3, 2), const QByteArray &zone = "Europe/Berlin")
        : m_date(date)
        , m_calendar(calendarIn(zone))
    { }

    QDate date() const { return m_date; }
    QString key() const { return m_date.toString(Qt::ISODate); }
    const Calendar &calendar() const { return m_calendar; }
    QDateTime at(QStringView hhmm) const { return m_calendar.instant(m_date, minuteOf(hhmm)); }

private:
    QDate m_date;
    Calendar m_calendar;
};

// The local clock time of an instant, "07:05".
inline QString clock(const QDateTime &instant, const Calendar &calendar)
{
    const int minute = calendar.minuteOfDay(instant);
    return QStringLiteral("%1:%2").arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

// One line per item: "09:00-10:30 t1", with " must" for must-dos and " done" or " skipped" for
// settled items.
inline QStringList timeline(const QList<PlanItem> &items, const Calendar &calendar)
{
    QStringList lines;
    for (const PlanItem &item : items) {
        QString line = clock(item.start, calendar) + u'-'
            + clock(item.start.addMSecs(qRound64(item.duration * 1000)), calendar) + u' ' + item.id;
        if (item.isMustDo)
            line += QStringLiteral(" must");
        if (item.status != ItemStatus::Open)
            line += u' ' + Json::rawValue(item.status);
        lines.append(line);
    }
    return lines;
}

// A movable block of a quick-input task, or a fixed calendar event.
inline PlanItem block(const LocalDay &day, const QString &id, QStringView start, int minutes,
    ItemStatus status = ItemStatus::Open, bool fixed = false, Category category = Category::Focus)
{
    PlanItem item;
    item.id = id;
    item.title = id;
    item.category = category;
    item.start = day.at(start);
    item.duration = minutes * 60.0;
    item.isFixed = fixed;
    item.source = fixed ? ItemSource::AppleCalendar : ItemSource::QuickInput;
    item.sourceKeys = { Json::rawValue(item.source) + u':' + id };
    item.status = status;
    return item;
}

} // namespace DayFixture
