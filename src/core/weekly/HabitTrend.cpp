#include "weekly/HabitTrend.h"

#include "weekly/WeekStats.h"

HabitTrend HabitTrend::compute(const QString &routineID, const QMap<QString, DayRecord> &history, const QDateTime &now,
    int weeks, const Calendar &calendar)
{
    HabitTrend trend;
    for (const DayRecord &record : history) {
        if (!record.doneRoutineIDs.contains(routineID))
            continue;
        ++trend.total;
        if (!trend.since || record.day < *trend.since)
            trend.since = record.day;
    }

    for (int offset = weeks - 1; offset >= 0; --offset) {
        const QDateTime inWeek = calendar.addDays(now, -7 * offset);
        if (!inWeek.isValid())
            continue;
        const QStringList keys = WeekStats::weekKeys(inWeek, calendar);
        if (keys.isEmpty())
            continue;
        Week week;
        week.key = keys.first();
        for (const QString &key : keys) {
            const auto it = history.constFind(key);
            if (it != history.constEnd() && it->doneRoutineIDs.contains(routineID))
                ++week.count;
        }
        week.current = offset == 0;
        week.beforeStart = !trend.since || keys.last() < *trend.since;
        trend.weeks.append(week);
    }
    return trend;
}
