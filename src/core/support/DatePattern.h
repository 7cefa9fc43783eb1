#pragma once

// How a locale writes a day with its month: "20. Okt." in German, "Oct 20" in American English,
// "10月20日" in Japanese. Qt 6.4 has no skeleton formats, and a fixed "d MMM" reads wrong in
// most languages (German puts a point after the day), so the pattern is cut out of the locale's
// own long date format: its day, its month and what stands between them, without the weekday.

#include <QLocale>
#include <QString>

namespace DatePattern {

// The day and the abbreviated month name (a numeric month where the locale writes one), and the
// year as well when asked, in the locale's order; "d MMM" ("d MMM yyyy") when the locale's long
// format names no day and month.
QString dayMonth(const QLocale &locale, bool withYear = false);

// The day and the month in digits as the locale's short date writes them, without the year:
// "19.12." in German, "12/19" in American English; the day without a leading zero, the month
// with two digits. "d.MM." when the short format names no day and month.
QString numericDayMonth(const QLocale &locale);

} // namespace DatePattern
