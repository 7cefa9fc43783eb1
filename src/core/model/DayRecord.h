#pragma once

// The history of one day: routines done, minutes per category, screen time, postponements,
// jokers, sickness and goal steps.

#include "model/RecordHash.h"

#include <QJsonValue>
#include <QMap>
#include <QString>
#include <QStringList>

struct DayRecord
{
    QString day; // day key
    QStringList doneRoutineIDs; // in the order they were marked
    QMap<QString, int> minutesByCategory; // keyed by category raw value
    int screenMinutes = 0; // active in blocked applications
    int postponed = 0;
    int jokersUsed = 0;
    bool sick = false;
    QMap<QString, int> goalSteps; // keyed by goal identifier

    static DayRecord fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const DayRecord &, const DayRecord &) = default;
    friend size_t qHash(const DayRecord &record, size_t seed = 0)
    {
        return RecordHash::combine(seed, record.day, record.doneRoutineIDs, record.minutesByCategory,
            record.screenMinutes, record.postponed, record.jokersUsed, record.sick, record.goalSteps);
    }
};
