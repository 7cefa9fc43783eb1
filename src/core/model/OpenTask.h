#pragma once

// A piece of work waiting to be planned, whole or in chunks.

#include "model/Enums.h"
#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <optional>

struct OpenTask
{
    QString id; // planned blocks derive their identifiers from it
    QString title;
    Category category = Category::Focus;
    double estimate = 0; // seconds still needed
    std::optional<QDateTime> deadline;
    ItemSource source = ItemSource::Manual;
    QStringList sourceKeys;
    int postponeCount = 0;
    bool splittable = false;
    double minChunk = 1800; // seconds: the shortest chunk a split may leave
    std::optional<QString> firstStep;
    std::optional<QString> notBeforeDay; // day key: not planned on any earlier day

    static OpenTask fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const OpenTask &, const OpenTask &) = default;
    friend size_t qHash(const OpenTask &task, size_t seed = 0)
    {
        return RecordHash::combine(seed, task.id, task.title, task.category, task.estimate, task.deadline, task.source,
            task.sourceKeys, task.postponeCount, task.splittable, task.minChunk, task.firstStep, task.notBeforeDay);
    }
};
