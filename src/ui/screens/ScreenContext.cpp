#include "screens/ScreenContext.h"

#include "Clock.h"
#include "kit/Texts.h"
#include "screens/EngineTime.h"
#include "state/AppState.h"

#include <QTimeZone>

QString ScreenContext::time(const QDateTime &instant) const
{
    const QTimeZone zone = state ? state->calendar().timeZone() : QTimeZone::systemTimeZone();
    return engineTime(instant, texts ? texts->locale() : QLocale(), zone);
}

QString ScreenContext::engines(const QString &key, const QVariantList &arguments) const
{
    return texts ? texts->LE(key, arguments) : key;
}

QDateTime ScreenContext::now() const
{
    return state ? state->clock().now() : QDateTime::currentDateTimeUtc();
}
