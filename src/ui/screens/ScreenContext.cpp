#include "screens/ScreenContext.h"

#include "Clock.h"
#include "kit/Texts.h"
#include "screens/EngineTime.h"
#include "state/AppState.h"
#include "support/MinuteOfDay.h"

#include <QTimeZone>

QString ScreenContext::time(const QDateTime &instant) const
{
    const QTimeZone zone = state ? state->calendar().timeZone() : QTimeZone::systemTimeZone();
    return engineTime(instant, texts ? texts->locale() : QLocale(), zone);
}

QString ScreenContext::hhmm(const QDateTime &instant) const
{
    const QTimeZone zone = state ? state->calendar().timeZone() : QTimeZone::systemTimeZone();
    // Converted to the zone before hour and minute are read, since now() may be in UTC. A local
    // 9:05 is passed on as minute 545.
    const QTime clock = instant.toTimeZone(zone).time();
    return MinuteOfDay::clockText(clock.hour() * 60 + clock.minute());
}

QString ScreenContext::engines(const QString &key, const QVariantList &arguments) const
{
    return texts ? texts->LE(key, arguments) : key;
}

QDateTime ScreenContext::now() const
{
    return state ? state->clock().now() : QDateTime::currentDateTimeUtc();
}

QString ScreenContext::ui(const QString &key, const QVariantList &arguments) const
{
    return texts ? texts->L(key, arguments) : key;
}
