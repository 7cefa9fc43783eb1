#pragma once

// The file names the data pane proposes when it saves a backup or the day's calendar.

#include "support/Calendar.h"

#include <QDateTime>
#include <QString>

namespace DataExportNames {

// "Mirelo-Sicherung-<day key of now>.kolvexa": the state's now, test clock included.
QString backup(const QDateTime &now, const Calendar &calendar);
// "Mirelo-<plan day>.ics": the day of the plan itself.
QString calendar(const QString &planDay);

} // namespace DataExportNames
