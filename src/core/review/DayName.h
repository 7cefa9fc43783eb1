#pragma once

// The weekday name of a day key, for the headings of the weekly review.

#include <QLocale>
#include <QString>
#include <QStringView>

class Calendar;

namespace Review {

// The weekday of the day key in the locale's language, abbreviated or in full; the key itself,
// unchanged, when it names no day.
QString dayName(QStringView dayKey, bool shortName, const Calendar &calendar, const QLocale &locale);

} // namespace Review
