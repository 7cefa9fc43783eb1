#pragma once

// Week by week, on how many days a routine was done.

#include "model/DayRecord.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

struct HabitTrend
{
    struct Week
    {
        QString key; // the week's Monday
        int count = 0;
        bool current = false;
        bool beforeStart = false; // the week ended before the routine was first done, or it never was
        friend bool operator==(const Week &, const Week &) = default;
    };

    QList<Week> weeks; // oldest first
    std::optional<QString> since; // the first day the routine was done
    int total = 0; // days done over the whole history

    friend bool operator==(const HabitTrend &, const HabitTrend &) = default;

    static HabitTrend compute(const QString &routineID, const QMap<QString, DayRecord> &history, const QDateTime &now,
        int weeks, const Calendar &calendar);
    // The trends of several routines, the same as `compute` of each, with one pass over the
    // history and the weeks' days formed once for all of them.
    static QList<HabitTrend> computeAll(const QStringList &routineIDs, const QMap<QString, DayRecord> &history,
        const QDateTime &now, int weeks, const Calendar &calendar);
};
