#pragma once

// Folding what the sources delivered into what the state already holds, without losing what the
// user did locally.

#include "model/Enums.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"

#include <QList>
#include <QSet>
#include <QString>

namespace SourceMerge {

// The events of every answered source are replaced by what it delivered; the others stay. One
// item per id (the first wins), sorted stably by start. A pulled event whose start the state
// cannot hold (Json::isStorableInstant) is left out.
QList<PlanItem> fixedEvents(
    const QList<PlanItem> &existing, const QList<PlanItem> &pulled, const QSet<ItemSource> &answered);

// Tasks still offered by their source take its title and deadline and keep every local field;
// tasks that vanished from an answered source go; new ones are appended. A task carrying a held
// key is left exactly as it is, and a pulled task carrying one is not taken in. A pulled deadline
// the state cannot hold counts as none.
QList<OpenTask> openTasks(const QList<OpenTask> &existing, const QList<OpenTask> &pulled,
    const QSet<ItemSource> &answered, const QSet<QString> &held);

} // namespace SourceMerge
