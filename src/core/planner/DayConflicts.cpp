#include "planner/DayConflicts.h"

#include "model/PlanItem.h"
#include "model/TextOrder.h"
#include "planner/Interval.h"

#include <algorithm>
#include <vector>

namespace DayConflicts {

QSet<Conflict> detect(const QList<PlanItem> &items, const QDateTime &now)
{
    struct Candidate
    {
        Interval span;
        const QString *id;
    };
    const qint64 nowMs = Interval::ms(now);
    std::vector<Candidate> candidates;
    for (const PlanItem &item : items) {
        if (item.status != ItemStatus::Open || !(item.duration > 0))
            continue;
        const qint64 start = Interval::ms(item.start);
        const qint64 end = start + msOfSeconds(item.duration);
        if (end > nowMs)
            candidates.push_back({ { start, end }, &item.id });
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Candidate &a, const Candidate &b) { return a.span.start < b.span.start; });

    QSet<Conflict> conflicts;
    for (std::size_t i = 0; i < candidates.size(); ++i) {
        const Candidate &a = candidates[i];
        for (std::size_t j = i + 1; j < candidates.size(); ++j) {
            const Candidate &b = candidates[j];
            if (b.span.start >= a.span.end)
                break; // sorted by start: no later item overlaps a either
            if (TextOrder::less(*b.id, *a.id))
                conflicts.insert({ *b.id, *a.id });
            else
                conflicts.insert({ *a.id, *b.id });
        }
    }
    return conflicts;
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
