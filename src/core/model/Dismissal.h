#pragma once

// A source key the user struck off, so that the next pull does not bring its task back.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>

#include <optional>

struct Dismissal
{
    // The struck task's deadline at the time; a later deadline from the source lifts the dismissal.
    std::optional<QDateTime> due;
    QDateTime at;

    // Neither field has a fallback: a dismissal with a bad value is no dismissal, in any mode.
    static Dismissal fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const Dismissal &, const Dismissal &) = default;
    friend size_t qHash(const Dismissal &d, size_t seed = 0) { return RecordHash::combine(seed, d.due, d.at); }
};
