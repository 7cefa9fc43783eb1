#pragma once

// A Gregorian calendar in one explicit time zone: the only way core code turns points in time
// into local days and clock times and back. Points in time go in and come out as QDateTime in UTC.
//
// Local times that do not exist or exist twice (daylight-saving changes) resolve by fixed rules:
// a time in a gap becomes the first instant after the gap, a repeated time its first occurrence.
// Qt 6.4 offers no control over this, so the resolution works on the zone's UTC offsets and
// transitions directly instead of on QDateTime's local arithmetic.

#include "support/ZoneOffsets.h"

#include <QDate>
#include <QDateTime>
#include <QTimeZone>

#include <optional>

class Calendar
{
public:
    explicit Calendar(const QTimeZone &zone);

    const QTimeZone &timeZone() const;

    // The local calendar day of an instant.
    QDate date(const QDateTime &instant) const;
    // Local hour * 60 + minute of an instant.
    int minuteOfDay(const QDateTime &instant) const;
    // Sunday = 1 … Saturday = 7.
    int weekday(const QDateTime &instant) const;
    int weekday(QDate day) const;

    // The UTC instant of the day's first existing moment (later than midnight when midnight falls
    // in a daylight-saving gap).
    QDateTime startOfDay(QDate day) const;
    QDateTime startOfDay(const QDateTime &instant) const;
    // Year, month and day normalised the way a calendar does (month 13 is January of the next
    // year, day 0 the last day of the previous month, …); nothing when the day is out of range.
    std::optional<QDateTime> startOfDay(int year, int month, int day) const;

    // The same local clock time n days later (or earlier).
    QDateTime addDays(const QDateTime &instant, int days) const;
    int daysBetween(QDate from, QDate to) const;
    // Whole local calendar days from the day of `from` to the day of `to`.
    int daysBetween(const QDateTime &from, const QDateTime &to) const;

    // The instant of a local minute of a day. Minutes below 0 or from 1440 on fall into earlier
    // or later days (floor division).
    QDateTime instant(QDate day, int minuteOfDay) const;

    friend bool operator==(const Calendar &a, const Calendar &b) { return a.m_zone == b.m_zone; }

private:
    // Local wall-clock time as milliseconds since 1970-01-01T00:00 on the local clock.
    qint64 localMSecs(const QDateTime &instant) const;
    QDateTime resolve(qint64 localMSecs) const;

    QTimeZone m_zone;
    ZoneOffsets m_offsets;
};
