#pragma once

// What an item's entry at its source (a calendar event, a reminder, a task of the task service)
// tells about it. Every field is optional; details with no field at all are not kept.

#include "model/RecordHash.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

struct ItemDetails
{
    std::optional<QString> calendarName;
    std::optional<QString> location;
    std::optional<QString> notes;
    std::optional<QString> url;
    std::optional<QDateTime> deadline;

    static ItemDetails fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    // These details with every absent field taken from `other`.
    ItemDetails filled(const std::optional<ItemDetails> &other) const;

    friend bool operator==(const ItemDetails &, const ItemDetails &) = default;
    friend size_t qHash(const ItemDetails &details, size_t seed = 0)
    {
        return RecordHash::combine(
            seed, details.calendarName, details.location, details.notes, details.url, details.deadline);
    }
};
