#pragma once

// Small helpers of the weekly review for QML: the weekday name of a day key in the language of
// the interface.

#include <QObject>
#include <QPointer>
#include <QtQmlIntegration>

class QJSEngine;
class QQmlEngine;
class Texts;

class ReviewHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Review)
    QML_SINGLETON

public:
    explicit ReviewHelpers(Texts &texts, QObject *parent = nullptr);

    // One per engine, over the texts the composition root handed to that engine.
    static ReviewHelpers *create(QQmlEngine *engine, QJSEngine *);

    // The weekday of the day key in the user's time zone, abbreviated or in full; the key
    // unchanged when it names no day.
    Q_INVOKABLE QString dayName(const QString &dayKey, bool shortName) const;

private:
    QPointer<Texts> m_texts;
};
