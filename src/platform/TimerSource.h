#pragma once

// Where services get their one-shot timers from, so that tests can fire them by a simulated clock
// instead of waiting. A timer runs its callback once on the main thread, unless it is destroyed
// first; a service restarts a wait by replacing the timer it holds.

#include <chrono>
#include <functional>
#include <memory>

class TimerSource
{
public:
    class Timer
    {
    public:
        virtual ~Timer() = default;
    };

    virtual ~TimerSource() = default;

    // The callback may destroy the timer that called it.
    [[nodiscard]] virtual std::unique_ptr<Timer> singleShot(
        std::chrono::milliseconds delay, std::function<void()> fired)
        = 0;
};
