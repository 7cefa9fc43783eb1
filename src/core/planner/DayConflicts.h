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
// items, or items that are over at `now`. On a crowded day the pairs grow with the square of the
// items: the functions below answer without listing them.
QSet<Conflict> detect(const QList<PlanItem> &items, const QDateTime &now);

// Only the conflicts that involve at least one item that is not fixed: as many as the movable
// items times the items at most.
QSet<Conflict> detectWithMovable(const QList<PlanItem> &items, const QDateTime &now);
// The same over items held elsewhere, for a caller that gathers them from two plans.
QSet<Conflict> detectWithMovable(const QList<const PlanItem *> &items, const QDateTime &now);

// Every identifier named by the conflicts.
QSet<QString> itemIDs(const QSet<Conflict> &conflicts);

// The identifiers that `itemIDs(detect(items, now))` gives, and the number of conflicts that
// `detect` finds (items of distinct identifiers), both after one sort.
QSet<QString> conflictingIDs(const QList<PlanItem> &items, const QDateTime &now);
qsizetype count(const QList<PlanItem> &items, const QDateTime &now);

} // namespace DayConflicts
