#pragma once

// Plan items that overlap in time and still matter: open, with a length, not yet over.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

struct PlanItem;

// One overlap between two items; `first` is the smaller identifier in text order.
struct Conflict
{
    QString first;
    QString second;

    friend bool operator==(const Conflict &, const Conflict &) = default;
    friend size_t qHash(const Conflict &conflict, size_t seed = 0)
    {
        return qHashMulti(seed, conflict.first, conflict.second);
    }
};

namespace DayConflicts {

// Items that only touch do not conflict, and neither do items of no length, finished or skipped
// items, or items that are over at `now`.
QSet<Conflict> detect(const QList<PlanItem> &items, const QDateTime &now);

// Every identifier named by the conflicts.
QSet<QString> itemIDs(const QSet<Conflict> &conflicts);

} // namespace DayConflicts
