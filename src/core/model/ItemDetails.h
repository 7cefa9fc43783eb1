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

    // Details as the sources attach them to what they pull: texts trimmed of white space and line
    // breaks and cut to a sane length (300 characters for names and places, 2000 for notes and
    // links), empty texts dropped, a deadline the state cannot hold dropped; nothing at all when
    // no field is left.
    static std::optional<ItemDetails> make(const std::optional<QString> &calendarName,
        const std::optional<QString> &location, const std::optional<QString> &notes, const std::optional<QString> &url,
        const std::optional<QDateTime> &deadline);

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
