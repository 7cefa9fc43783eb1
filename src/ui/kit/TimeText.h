#pragma once

// Clock texts and the day arithmetic of time fields, for the views.

#include <QDateTime>
#include <QObject>
#include <QQmlEngine>
#include <QVariant>

class TimeText : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit TimeText(QObject *parent = nullptr);
    static TimeText *create(QQmlEngine *, QJSEngine *);

    // "07:30" of minutes since midnight; values past a day show the next day's clock.
    Q_INVOKABLE static QString clock(int minutes);
    // The clock minute a stored value shows (0 … 1439).
    Q_INVOKABLE static int clockMinute(int minutes);
    // "HH:mm" of an instant in the local time zone.
    Q_INVOKABLE static QString hhmm(const QDateTime &instant);
    // The value to store for a picked clock minute; `dayStart` is a number of minutes or
    // undefined. A time before the day start belongs to the next day.
    Q_INVOKABLE static int storedMinute(int pickedClockMinute, const QVariant &dayStart);
    Q_INVOKABLE static int stepFrom(const QVariant &dayStart);
    Q_INVOKABLE static int stepTo(const QVariant &dayStart);
};
