#pragma once

// Small helpers of the weekly review for QML: the weekday name of a day key in the language of
// the interface.

#include <QObject>
#include <QtQmlIntegration>

class ReviewHelpers : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Review)
    QML_SINGLETON

public:
    explicit ReviewHelpers(QObject *parent = nullptr);

    // The weekday of the day key in the user's time zone, abbreviated or in full; the key
    // unchanged when it names no day.
    Q_INVOKABLE QString dayName(const QString &dayKey, bool shortName) const;
};
