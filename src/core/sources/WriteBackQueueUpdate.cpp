// Deciding what is written back to the sources, and what a pull must leave alone meanwhile.

#include "model/DayPlan.h"
#include "model/OpenTask.h"
#include "model/WriteBackQueue.h"

namespace {

constexpr qint64 graceSeconds = 60; // a tick the user takes back at once never reaches the source

QSet<QString> keysOfItems(const DayPlan &plan, ItemStatus status)
{
    QSet<QString> keys;
    for (const PlanItem &item : plan.items) {
        if (item.status == status) {
            for (const QString &key : item.sourceKeys)
                keys.insert(key);
        }
    }
    return keys;
}

} // namespace

WriteBackQueue::Actions WriteBackQueue::update(
    const DayPlan &plan, const QList<OpenTask> &openTasks, const QSet<QString> &completable, const QDateTime &now)
{
    const QSet<QString> doneKeys = keysOfItems(plan, ItemStatus::Done);
    QSet<QString> openKeys = keysOfItems(plan, ItemStatus::Open);
    for (const OpenTask &task : openTasks) {
        for (const QString &key : task.sourceKeys)
            openKeys.insert(key);
    }

    for (const QString &key : doneKeys) {
        if (!completable.contains(key) || openKeys.contains(key))
            continue;
        if (!pending.contains(key) && !written.contains(key) && !reopening.contains(key))
            pending.insert(key, now.addSecs(graceSeconds));
    }

    Actions actions;
    // QMap iterates in ascending key order, which is the order the actions promise.
    for (auto it = pending.begin(); it != pending.end();) {
        if (openKeys.contains(it.key()) || !completable.contains(it.key())) {
            it = pending.erase(it);
        } else if (it.value() <= now) {
            written.insert(it.key(), plan.day);
            actions.complete.append(it.key());
            it = pending.erase(it);
        } else {
            ++it;
        }
    }

    for (auto it = written.begin(); it != written.end();) {
        if (it.value() != plan.day) {
            // Written on an earlier day: a reopening on a later day is not sent to the source.
            it = written.erase(it);
        } else if (openKeys.contains(it.key())) {
            reopening.insert(it.key());
            actions.reopen.append(it.key());
            it = written.erase(it);
        } else {
            ++it;
        }
    }
    return actions;
}

QSet<QString> WriteBackQueue::held(const DayPlan &plan) const
{
    QSet<QString> keys = keysOfItems(plan, ItemStatus::Done) - keysOfItems(plan, ItemStatus::Open);
    keys.unite(reopening);
    for (auto it = pending.begin(); it != pending.end(); ++it)
        keys.insert(it.key());
    return keys;
}
