#pragma once

// The day as it passes: which blocks are overdue, and which tasks missed their deadline while the
// plan no longer carries them.

#include <QDateTime>
#include <QList>
#include <QString>

struct OpenTask;
struct PlanItem;

namespace DayProgress {

// Whether a plan item is one of the day's blocks, the ones the day counts and draws: it takes
// time and was not skipped (a routine moved to tomorrow is skipped, a moved task leaves the plan).
bool isDayBlock(const PlanItem &item);

// The items that are overdue at the moment, by start (equal starts keep their order).
QList<PlanItem> overdueItems(const QList<PlanItem> &items, const QDateTime &at);

// The tasks, in their order, whose deadline lies before the start of today, that no open movable
// block of the plan carries (an ended pause does not carry) and that may be planned today.
QList<OpenTask> missedDeadlines(const QList<OpenTask> &tasks, const QList<PlanItem> &items, const QDateTime &now,
    const QDateTime &dayStart, const QString &today);

} // namespace DayProgress
