#pragma once

// When the wall clock next turns a whole period (every 5 s, every half minute, counted from the
// epoch), and how long until just after it. Timers that wait for these turns land together: the
// engine's tick, the hand-off flow's and the views' clock then share one wake-up of the program,
// and a minute that turns on the wall clock is seen when it turns, not up to a period late.

#include <QDateTime>

#include <chrono>

namespace WallTurn {

// How far past each turn a wait ends, so that it never lands just before the turn through the
// small differences between a timer's clock and the wall clock.
inline constexpr std::chrono::milliseconds margin { 50 };

// The wait from `now` until `margin` after the next turn of `period`.
std::chrono::milliseconds untilNext(const QDateTime &now, std::chrono::milliseconds period);

} // namespace WallTurn
