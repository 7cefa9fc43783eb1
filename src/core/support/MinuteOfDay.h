#pragma once

// Times of day as minutes since midnight. Stored values may exceed 1439: 1470 is 00:30 of the
// following night, which is how a sleep time after midnight or a work end after midnight stays
// after its own day's start.

#include <QString>

#include <optional>
#include <utility>

namespace MinuteOfDay {

// "HH:mm"; the hour wraps at 24, so 1500 reads 01:00.
QString clockText(int minutes);

// The clock minute (0 … 1439) a stored value shows.
int clockMinute(int minutes);

// What to store for a clock time the user picked (0 … 1439). With a day start (the wake time
// for a sleep time, the work start for a work end), a time earlier than that start belongs to
// the next day and is stored as minute + 1440.
int stored(int pickedClockMinute, std::optional<int> dayStart);

// The range a five-minute stepper walks: one day from the day start (or from midnight) whose
// last step is five minutes before the day comes round again.
std::pair<int, int> stepRange(std::optional<int> dayStart);

} // namespace MinuteOfDay
