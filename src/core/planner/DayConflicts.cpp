/*
 * Finds overlapping plan items by sorting them by start and scanning the spans. The queries over
 * items first have candidates() filter and sort the input, then walk the result in their own way:
 * detect and detectWithMovable collect pairs, while conflictingIDs and count get their answers
 * from the sorted spans without building any pair.
 */
#include "planner/DayConflicts.h"

#include "model/PlanItem.h"
#include "model/TextOrder.h"
#include "planner/Interval.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace DayConflicts {

namespace {

struct Candidate
{
    Interval span;
    // Points into the caller's item, so that item must stay alive and in place while the candidate
    // is used.
    const QString *id;
    bool fixed;
};

// The two overloads let candidates() loop over items held by value or by pointer. Pointers are
// dereferenced unchecked, so none may be null.
const PlanItem &itemAt(const PlanItem &item)
{
    return item;
}

const PlanItem &itemAt(const PlanItem *item)
{
    return *item;
}

// The items that can conflict, sorted by start.
template<typename Items> std::vector<Candidate> candidates(const Items &items, const QDateTime &now)
{
    const qint64 nowMs = Interval::ms(now);
    std::vector<Candidate> found;
    found.reserve(std::size_t(items.size()));
    for (const auto &entry : items) {
        const PlanItem &item = itemAt(entry);
        // The negated comparison also drops a duration that is not a number.
        if (item.status != ItemStatus::Open || !(item.duration > 0))
            continue;
        const qint64 start = Interval::ms(item.start);
        const qint64 end = start + msOfSeconds(item.duration);
        // An item that ends exactly at `now` counts as over.
        if (end > nowMs)
            found.push_back({ { start, end }, &item.id, item.isFixed });
    }
    std::stable_sort(
        found.begin(), found.end(), [](const Candidate &a, const Candidate &b) { return a.span.start < b.span.start; });
    return found;
}

// Puts the smaller identifier first, so a pair met from either side becomes the same set entry.
void insert(QSet<Conflict> &conflicts, const Candidate &a, const Candidate &b)
{
    if (TextOrder::less(*b.id, *a.id))
        conflicts.insert({ *b.id, *a.id });
    else
        conflicts.insert({ *a.id, *b.id });
}

} // namespace

QSet<Conflict> detect(const QList<PlanItem> &items, const QDateTime &now)
{
    const std::vector<Candidate> sorted = candidates(items, now);
    QSet<Conflict> conflicts;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Candidate &a = sorted[i];
        for (std::size_t j = i + 1; j < sorted.size(); ++j) {
            const Candidate &b = sorted[j];
            if (b.span.start >= a.span.end)
                break; // sorted by start: no later item overlaps a either
            insert(conflicts, a, b);
        }
    }
    return conflicts;
}

QSet<Conflict> detectWithMovable(const QList<PlanItem> &items, const QDateTime &now)
{
    QList<const PlanItem *> held;
    held.reserve(items.size());
    for (const PlanItem &item : items)
        held.append(&item);
    return detectWithMovable(held, now);
}

QSet<Conflict> detectWithMovable(const QList<const PlanItem *> &items, const QDateTime &now)
{
    const std::vector<Candidate> sorted = candidates(items, now);
    QSet<Conflict> conflicts;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Candidate &a = sorted[i];
        // A fixed item starts no scan of its own but can still be the partner below. Two movable
        // items meet twice, and the set keeps one entry.
        if (a.fixed)
            continue;
        // Every item that starts before a ends and ends after a starts, on both sides of it.
        for (std::size_t j = 0; j < sorted.size() && sorted[j].span.start < a.span.end; ++j) {
            // The loop condition covers one half of the overlap test, this the other. The scan
            // begins at 0 because a long item that started much earlier may still reach into a.
            if (j != i && sorted[j].span.end > a.span.start)
                insert(conflicts, a, sorted[j]);
        }
    }
    return conflicts;
}

QSet<QString> conflictingIDs(const QList<PlanItem> &items, const QDateTime &now)
{
    // Sorted by start, an item overlaps an earlier one exactly when it starts before the latest
    // end so far, and a later one exactly when the next item starts before it ends.
    const std::vector<Candidate> sorted = candidates(items, now);
    QSet<QString> ids;
    // The lowest value, so the first item cannot seem to overlap an earlier one.
    qint64 latestEnd = std::numeric_limits<qint64>::min();
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const Candidate &a = sorted[i];
        if (a.span.start < latestEnd || (i + 1 < sorted.size() && sorted[i + 1].span.start < a.span.end))
            ids.insert(*a.id);
        // The previous end alone would not do: with 9-12, 10-10:30 and 11-11:30, the third starts
        // after its neighbour ends but before 12, so it still conflicts.
        latestEnd = std::max(latestEnd, a.span.end);
    }
    return ids;
}

qsizetype count(const QList<PlanItem> &items, const QDateTime &now)
{
    // Each item overlaps exactly the later-starting items that start before it ends.
    const std::vector<Candidate> sorted = candidates(items, now);
    std::vector<qint64> starts;
    starts.reserve(sorted.size());
    for (const Candidate &candidate : sorted)
        starts.push_back(candidate.span.start);
    qsizetype pairs = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        // Finds the first later start that is not before this end. With 9-11, 10-12 and 11-13, the
        // first item adds 1, the second 1 and the third 0, giving 2 pairs.
        const auto later = std::lower_bound(starts.begin() + qsizetype(i) + 1, starts.end(), sorted[i].span.end);
        pairs += qsizetype(later - (starts.begin() + qsizetype(i) + 1));
    }
    return pairs;
}

QSet<QString> itemIDs(const QSet<Conflict> &conflicts)
{
    QSet<QString> ids;
    for (const Conflict &conflict : conflicts) {
        ids.insert(conflict.first);
        ids.insert(conflict.second);
    }
    return ids;
}

} // namespace DayConflicts
