#pragma once

// Which break has just ended, so the hand-off flow can offer to resume the agents' work after
// it, and the flow's memory of windows already shown.

#include "model/Enums.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct PlanItem;

namespace HandoffTrigger {

inline constexpr qint64 memorySeconds = 172800; // two days

// The break of an away category (skipped ones left out) that ended last, at most `window`
// seconds before `now`; the first in input order among those ending together. None while any
// such break is running. A break of no length has ended at its start and never runs.
std::optional<PlanItem> finishedBreak(
    const QList<PlanItem> &items, const QDateTime &now, const QSet<Category> &awayCategories, qint64 window);
// The entries less than two days old (or dated after `now`).
QHash<QString, QDateTime> pruned(const QHash<QString, QDateTime> &shown, const QDateTime &now);

} // namespace HandoffTrigger
