/*
 * Gives QML the weekday name for a day key by joining the system time zone with the locale of the
 * engine's texts.
 */
#include "ReviewHelpers.h"

#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "review/DayName.h"
#include "support/Calendar.h"

#include <QQmlEngine>
#include <QTimeZone>

ReviewHelpers::ReviewHelpers(Texts &texts, QObject *parent)
    : QObject(parent)
    , m_texts(&texts)
{ }

ReviewHelpers *ReviewHelpers::create(QQmlEngine *engine, QJSEngine *)
{
    Texts *texts = EngineObjects::of(*engine).get<Texts>();
    Q_ASSERT_X(texts, "ReviewHelpers::create", "the composition root hands the texts over before QML loads");
    return new ReviewHelpers(*texts);
}

QString ReviewHelpers::dayName(const QString &dayKey, bool shortName) const
{
    // The texts are not owned here, and the pointer turns null when they are destroyed; a German
    // locale then stands in.
    const QLocale locale = m_texts ? m_texts->locale() : QLocale(QLocale::German, QLocale::Germany);
    return Review::dayName(dayKey, shortName, Calendar(QTimeZone::systemTimeZone()), locale);
}

#include "moc_ReviewHelpers.cpp"
