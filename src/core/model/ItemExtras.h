#pragma once

// The note and attachments of one item, kept in the state document by item key.

#include "model/Attachment.h"
#include "model/RecordHash.h"

#include <QList>

#include <optional>

struct ItemExtras
{
    QList<Attachment> attachments;
    std::optional<QString> note;
    // The last change; drives the 30-day pruning of extras whose item is gone.
    QDateTime updatedAt = distantPast();

    // No attachments and no note worth keeping.
    bool isEmpty() const { return attachments.isEmpty() && (!note || note->isEmpty()); }

    static ItemExtras fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const ItemExtras &, const ItemExtras &) = default;
    friend size_t qHash(const ItemExtras &e, size_t seed = 0)
    {
        return RecordHash::combine(seed, e.attachments, e.note, e.updatedAt);
    }
};
