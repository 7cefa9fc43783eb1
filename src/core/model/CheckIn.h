#pragma once

// The answers of the morning check-in. It counts for a day only when `day` is that day's key.

#include "model/Enums.h"
#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct CheckIn
{
    QString day; // day key
    int wokeAt = 0; // minutes since midnight
    int sleepAt = 0; // minutes since midnight
    Energy energy = Energy::Normal;
    QStringList mustDoIDs; // plan-item identifiers in the user's order
    std::optional<QDateTime> doneAt;

    static CheckIn fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const CheckIn &, const CheckIn &) = default;
    friend size_t qHash(const CheckIn &checkIn, size_t seed = 0)
    {
        return RecordHash::combine(
            seed, checkIn.day, checkIn.wokeAt, checkIn.sleepAt, checkIn.energy, checkIn.mustDoIDs, checkIn.doneAt);
    }
};
