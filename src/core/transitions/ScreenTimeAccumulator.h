#pragma once

// The working seconds of the day, collected sample by sample until the engine credits them to
// the day's history in whole minutes. Unlike the sitting tracker it knows no absence: a gap or a
// sample away from work only stops counting until the next pair of working samples.

#include <QDateTime>

#include <optional>

struct ScreenTimeAccumulator
{
    // A gap between two samples longer than this is not counted.
    static constexpr double longestGap = 30;

    double pendingSeconds = 0;
    std::optional<QDateTime> lastSample;
    bool lastWasActive = false;

    void record(const QDateTime &now, bool active);

    friend bool operator==(const ScreenTimeAccumulator &, const ScreenTimeAccumulator &) = default;
};
