#pragma once

// One-shot timers on the event loop.

#include "TimerSource.h"

class QtTimerSource : public TimerSource
{
public:
    std::unique_ptr<Timer> singleShot(std::chrono::milliseconds delay, std::function<void()> fired) override;
};
