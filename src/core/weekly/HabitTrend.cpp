#include "weekly/HabitTrend.h"

#include "weekly/WeekStats.h"

#include <QHash>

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
    // Which of the routines were done on a day, each counted once per day as `compute` does.
    const auto doneOn = [&](const DayRecord &record) {
        QList<qsizetype> done;
        for (const QString &id : record.doneRoutineIDs)
            if (const auto it = index.constFind(id); it != index.constEnd() && !done.contains(*it))
                done.append(*it);
        return done;
    };
    for (const DayRecord &record : history) {
        for (const qsizetype i : doneOn(record)) {
            HabitTrend &trend = trends[i];
            ++trend.total;
            if (!trend.since || record.day < *trend.since)
                trend.since = record.day;
        }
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
                for (const qsizetype i : doneOn(*it))
                    ++counts[i];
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
