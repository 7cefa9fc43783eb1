#include "weekly/GoalRoadmap.h"

#include "model/DayKey.h"

#include <algorithm>
#include <cmath>

namespace {

// The start of the calendar day after the one that holds the instant; one day of seconds later
// when the calendar cannot form that day.
QDateTime startOfNextDay(const QDateTime &instant, const Calendar &calendar)
{
    const QDate next = calendar.date(instant).addDays(1);
    const QDateTime start = next.isValid() ? calendar.startOfDay(next) : QDateTime();
    return start.isValid() ? start : instant.addSecs(86400);
}

double shareBetween(const QDateTime &from, const QDateTime &to, const QDateTime &at)
{
    const double whole = double(from.msecsTo(to));
    if (whole <= 0)
        return 0;
    return std::clamp(double(from.msecsTo(at)) / whole, 0.0, 1.0);
}

} // namespace

GoalRoadmap GoalRoadmap::compute(const Goal &goal, const QMap<QString, DayRecord> &history, int todaySteps,
    const QDateTime &now, const Calendar &calendar, DayStarts *dayStarts)
{
    const auto dayStart = [&](const QString &key) {
        if (!dayStarts)
            return DayKey::date(key, calendar);
        auto it = dayStarts->constFind(key);
        if (it == dayStarts->constEnd())
            it = dayStarts->insert(key, DayKey::date(key, calendar));
        return *it;
    };
    const QString todayKey = DayKey::string(now, calendar);

    // Day keys sort as text in date order, and the history is kept by key: the step days come
    // in order, and today's steps go in at their place.
    QList<std::pair<QString, int>> stepDays;
    for (auto it = history.begin(); it != history.end(); ++it) {
        const int steps = int(it->goalSteps.value(goal.id, 0));
        if (steps > 0 && it.key() != todayKey)
            stepDays.append({ it.key(), steps });
    }
    if (todaySteps >= 1) {
        const auto at = std::lower_bound(stepDays.begin(), stepDays.end(), todayKey,
            [](const std::pair<QString, int> &day, const QString &key) { return day.first < key; });
        stepDays.insert(at, { todayKey, todaySteps });
    }

    GoalRoadmap roadmap;
    roadmap.deadline = goal.deadline;

    std::optional<QDateTime> from;
    if (goal.start)
        from = calendar.startOfDay(*goal.start);
    else if (!stepDays.isEmpty())
        from = dayStart(stepDays.first().first);
    roadmap.start = from ? *from : calendar.startOfDay(now);

    std::optional<QDateTime> deadlineEnd;
    if (goal.deadline)
        deadlineEnd = startOfNextDay(*goal.deadline, calendar);
    // The way is at least one day long.
    const QDateTime end = std::max(deadlineEnd.value_or(now), startOfNextDay(roadmap.start, calendar));

    roadmap.todayShare = shareBetween(roadmap.start, end, now);
    roadmap.marks.reserve(stepDays.size());
    for (const auto &[key, steps] : std::as_const(stepDays)) {
        if (const auto date = dayStart(key))
            roadmap.marks.append(Mark { key, shareBetween(roadmap.start, end, *date), steps });
    }
    if (goal.deadline)
        roadmap.expectedPercent = int(std::lround(roadmap.todayShare * 100));

    const int percent = int(goal.percent);
    if (percent >= 100)
        roadmap.pace = Pace::Done;
    else if (!goal.deadline)
        roadmap.pace = Pace::Open;
    else if (now >= *deadlineEnd)
        roadmap.pace = Pace::Overdue;
    else if (percent >= *roadmap.expectedPercent + 10)
        roadmap.pace = Pace::Ahead;
    else if (percent < *roadmap.expectedPercent - 10)
        roadmap.pace = Pace::Behind;
    else
        roadmap.pace = Pace::OnTrack;
    return roadmap;
}
