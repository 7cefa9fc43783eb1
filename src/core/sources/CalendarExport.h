#pragma once

// The day's plan as an iCalendar document (one VEVENT per block), so that another calendar
// program can load the blocks. The only place that defines the iCalendar form we write.

#include "model/DayPlan.h"
#include "model/Enums.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>

#include <functional>

namespace CalendarExport {

// The whole document; every content line ends with CR LF, the last one too. Skipped blocks and
// blocks without length are left out; the rest follow by start, equal starts in plan order.
QString ics(const DayPlan &plan, const std::function<QString(Category)> &categoryName, const QTimeZone &timeZone,
    const QDateTime &now);

// Folds one content line at 75 octets of UTF-8, never inside a character's encoding.
QString fold(const QString &line);

// Escapes a property value (backslash, semicolon, comma, line breaks).
QString escape(const QString &value);

} // namespace CalendarExport
