#pragma once

// The small numbers the day's cards count with: minutes until a start and the elapsed share of a
// running item. Both move only with the state's clock.

#include "model/PlanItem.h"

#include <QDateTime>

namespace DayCountdown {

// Whole minutes from now to the start, rounded up; 0 when the start has passed.
int minutesUntil(const QDateTime &start, const QDateTime &now);

// How much of the item has passed, from 0 to 1; 0 for an item without length.
double elapsedShare(const PlanItem &item, const QDateTime &now);

} // namespace DayCountdown
