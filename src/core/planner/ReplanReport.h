#pragma once

// What one replan achieved, for the short note the interface shows. A replan with nothing worth
// saying gives no report at all.

#include <QDateTime>
#include <QSet>
#include <QString>

#include <optional>

struct DayPlan;

struct ReplanReport
{
    // Overlaps that existed before the replan and are gone after it.
    int resolved = 0;
    // Tasks the replan moved to tomorrow that are news.
    int deferred = 0;
    // How many of the given tasks now have an open block that has not ended.
    int placed = 0;
    // The movable items that took part in a removed overlap.
    QSet<QString> resolvedIDs;
    // The replan was a reordering the user asked for.
    bool reordered = false;

    // Nothing when the plans are of different days, or when no overlap was resolved and the
    // user did not ask for a reordering. `tasks` are the tasks the replan was given as tidied.
    static std::optional<ReplanReport> make(
        const DayPlan &before, const DayPlan &after, const QDateTime &now, bool reordered, const QSet<QString> &tasks);

    friend bool operator==(const ReplanReport &, const ReplanReport &) = default;
};
