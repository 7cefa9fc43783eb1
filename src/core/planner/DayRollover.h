#pragma once

// Closing the plan's day and opening the day of a given moment.

#include <QDateTime>

class Calendar;
struct StoredState;

namespace DayRollover {

// Banks the old day's goal steps, then moves the document to the day of `now`; false (and
// nothing changed) when the document is already on that day.
bool apply(StoredState &state, const QDateTime &now, const Calendar &calendar);

} // namespace DayRollover
