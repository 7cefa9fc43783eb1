#pragma once

// Day keys: "yyyy-MM-dd" texts naming a local calendar day. Every per-day map and record is keyed
// by one, and because they are zero-padded their text order is the order of the days.
// Every function takes the calendar explicitly, so the caller decides the time zone.

#include "support/Calendar.h"

#include <QDateTime>
#include <QString>
#include <QStringView>

#include <optional>

namespace DayKey {

// The key of the local day that contains the instant.
QString string(const QDateTime &instant, const Calendar &calendar);
// The key of a day; zeros for an invalid date.
QString string(QDate day);
// The start of the day a key names, or nothing when the text is no day key. Tolerant on purpose:
// "-" separated numbers, empty and non-numeric pieces skipped, single digits accepted, and out of
// range months and days normalised by the calendar.
std::optional<QDateTime> date(QStringView key, const Calendar &calendar);
// The key n days later (earlier for negative n), always in canonical form.
std::optional<QString> adding(int days, QStringView key, const Calendar &calendar);
// Whole calendar days from one key to the other; negative when `to` is earlier.
std::optional<int> days(QStringView from, QStringView to, const Calendar &calendar);

} // namespace DayKey
