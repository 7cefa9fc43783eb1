#pragma once

// What became of a quick-added task in today's plan: placed in one or more blocks, moved to
// tomorrow, or only stored.

#include "model/DayPlan.h"

#include <QDateTime>
#include <QList>
#include <QString>

struct QuickAddPlacement
{
    enum class Kind { Planned, Tomorrow, Saved };

    struct Slot
    {
        QDateTime start;
        QDateTime end;
        friend bool operator==(const Slot &, const Slot &) = default;
    };

    Kind kind = Kind::Saved;
    // The task's blocks of today, earliest first; only for `Planned`.
    QList<Slot> slots;

    // Today's blocks of the task (its chunks too; skipped ones do not count), else whether the
    // plan moved it to tomorrow, else only saved.
    static QuickAddPlacement resolve(const QString &taskID, const DayPlan &plan);

    friend bool operator==(const QuickAddPlacement &, const QuickAddPlacement &) = default;
};
