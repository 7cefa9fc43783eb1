// Folding the tasks pulled from the sources into the open tasks without undoing what the user
// did locally.

#include "sources/PulledTaskMerge.h"

#include "model/DayKey.h"
#include "model/StoredState.h"
#include "sources/SourceMerge.h"

#include <QHash>

namespace PulledTaskMerge {

void apply(
    StoredState &state, const QList<OpenTask> &pulled, const QSet<ItemSource> &answered, const Calendar &calendar)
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
        const auto dismissal = state.dismissals.constFind(it.key());
        const OpenTask &task = pulled.at(it.value());
        if (dismissal == state.dismissals.constEnd() || !dismissal->due || !task.deadline)
            continue;
        if (DayKey::string(*dismissal->due, calendar) < DayKey::string(*task.deadline, calendar))
            state.dismissals.erase(dismissal);
    }

    // Also keys of tasks that stay out below: their completion may still be written back.
    for (auto it = byKey.cbegin(); it != byKey.cend(); ++it)
        state.completableSourceKeys.insert(it.key());

    QSet<QString> held = state.writeBack.held(state.plan);
    for (auto it = state.dismissals.cbegin(); it != state.dismissals.cend(); ++it)
        held.insert(it.key());

    state.openTasks = SourceMerge::openTasks(state.openTasks, pulled, answered, held);
}

} // namespace PulledTaskMerge
