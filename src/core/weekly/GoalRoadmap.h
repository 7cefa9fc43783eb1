#pragma once

// Where a goal stands on the way from its start to its deadline: the days that brought steps,
// the share of the way already behind, and whether the progress keeps up with the time.

#include "model/DayRecord.h"
#include "model/Goal.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

struct GoalRoadmap
{
    enum class Pace { Open, Ahead, OnTrack, Behind, Overdue, Done };

    struct Mark
    {
        QString day;
        double share = 0; // 0 … 1 along the way
        int steps = 0;
        friend bool operator==(const Mark &, const Mark &) = default;
    };

    QDateTime start;
    std::optional<QDateTime> deadline;
    double todayShare = 0;
    std::optional<int> expectedPercent;
    QList<Mark> marks;
    Pace pace = Pace::Open;

    friend bool operator==(const GoalRoadmap &, const GoalRoadmap &) = default;

    // todaySteps are the goal's steps of today, not banked yet; they stand in for any history
    // entry of today.
    // dayStarts, when given, keeps the start of each day key met, so that the roads of several
    // goals over the same history with the same calendar find each day's start once.
    using DayStarts = QHash<QString, std::optional<QDateTime>>;
    static GoalRoadmap compute(const Goal &goal, const QMap<QString, DayRecord> &history, int todaySteps,
        const QDateTime &now, const Calendar &calendar, DayStarts *dayStarts = nullptr);
    // The roads of several goals, the same as `compute` of each with its steps of today (by goal
    // identifier, none when absent), handed to `take` one by one in the goals' order, with one
    // pass over the history for all of them. Only one road is held at a time: a goal worked on
    // daily has a mark for every day of its history.
    static void computeEach(const QList<Goal> &goals, const QMap<QString, DayRecord> &history,
        const QHash<QString, int> &todaySteps, const QDateTime &now, const Calendar &calendar, DayStarts *dayStarts,
        const std::function<void(const GoalRoadmap &)> &take);
};
