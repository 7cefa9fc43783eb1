#include "Calendar.h"

#include <limits>

namespace {

constexpr qint64 msPerMinute = 60 * 1000;
constexpr qint64 msPerDay = 24 * 60 * msPerMinute;
constexpr qint64 julianDayOfEpoch = 2440588; // 1970-01-01
// Far beyond any day the planner meets, and far inside what milliseconds in a qint64 can hold.
constexpr qint64 maxDaysFromEpoch = 100'000'000;
// UTC offsets stay well within a day, so every instant showing a given local time lies within
// two days of it.
constexpr qint64 searchMargin = 2 * msPerDay;

qint64 floorDiv(qint64 a, qint64 b)
{
    const qint64 q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

qint64 floorMod(qint64 a, qint64 b)
{
    return a - floorDiv(a, b) * b;
}

QDateTime utcFromMSecs(qint64 msecs)
{
    return QDateTime::fromMSecsSinceEpoch(msecs, QTimeZone::utc());
}

std::optional<qint64> daysFromEpoch(QDate day)
{
    if (!day.isValid())
        return std::nullopt;
    const qint64 days = day.toJulianDay() - julianDayOfEpoch;
    if (days < -maxDaysFromEpoch || days > maxDaysFromEpoch)
        return std::nullopt;
    return days;
}

} // namespace

Calendar::Calendar(const QTimeZone &zone)
    : m_zone(zone)
    , m_offsets(zone)
{ }

const QTimeZone &Calendar::timeZone() const
{
    return m_zone;
}

qint64 Calendar::localMSecs(const QDateTime &instant) const
{
    const qint64 utc = instant.toMSecsSinceEpoch();
    return utc + qint64(m_offsets.offsetAt(utc)) * 1000;
}

QDate Calendar::date(const QDateTime &instant) const
{
    if (!instant.isValid())
        return {};
    return QDate::fromJulianDay(julianDayOfEpoch + floorDiv(localMSecs(instant), msPerDay));
}

int Calendar::minuteOfDay(const QDateTime &instant) const
{
    if (!instant.isValid())
        return 0;
    return int(floorMod(localMSecs(instant), msPerDay) / msPerMinute);
}

int Calendar::weekday(const QDateTime &instant) const
{
    return weekday(date(instant));
}

int Calendar::weekday(QDate day) const
{
    // Qt counts Monday = 1 … Sunday = 7.
    return day.dayOfWeek() % 7 + 1;
}

QDateTime Calendar::startOfDay(QDate day) const
{
    return instant(day, 0);
}

QDateTime Calendar::startOfDay(const QDateTime &instant) const
{
    return startOfDay(date(instant));
}

std::optional<QDateTime> Calendar::startOfDay(int year, int month, int day) const
{
    const qint64 months = qint64(year) * 12 + (month - 1);
    const qint64 normalYear = floorDiv(months, 12);
    const int normalMonth = int(floorMod(months, 12)) + 1;
    // Years before 1 would need the proleptic calendar's missing year 0; no day key names them.
    if (normalYear < 1 || normalYear > std::numeric_limits<int>::max())
        return std::nullopt;
    const QDate first(int(normalYear), normalMonth, 1);
    const auto firstDays = daysFromEpoch(first);
    if (!firstDays)
        return std::nullopt;
    const qint64 days = *firstDays + (qint64(day) - 1);
    if (days < -maxDaysFromEpoch || days > maxDaysFromEpoch)
        return std::nullopt;
    const QDate target = QDate::fromJulianDay(julianDayOfEpoch + days);
    if (target.year() < 1)
        return std::nullopt;
    return startOfDay(target);
}

QDateTime Calendar::addDays(const QDateTime &instant, int days) const
{
    if (!instant.isValid())
        return {};
    const qint64 local = localMSecs(instant);
    const auto start = daysFromEpoch(date(instant).addDays(days));
    if (!start)
        return {};
    return resolve(*start * msPerDay + floorMod(local, msPerDay));
}

int Calendar::daysBetween(QDate from, QDate to) const
{
    return int(from.daysTo(to));
}

int Calendar::daysBetween(const QDateTime &from, const QDateTime &to) const
{
    return daysBetween(date(from), date(to));
}

QDateTime Calendar::instant(QDate day, int minuteOfDay) const
{
    const auto days = daysFromEpoch(day);
    if (!days)
        return {};
    return resolve(*days * msPerDay + qint64(minuteOfDay) * msPerMinute);
}

// The earliest instant whose local time is at or after the wanted one. When the local time
// exists, that is its first occurrence; when it falls in a gap, it is the transition that ends
// the gap. The search walks the stretches of constant offset around the wanted time.
QDateTime Calendar::resolve(qint64 local) const
{
    qint64 stretchStart = local - searchMargin;
    const qint64 searchEnd = local + searchMargin;
    // A handful of transitions within four days is already more than any zone has had.
    for (int guard = 0; guard < 64 && stretchStart < searchEnd; ++guard) {
        const qint64 offset = qint64(m_offsets.offsetAt(stretchStart)) * 1000;
        const qint64 stretchEnd = m_offsets.transitionBetween(stretchStart, searchEnd).value_or(searchEnd);
        const qint64 candidate = std::max(stretchStart, local - offset);
        if (candidate < stretchEnd)
            return utcFromMSecs(candidate);
        stretchStart = stretchEnd;
    }
    // Unreachable for real zones; a fixed reading keeps the answer defined.
    return utcFromMSecs(local - qint64(m_offsets.offsetAt(local)) * 1000);
}
