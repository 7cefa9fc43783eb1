/*
 * Decides which praises are due and which one to show. The earned list is built in a fixed order:
 * goals reached, step milestones, then this week's sport, reading and family time. Choosing the
 * next one takes the first entry whose key is not among those shown, so that order is also the
 * priority. A key names its occasion by goal, by goal and milestone, or by the week's first day,
 * so the same kind of praise can come again for a new milestone or week.
 */
#include "weekly/PraiseRules.h"

#include "model/DaySettings.h"
#include "weekly/WeekStats.h"

#include <array>

using namespace Qt::StringLiterals;

namespace PraiseRules {

namespace {

constexpr std::array<int, 6> milestones { 10, 25, 50, 100, 200, 500 };

// The flag tells a week without any record from a week whose records hold no family time; the sum
// is 0 for both.
int familyMinutesOf(const QStringList &keys, const QMap<QString, DayRecord> &history, bool *anyRecord)
{
    int minutes = 0;
    *anyRecord = false;
    for (const QString &key : keys) {
        const auto it = history.constFind(key);
        if (it == history.constEnd())
            continue;
        *anyRecord = true;
        minutes += int(it->minutesByCategory.value(u"family"_s, 0));
    }
    return minutes;
}

} // namespace

int readingMinutes(const QStringList &weekKeys, const QMap<QString, DayRecord> &history, const QList<Routine> &routines)
{
    QMap<QString, int> minutesByRoutine;
    for (const Routine &routine : routines) {
        // When two routines share an id, the first one's duration counts. Durations are in
        // seconds, and the division drops a part minute.
        if (!minutesByRoutine.contains(routine.id))
            minutesByRoutine.insert(routine.id, int(routine.duration / 60));
    }
    int total = 0;
    for (const QString &key : weekKeys) {
        const auto it = history.constFind(key);
        if (it == history.constEnd())
            continue;
        // Made anew for each day, so a routine listed twice in one record counts once, but counts
        // again on another day.
        QSet<QString> counted;
        for (const QString &id : it->doneRoutineIDs) {
            if (WeekStats::readingRoutineIDs().contains(id) && !counted.contains(id)) {
                counted.insert(id);
                // A routine that was done but is no longer in the list adds nothing.
                total += minutesByRoutine.value(id, 0);
            }
        }
    }
    return total;
}

QList<Earned> earned(const QDateTime &now, const QMap<QString, DayRecord> &history, const QList<Routine> &routines,
    const QList<Goal> &goals, const QMap<QString, int> &steps, const Calendar &calendar)
{
    QList<Earned> list;
    for (const Goal &goal : goals) {
        if (goal.percent >= 100)
            list.append({ Praise::goalReached(goal.title), u"goal-done:"_s + goal.id });
    }
    for (const Goal &goal : goals) {
        const auto it = steps.constFind(goal.id);
        if (it == steps.constEnd() || *it < milestones.front())
            continue;
        int milestone = milestones.front();
        // The milestones rise, so the last one that fits is the highest reached: 120 steps give
        // 100. The key holds that milestone while the text shows all 120, so further steps bring
        // no new key until 200.
        for (const int m : milestones) {
            if (*it >= m)
                milestone = m;
        }
        list.append(
            { Praise::goalSteps(goal.title, *it), u"goal-steps:"_s + goal.id + u':' + QString::number(milestone) });
    }

    const QStringList keys = WeekStats::weekKeys(now, calendar);
    const QString weekKey = keys.isEmpty() ? QString() : keys.first();
    // Only the sport days and family minutes are read from the result, and neither depends on open
    // tasks or settings, so both are passed empty.
    const WeekStats week = WeekStats::compute(now, history, routines, {}, DaySettings(), calendar);

    if (week.sportDays >= 4)
        list.append({ Praise::sportWeek(week.sportDays), u"sport:"_s + weekKey });
    if (const int minutes = readingMinutes(keys, history, routines); minutes >= 180)
        list.append({ Praise::readingWeek(minutes), u"reading:"_s + weekKey });

    // The usual family time: the average of the last four weeks that have any record.
    int weeksOnRecord = 0;
    int familySum = 0;
    // Starts one week back, so the current week does not raise the average it is measured against.
    for (int back = 1; back <= 4; ++back) {
        const QDateTime earlier = calendar.addDays(now, -7 * back);
        if (!earlier.isValid())
            continue;
        bool anyRecord = false;
        const int minutes = familyMinutesOf(WeekStats::weekKeys(earlier, calendar), history, &anyRecord);
        if (!anyRecord)
            continue;
        ++weeksOnRecord;
        familySum += minutes;
    }
    if (weeksOnRecord > 0) {
        // Whole-number division: weeks of 120, 200 and 180 minutes make 500 / 3 = 166, so this
        // week needs at least 226.
        const int usual = familySum / weeksOnRecord;
        if (week.familyMinutes >= usual + 60)
            list.append({ Praise::familyMore(week.familyMinutes - usual), u"family:"_s + weekKey });
    }
    return list;
}

std::optional<Earned> next(
    const QList<Earned> &earned, const QMap<QString, QDateTime> &shown, const QDateTime &now, const Calendar &calendar)
{
    const QDate today = calendar.date(now);
    // Compares calendar days, not elapsed hours: a praise shown shortly before midnight does not
    // hold back one shortly after.
    for (const QDateTime &at : shown) {
        if (calendar.date(at) == today)
            return std::nullopt;
    }
    for (const Earned &entry : earned) {
        if (!shown.contains(entry.key))
            return entry;
    }
    return std::nullopt;
}

} // namespace PraiseRules
