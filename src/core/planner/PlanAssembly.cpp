// The last phase of a pass: the items in time order and the change list of the day, which each
// pass continues with what it changed against the previous plan.

#include "model/ItemID.h"
#include "model/TextOrder.h"
#include "planner/PlannerRun.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maxChanges = 100;

bool byStartAndID(const PlanItem &a, const PlanItem &b)
{
    if (a.start != b.start)
        return a.start < b.start;
    return TextOrder::less(a.id, b.id);
}

// The items in the order of byStartAndID, each moved once: on a day of thousands of events,
// sorting the items themselves moves each of them a dozen times and compares the starts as
// date-times. Starts that are all valid compare as their instants.
QList<PlanItem> sortedByStartAndID(QList<PlanItem> items)
{
    if (!std::all_of(items.cbegin(), items.cend(), [](const PlanItem &item) { return item.start.isValid(); })) {
        std::stable_sort(items.begin(), items.end(), byStartAndID);
        return items;
    }
    const QList<PlanItem> &view = items;
    std::vector<std::pair<qint64, qsizetype>> order;
    order.reserve(std::size_t(view.size()));
    for (qsizetype i = 0; i < view.size(); ++i)
        order.emplace_back(view[i].start.toMSecsSinceEpoch(), i);
    std::stable_sort(order.begin(), order.end(), [&](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first < b.first;
        return TextOrder::less(view[a.second].id, view[b.second].id);
    });
    QList<PlanItem> sorted;
    sorted.reserve(items.size());
    for (const auto &entry : order)
        sorted.append(std::move(items[entry.second]));
    return sorted;
}

} // namespace

QString PlannerRun::moveCause(const PlanItem &before, const QList<PlanItem> &items) const
{
    const qint64 from = before.start.toMSecsSinceEpoch();
    const qint64 to = from + std::max<qint64>(qRound64(before.duration * 1000), 60'000);
    bool fixed = false;
    bool taken = false;
    for (const PlanItem &other : items) {
        if (other.id == before.id || other.status == ItemStatus::Skipped)
            continue;
        const qint64 start = other.start.toMSecsSinceEpoch();
        if (start < to && from < start + qRound64(other.duration * 1000)) {
            fixed = fixed || other.isFixed;
            taken = true;
        }
    }
    if (fixed)
        return u"fixed"_s;
    if (before.source == ItemSource::Routine && before.category != Category::Pause)
        return u"routine"_s;
    if (before.start < m_input.now)
        return u"passed"_s;
    return taken ? u"busy"_s : u"day"_s;
}

DayPlan PlannerRun::assemble()
{
    QList<PlanChange> fresh = m_logged;
    for (const QString &title : std::as_const(m_skipped))
        fresh.append(change(PlanChange::Kind::Removed, title, u"sick"_s));

    // The last step of the pass: the items are handed over rather than copied.
    QList<PlanItem> items = sortedByStartAndID(std::move(m_items));

    if (m_prev) {
        QSet<QString> newIDs;
        for (const PlanItem &item : std::as_const(items)) {
            newIDs.insert(item.id);
            const PlanItem *before = previousItem(item.id);
            if (!before) {
                if (!item.isFixed)
                    fresh.append(change(PlanChange::Kind::Added, item.title, clock(item.start)));
            } else if (before->status == ItemStatus::Open && item.status == ItemStatus::Open
                && before->start != item.start) {
                fresh.append(change(PlanChange::Kind::Moved, item.title,
                    clock(before->start) + u'>' + clock(item.start) + u'>' + moveCause(*before, items)));
            }
        }
        std::vector<const PlanItem *> earlier;
        earlier.reserve(std::size_t(m_prev->items.size()));
        for (const PlanItem &item : m_prev->items)
            earlier.push_back(&item);
        std::stable_sort(
            earlier.begin(), earlier.end(), [](const PlanItem *a, const PlanItem *b) { return byStartAndID(*a, *b); });
        for (const PlanItem *item : earlier) {
            const PlanItem &before = *item;
            // What the sick day left out is reported once, by title, above.
            if (before.status != ItemStatus::Open || newIDs.contains(before.id) || m_skippedIDs.contains(before.id)
                || m_skippedIDs.contains(ItemID::taskID(before.id)))
                continue;
            fresh.append(change(PlanChange::Kind::Removed, before.title, clock(before.start)));
        }
    }

    QList<PlanChange> changes = m_prev ? m_prev->changes : QList<PlanChange>();
    QSet<QUuid> seen;
    for (const PlanChange &entry : std::as_const(changes))
        seen.insert(entry.id);
    for (const PlanChange &entry : std::as_const(fresh)) {
        if (!seen.contains(entry.id)) {
            seen.insert(entry.id);
            changes.append(entry);
        }
    }
    if (changes.size() > maxChanges)
        changes.remove(0, changes.size() - maxChanges);

    DayPlan plan;
    plan.day = m_dayKey;
    plan.items = items;
    plan.deferred = m_deferred;
    plan.changes = changes;
    plan.checkedAt = m_input.now;
    plan.sickSkipped = m_skipped;
    return plan;
}
