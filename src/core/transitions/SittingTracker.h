#pragma once

// How long the user has been working at the computer without a real pause, and in which
// applications. The engine feeds it one sample per tick; only the time between two consecutive
// working samples counts, credited to the application of the later one. Absences shorter than
// three minutes pause the count, longer ones end the sitting period.

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

struct SittingTracker
{
    struct Segment
    {
        QString bundleID;
        double seconds = 0;
        friend bool operator==(const Segment &, const Segment &) = default;
    };

    // A gap between two samples longer than this is not counted.
    static constexpr double longestGap = 30;
    // An absence of at least this long ends the sitting period.
    static constexpr double resetAbsence = 180;
    static constexpr qsizetype segmentLimit = 60;

    double totalSeconds = 0;
    // Consecutive time in one application is one segment; the oldest go first beyond the limit.
    QList<Segment> segments;
    std::optional<QDateTime> awaySince;
    std::optional<QDateTime> lastSample;
    // The previous sample was working and named an application.
    bool lastWasActive = false;
    std::optional<QString> currentBundleID;

    // `bundleID` is the frontmost application, none when unknown; a sample without one never
    // counts as working.
    void record(const QDateTime &now, const std::optional<QString> &bundleID, bool active);
    // A break started: the sitting period ends, the sample history stays.
    void reset();

    friend bool operator==(const SittingTracker &, const SittingTracker &) = default;

private:
    void add(const QString &bundleID, double seconds);
};
