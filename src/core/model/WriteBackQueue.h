#pragma once

// The completions and reopenings still to be written back to the sources they came from.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

struct DayPlan;
struct OpenTask;

struct WriteBackQueue
{
    // Source key → when its completion is due to be written.
    QMap<QString, QDateTime> pending;
    // Source key → day key of the plan on which its completion was written.
    QMap<QString, QString> written;
    // Source keys whose reopening is still to be written.
    QSet<QString> reopening;

    // What is to be written to the sources now, each list in ascending key order.
    struct Actions
    {
        QStringList complete;
        QStringList reopen;
        friend bool operator==(const Actions &, const Actions &) = default;
    };

    // Brings the queue up to date with the plan: a completion waits 60 seconds before it is due,
    // a due one moves to `written`, a written one reopened on the same plan day moves to
    // `reopening`. `completable` holds the keys that may be written back at all.
    Actions update(
        const DayPlan &plan, const QList<OpenTask> &openTasks, const QSet<QString> &completable, const QDateTime &now);
    // The keys whose local state a pull must not overwrite.
    QSet<QString> held(const DayPlan &plan) const;

    static WriteBackQueue fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const WriteBackQueue &, const WriteBackQueue &) = default;
    friend size_t qHash(const WriteBackQueue &q, size_t seed = 0)
    {
        return RecordHash::combine(seed, q.pending, q.written, q.reopening);
    }
};
