#include "weekly/GoalRoadmap.h"

#include "model/DayKey.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// The start of the calendar day after the one that holds the instant; one day of seconds later
// when the calendar cannot form that day.
QDateTime startOfNextDay(const QDateTime &instant, const Calendar &calendar)
{
    const QDate next = calendar.date(instant).addDays(1);
    const QDateTime start = next.isValid() ? calendar.startOfDay(next) : QDateTime();
    return start.isValid() ? start : instant.addSecs(86400);
}

// The share of the way from one instant to another at a third, all in milliseconds since 1970:
// a road has a mark for every day worked, and the way's ends are converted once for all of them.
struct Way
{
    qint64 from = 0;
    qint64 to = 0;

    Way(const QDateTime &start, const QDateTime &end)
        : from(start.toMSecsSinceEpoch())
        , to(end.toMSecsSinceEpoch())
    { }
    double share(const QDateTime &at) const
    {
        const double whole = double(to - from);
        if (whole <= 0)
            return 0;
        return std::clamp(double(at.toMSecsSinceEpoch() - from) / whole, 0.0, 1.0);
    }
};

// A day that brought a goal steps: its key in the history, the steps, and the day's start when
// already found (the same for every goal that worked on that day; null when not looked up yet).
struct StepDay
{
    const QString *key = nullptr;
    int steps = 0;
    const std::optional<QDateTime> *start = nullptr;
};
// A goal's step days in day order, as the history lists them (today included).
using StepDays = std::span<const StepDay>;

// todayKey is the day key of now.
GoalRoadmap road(const Goal &goal, StepDays historyDays, int todaySteps, const QDateTime &now, const QString &todayKey,
    const Calendar &calendar, GoalRoadmap::DayStarts *dayStarts)
{
    using Pace = GoalRoadmap::Pace;
    const auto dayStart = [&](const QString &key) {
        if (!dayStarts)
            return DayKey::date(key, calendar);
        auto it = dayStarts->constFind(key);
        if (it == dayStarts->constEnd())
            it = dayStarts->insert(key, DayKey::date(key, calendar));
        return *it;
    };

    // Day keys sort as text in date order, and the history is kept by key: the step days come
    // in order, and today's steps go in at their place, standing in for any record of today.
    const bool stepsToday = todaySteps >= 1;
    const auto firstOfToday = std::lower_bound(historyDays.begin(), historyDays.end(), todayKey,
        [](const StepDay &day, const QString &key) { return *day.key < key; });
    const auto firstAfterToday = std::upper_bound(firstOfToday, historyDays.end(), todayKey,
        [](const QString &key, const StepDay &day) { return key < *day.key; });
    const auto firstKey = [&]() -> const QString * {
        if (firstOfToday != historyDays.begin())
            return historyDays.front().key;
        if (stepsToday)
            return &todayKey;
        return firstAfterToday != historyDays.end() ? firstAfterToday->key : nullptr;
    };

    GoalRoadmap roadmap;
    roadmap.deadline = goal.deadline;

    std::optional<QDateTime> from;
    if (goal.start)
        from = calendar.startOfDay(*goal.start);
    else if (const QString *first = firstKey())
        from = dayStart(*first);
    roadmap.start = from ? *from : calendar.startOfDay(now);

    std::optional<QDateTime> deadlineEnd;
    if (goal.deadline)
        deadlineEnd = startOfNextDay(*goal.deadline, calendar);
    // The way is at least one day long.
    const QDateTime end = std::max(deadlineEnd.value_or(now), startOfNextDay(roadmap.start, calendar));

    const Way way(roadmap.start, end);
    roadmap.todayShare = way.share(now);
    roadmap.marks.reserve(qsizetype(historyDays.size()) + 1);
    const auto mark = [&](const QString &key, int steps, const std::optional<QDateTime> &date) {
        if (date)
            roadmap.marks.append(GoalRoadmap::Mark { key, way.share(*date), steps });
    };
    const auto markDay = [&](const StepDay &day) {
        if (day.start)
            mark(*day.key, day.steps, *day.start);
        else
            mark(*day.key, day.steps, dayStart(*day.key));
    };
    for (auto day = historyDays.begin(); day != firstOfToday; ++day)
        markDay(*day);
    if (stepsToday)
        mark(todayKey, todaySteps, dayStart(todayKey));
    for (auto day = firstAfterToday; day != historyDays.end(); ++day)
        markDay(*day);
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

} // namespace

GoalRoadmap GoalRoadmap::compute(const Goal &goal, const QMap<QString, DayRecord> &history, int todaySteps,
    const QDateTime &now, const Calendar &calendar, DayStarts *dayStarts)
{
    QList<StepDay> days;
    for (auto it = history.begin(); it != history.end(); ++it) {
        if (const int steps = int(it->goalSteps.value(goal.id, 0)); steps > 0)
            days.append({ &it.key(), steps, nullptr });
    }
    return road(goal, days, todaySteps, now, DayKey::string(now, calendar), calendar, dayStarts);
}

void GoalRoadmap::computeEach(const QList<Goal> &goals, const QMap<QString, DayRecord> &history,
    const QHash<QString, int> &todaySteps, const QDateTime &now, const Calendar &calendar, DayStarts *dayStarts,
    const std::function<void(const GoalRoadmap &)> &take)
{
    // One pass over the history sorts each record's steps to the goals they name, each in day
    // order, and finds the record's day start once for all of them: no goal looks through the
    // whole history. The starts found are kept in a list made big enough at once, so the step
    // days can point at them, and each goal's list of step days is made big enough at once.
    DayStarts ownStarts;
    DayStarts &starts = dayStarts ? *dayStarts : ownStarts;
    QHash<QString, qsizetype> slots;
    slots.reserve(goals.size());
    for (const Goal &goal : goals) {
        if (!slots.contains(goal.id))
            slots.insert(goal.id, slots.size());
    }
    std::vector<std::optional<QDateTime>> recordStarts;
    recordStarts.reserve(std::size_t(history.size()));
    std::vector<std::vector<StepDay>> days(std::size_t(slots.size()));
    for (auto it = history.begin(); it != history.end(); ++it) {
        const std::optional<QDateTime> *start = nullptr;
        for (auto step = it->goalSteps.begin(); step != it->goalSteps.end(); ++step) {
            if (step.value() <= 0)
                continue;
            const auto slot = slots.constFind(step.key());
            if (slot == slots.constEnd())
                continue;
            if (!start) {
                auto known = starts.constFind(it.key());
                if (known == starts.constEnd())
                    known = starts.insert(it.key(), DayKey::date(it.key(), calendar));
                start = &recordStarts.emplace_back(*known);
            }
            std::vector<StepDay> &goalDays = days[std::size_t(*slot)];
            if (goalDays.empty())
                goalDays.reserve(std::size_t(history.size()));
            goalDays.push_back({ &it.key(), step.value(), start });
        }
    }

    const QString todayKey = DayKey::string(now, calendar);
    for (const Goal &goal : goals) {
        take(road(goal, days[std::size_t(slots.value(goal.id))], todaySteps.value(goal.id), now, todayKey, calendar,
            &starts));
    }
}
