#pragma once

// One block of a day: a fixed event, a routine, a chunk of an open task, a rest, a reminder.

#include "model/Enums.h"
#include "model/ItemAction.h"
#include "model/ItemDetails.h"
#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct PlanItem
{
    QString id; // unique within a plan
    QString title;
    Category category = Category::Focus;
    QDateTime start; // UTC
    double duration = 0; // seconds; the block ends at start + duration
    bool isFixed = false; // placed at its own start and never moved
    bool isMustDo = false;
    std::optional<QString> firstStep;
    ItemSource source = ItemSource::Manual;
    QStringList sourceKeys; // "<source>:<identifier>", in order
    ItemStatus status = ItemStatus::Open;
    int postponeCount = 0;
    std::optional<ItemAction> action;
    std::optional<QString> notes;
    std::optional<ItemDetails> details;

    static PlanItem fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const PlanItem &, const PlanItem &) = default;
    friend size_t qHash(const PlanItem &item, size_t seed = 0)
    {
        return RecordHash::combine(seed, item.id, item.title, item.category, item.start, item.duration, item.isFixed,
            item.isMustDo, item.firstStep, item.source, item.sourceKeys, item.status, item.postponeCount, item.action,
            item.notes, item.details);
    }
};
