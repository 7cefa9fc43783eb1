// Folding the tasks pulled from the sources into the open tasks without undoing what the user
// did locally.

#include "model/DayKey.h"
#include "model/StoredState.h"
#include "sources/SourceMerge.h"

#include <QHash>

void StoredState::mergePulledTasks(
    const QList<OpenTask> &pulled, const QSet<ItemSource> &answered, const Calendar &calendar)
{
    // A key shared by several pulled tasks belongs to the first of them.
    QHash<QString, qsizetype> byKey;
    for (qsizetype i = 0; i < pulled.size(); ++i) {
        for (const QString &key : pulled.at(i).sourceKeys) {
            if (!byKey.contains(key))
                byKey.insert(key, i);
        }
    }

    // A task struck off with a deadline comes back once its source moves the deadline to a later day.
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it) {
        const auto dismissal = dismissals.constFind(it.key());
        const OpenTask &task = pulled.at(it.value());
        if (dismissal == dismissals.constEnd() || !dismissal->due || !task.deadline)
            continue;
        if (DayKey::string(*dismissal->due, calendar) < DayKey::string(*task.deadline, calendar))
            dismissals.erase(dismissal);
    }

    // Also keys of tasks that stay out below: their completion may still be written back.
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        completableSourceKeys.insert(it.key());

    QSet<QString> held = writeBack.held(plan);
    for (auto it = dismissals.cbegin(); it != dismissals.cend(); ++it)
        held.insert(it.key());

    openTasks = SourceMerge::openTasks(openTasks, pulled, answered, held);
}
