#pragma once

// The completions and reopenings still to be written back to the sources they came from.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>

struct WriteBackQueue
{
    // Source key → when its completion is due to be written.
    QMap<QString, QDateTime> pending;
    // Source key → day key of the plan on which its completion was written.
    QMap<QString, QString> written;
    // Source keys whose reopening is still to be written.
    QSet<QString> reopening;

    static WriteBackQueue fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const WriteBackQueue &, const WriteBackQueue &) = default;
    friend size_t qHash(const WriteBackQueue &q, size_t seed = 0)
    {
        return RecordHash::combine(seed, q.pending, q.written, q.reopening);
    }
};
