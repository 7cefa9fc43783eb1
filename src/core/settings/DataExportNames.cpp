/*
 * Both names are a fixed prefix, a day and an extension; only backup() derives its day from an
 * instant.
 */
#include "settings/DataExportNames.h"

#include "model/DayKey.h"

using namespace Qt::StringLiterals;

namespace DataExportNames {

QString backup(const QDateTime &now, const Calendar &calendar)
{
    return u"Mirelo-Sicherung-"_s + DayKey::string(now, calendar) + u".kolvexa"_s;
}

QString calendar(const QString &planDay)
{
    return u"Mirelo-"_s + planDay + u".ics"_s;
}

} // namespace DataExportNames
