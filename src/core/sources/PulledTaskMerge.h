#pragma once

// Folding the tasks pulled from the sources into the open tasks of the state document, without
// undoing what the user did locally.

#include "model/Enums.h"

#include <QList>
#include <QSet>

class Calendar;
struct OpenTask;
struct StoredState;

namespace PulledTaskMerge {

// `answered` names the sources that answered this pull; tasks of the others stay as they are.
void apply(
    StoredState &state, const QList<OpenTask> &pulled, const QSet<ItemSource> &answered, const Calendar &calendar);

} // namespace PulledTaskMerge
