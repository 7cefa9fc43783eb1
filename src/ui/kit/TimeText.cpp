/*
 * Gives QML clock texts and minute arithmetic by passing calls to `MinuteOfDay`, after turning QML
 * values and instants into plain minutes; it keeps no state.
 */
#include "kit/TimeText.h"

#include "support/MinuteOfDay.h"

#include <QTimeZone>

namespace {

// undefined, null and values that do not convert to a number all mean no day start.
std::optional<int> optionalMinute(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    bool ok = false;
    const int minute = value.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return minute;
}

} // namespace

TimeText::TimeText(QObject *parent)
    : QObject(parent)
{ }

TimeText *TimeText::create(QQmlEngine *engine, QJSEngine *)
{
    return new TimeText(engine);
}

QString TimeText::clock(int minutes)
{
    return MinuteOfDay::clockText(minutes);
}

int TimeText::clockMinute(int minutes)
{
    return MinuteOfDay::clockMinute(minutes);
}

QString TimeText::hhmm(const QDateTime &instant)
{
    if (!instant.isValid())
        return {};
    // Converted to local time first: 05:30 UTC in a zone two hours ahead gives 7 * 60 + 30 = 450.
    const QTime time = instant.toTimeZone(QTimeZone::systemTimeZone()).time();
    return MinuteOfDay::clockText(time.hour() * 60 + time.minute());
}

int TimeText::storedMinute(int pickedClockMinute, const QVariant &dayStart)
{
    return MinuteOfDay::stored(pickedClockMinute, optionalMinute(dayStart));
}

int TimeText::stepFrom(const QVariant &dayStart)
{
    return MinuteOfDay::stepRange(optionalMinute(dayStart)).first;
}

int TimeText::stepTo(const QVariant &dayStart)
{
    return MinuteOfDay::stepRange(optionalMinute(dayStart)).second;
}

#include "moc_TimeText.cpp"
