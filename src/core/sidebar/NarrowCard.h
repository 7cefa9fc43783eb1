#pragma once

// The one card of the narrow sidebar: what the moment of the day is and how its ring reads. A
// due check-in wins; the end-of-work lock turns anything but a running block into the evening.

#include "views/StateView.h"

#include <QDateTime>
#include <QString>

struct NarrowCard
{
    enum class Kind { CheckIn, Running, Upcoming, Evening, DayDone };

    Kind kind = Kind::DayDone;
    std::optional<PlanItem> item; // the running or coming item
    double progress = 0; // the ring, 0 … 1
    // Running: whole minutes left; coming: minutes until the start, as "1:05" from an hour on.
    QString centre;
    bool smallCentre = false; // the hour form is set smaller
    bool jokers = false; // the evening card shows the lock's jokers

    friend bool operator==(const NarrowCard &, const NarrowCard &) = default;

    static NarrowCard make(const NowPhase &phase, bool needsCheckIn, bool lockPresent, const QDateTime &now);
};
