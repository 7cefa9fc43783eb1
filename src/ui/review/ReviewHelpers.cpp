#include "ReviewHelpers.h"

#include "kit/Texts.h"
#include "review/DayName.h"
#include "support/Calendar.h"

#include <QTimeZone>

ReviewHelpers::ReviewHelpers(QObject *parent)
    : QObject(parent)
{ }

QString ReviewHelpers::dayName(const QString &dayKey, bool shortName) const
{
    return Review::dayName(dayKey, shortName, Calendar(QTimeZone::systemTimeZone()), Texts::instance()->locale());
}
