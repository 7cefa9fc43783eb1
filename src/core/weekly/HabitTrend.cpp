#include "weekly/HabitTrend.h"

#include "weekly/WeekStats.h"

#include <QHash>

#include <vector>

HabitTrend HabitTrend::compute(const QString &routineID, const QMap<QString, DayRecord> &history, const QDateTime &now,
    int weeks, const Calendar &calendar)
{
    return computeAll({ routineID }, history, now, weeks, calendar).constFirst();
}

QList<HabitTrend> HabitTrend::computeAll(const QStringList &routineIDs, const QMap<QString, DayRecord> &history,
    const QDateTime &now, int weeks, const Calendar &calendar)
{
    QList<HabitTrend> trends(routineIDs.size());
    QHash<QString, qsizetype> index;
    for (qsizetype i = 0; i < routineIDs.size(); ++i)
        if (!index.contains(routineIDs.at(i)))
            index.insert(routineIDs.at(i), i);
    // Hands each routine done on a day to `take`, once per day as `compute` counts it: a routine
    // is taken when the day it was last taken on is not this one (days are numbered as met).
    std::vector<int> takenOn(std::size_t(routineIDs.size()), -1);
    int dayNumber = 0;
    const auto forEachDone = [&](const DayRecord &record, const auto &take) {
        for (const QString &id : record.doneRoutineIDs) {
            const auto it = index.constFind(id);
            if (it == index.constEnd() || takenOn[std::size_t(*it)] == dayNumber)
                continue;
            takenOn[std::size_t(*it)] = dayNumber;
            take(*it);
        }
        ++dayNumber;
    };
    // A routine's first day is the earliest of its days done. While the records' days come in
    // order, as the history keeps them, a later day never is, and only routines without one yet
    // take it; a record whose day is earlier than one met before is compared routine by routine.
    const QString *latest = nullptr;
    for (const DayRecord &record : history) {
        const bool inOrder = !latest || !(record.day < *latest);
        if (inOrder)
            latest = &record.day;
        forEachDone(record, [&](qsizetype i) {
            HabitTrend &trend = trends[i];
            ++trend.total;
            if (!trend.since || (!inOrder && record.day < *trend.since))
                trend.since = record.day;
        });
    }

    for (int offset = weeks - 1; offset >= 0; --offset) {
        const QDateTime inWeek = calendar.addDays(now, -7 * offset);
        if (!inWeek.isValid())
            continue;
        const QStringList keys = WeekStats::weekKeys(inWeek, calendar);
        if (keys.isEmpty())
            continue;
        QList<int> counts(routineIDs.size(), 0);
        for (const QString &key : keys)
            if (const auto it = history.constFind(key); it != history.constEnd())
                forEachDone(*it, [&](qsizetype i) { ++counts[i]; });
        for (qsizetype i = 0; i < routineIDs.size(); ++i) {
            HabitTrend &trend = trends[i];
            trend.weeks.append(
                Week { keys.first(), counts.at(i), offset == 0, !trend.since || keys.last() < *trend.since });
        }
    }
    // A routine named twice has the trend of its first naming.
    for (qsizetype i = 0; i < routineIDs.size(); ++i)
        if (const qsizetype first = index.value(routineIDs.at(i)); first != i)
            trends[i] = trends.at(first);
    return trends;
}
