#pragma once

// The plan of one day as the planner last built it.

#include "model/OpenTask.h"
#include "model/PlanChange.h"
#include "model/PlanItem.h"
#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct DayPlan
{
    QString day; // day key; empty for the plan of a new state document
    QList<PlanItem> items; // the timeline, by start
    QList<OpenTask> deferred; // waiting for tomorrow
    QList<PlanChange> changes; // the change list
    std::optional<QDateTime> checkedAt; // the planning pass's current time
    QStringList sickSkipped; // titles left out for a sick day, each once

    static DayPlan fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const DayPlan &, const DayPlan &) = default;
    friend size_t qHash(const DayPlan &plan, size_t seed = 0)
    {
        return RecordHash::combine(
            seed, plan.day, plan.items, plan.deferred, plan.changes, plan.checkedAt, plan.sickSkipped);
    }
};
