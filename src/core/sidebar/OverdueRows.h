#pragma once

// The rows of the sidebar's list of work that needs a decision, and which decisions each row
// offers. Two kinds: overdue (today's plan items whose time passed undone, then the open tasks
// whose deadline was missed) and undated (open tasks that are not overdue).

#include "model/DayPlan.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "support/Calendar.h"
#include "views/UiTexts.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

struct OverdueRow
{
    QString id; // the plan item's or task's; every action takes it
    QString title;
    QString time; // the row's second line
    bool canLater = false; // later today (overdue kind) or today (undated kind)
    bool canTomorrow = false;
    bool canStartNow = false;
    bool canDrop = false;

    friend bool operator==(const OverdueRow &, const OverdueRow &) = default;
};

namespace OverdueRows {

// Rows drawn before the rest is summed up as "decision.more".
inline constexpr int shownRows = 4;
// The lengths offered once start now is chosen.
inline constexpr std::array<int, 5> startMinutes { 15, 20, 30, 45, 60 };

// `items` in their order, then `missed` in theirs; nothing merged, dropped or sorted.
QList<OverdueRow> overdue(const QList<PlanItem> &items, const QList<OpenTask> &missed, const QStringList &mustDoIDs,
    const QDateTime &now, const UiTexts &texts, const Calendar &calendar);

// One row per task, in order; `plan` tells where a task is placed and whether it was set aside.
QList<OverdueRow> undated(const QList<OpenTask> &tasks, const DayPlan &plan, const QStringList &mustDoIDs,
    const QDateTime &now, const UiTexts &texts, const Calendar &calendar);

} // namespace OverdueRows
