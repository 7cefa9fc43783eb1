#pragma once

// A recurring block of the user's day, placed by the planner inside its time window.

#include "model/Enums.h"
#include "model/ItemAction.h"
#include "model/RecordHash.h"

#include <QJsonValue>
#include <QSet>
#include <QString>

#include <optional>

struct Routine
{
    QString id;
    QString title;
    Category category = Category::Focus;
    double duration = 0; // seconds
    // Weekday numbers with Sunday = 1 … Saturday = 7; empty means every day. Numbers outside
    // 1…7 are kept as read: they simply match no day.
    QSet<int> weekdays;
    std::optional<int> everyNthDay; // absent or below 2: every allowed day
    // Minutes read against `anchor`: since midnight (clock), after waking (afterWake), or back
    // from the sleep minute (beforeSleep, where windowStart >= windowEnd).
    int windowStart = 0;
    int windowEnd = 0;
    std::optional<QString> firstStep;
    std::optional<ItemAction> action;
    bool enabled = true;
    RoutineAnchor anchor = RoutineAnchor::Clock;

    static Routine fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const Routine &, const Routine &) = default;
    friend size_t qHash(const Routine &routine, size_t seed = 0)
    {
        return RecordHash::combine(seed, routine.id, routine.title, routine.category, routine.duration,
            routine.weekdays, routine.everyNthDay, routine.windowStart, routine.windowEnd, routine.firstStep,
            routine.action, routine.enabled, routine.anchor);
    }
};
