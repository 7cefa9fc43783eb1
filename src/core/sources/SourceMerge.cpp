/*
 * Merges a fresh pull into the lists already held and returns new lists, leaving its inputs
 * untouched. Events are simply rebuilt from the kept and the pulled ones. Tasks are matched by
 * source key: pulled tasks are filtered and indexed first, then the existing ones claim their
 * matches, and whatever is left unclaimed is appended at the end.
 */
#include "sources/SourceMerge.h"

#include "support/Json.h"

#include <QHash>

#include <algorithm>

namespace SourceMerge {

QList<PlanItem> fixedEvents(
    const QList<PlanItem> &existing, const QList<PlanItem> &pulled, const QSet<ItemSource> &answered)
{
    QList<PlanItem> merged;
    merged.reserve(existing.size() + pulled.size());
    QSet<QString> ids;
    ids.reserve(existing.size() + pulled.size());
    const auto take = [&](const PlanItem &item) {
        if (ids.contains(item.id))
            return;
        ids.insert(item.id);
        merged.append(item);
    };
    // Kept items go in before pulled ones, so on an equal id the kept item wins.
    for (const PlanItem &item : existing) {
        if (!answered.contains(item.source))
            take(item);
    }
    for (const PlanItem &item : pulled) {
        if (Json::isStorableInstant(item.start))
            take(item);
    }
    // The events mostly come sorted already; sorting moves every one of them.
    const auto byStart = [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; };
    if (!std::is_sorted(merged.cbegin(), merged.cend(), byStart))
        std::stable_sort(merged.begin(), merged.end(), byStart);
    return merged;
}

namespace {

bool carriesAny(const OpenTask &task, const QSet<QString> &keys)
{
    return std::any_of(
        task.sourceKeys.begin(), task.sourceKeys.end(), [&](const QString &key) { return keys.contains(key); });
}

} // namespace

QList<OpenTask> openTasks(const QList<OpenTask> &existing, const QList<OpenTask> &pulled,
    const QSet<ItemSource> &answered, const QSet<QString> &held)
{
    QList<OpenTask> fresh;
    for (const OpenTask &task : pulled) {
        if (carriesAny(task, held))
            continue;
        fresh.append(task);
        fresh.last().deadline = Json::storableInstant(task.deadline);
    }
    // Each key leads to the first fresh task that carries it.
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        for (const QString &key : fresh.at(i).sourceKeys) {
            if (!index.contains(key))
                index.insert(key, i);
        }
    }

    QList<OpenTask> result;
    QSet<QString> claimed;
    for (const OpenTask &task : existing) {
        // Such a task claims nothing; its keys still bar a pulled double in the last loop.
        if (!answered.contains(task.source) || carriesAny(task, held)) {
            result.append(task);
            continue;
        }
        // The task's own key order decides: its first key found in the index picks the match.
        std::optional<qsizetype> match;
        for (const QString &key : task.sourceKeys) {
            if (const auto it = index.constFind(key); it != index.constEnd()) {
                match = *it;
                break;
            }
        }
        if (!match)
            continue; // gone at its source: done or deleted there
        const OpenTask &pulledTask = fresh.at(*match);
        // With local tasks A (k1) and B (k2) and one pulled task carrying both keys, A claims it
        // and B is dropped.
        if (claimed.contains(pulledTask.id))
            continue; // an earlier local task already stands for it
        claimed.insert(pulledTask.id);
        // The copy keeps its own id and source keys, so later pulls match on the local keys.
        OpenTask kept = task;
        kept.title = pulledTask.title;
        kept.deadline = pulledTask.deadline;
        result.append(kept);
    }

    QSet<QString> keysInResult;
    for (const OpenTask &task : result) {
        for (const QString &key : task.sourceKeys)
            keysInResult.insert(key);
    }
    for (const OpenTask &task : fresh) {
        // Keys are checked besides ids, and the set grows with each append, so two pulled tasks
        // sharing a key yield one entry.
        if (claimed.contains(task.id) || carriesAny(task, keysInResult))
            continue;
        claimed.insert(task.id);
        result.append(task);
        for (const QString &key : task.sourceKeys)
            keysInResult.insert(key);
    }
    return result;
}

} // namespace SourceMerge
