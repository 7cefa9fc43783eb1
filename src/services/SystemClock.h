#pragma once

// The real clock of the process, shifted by the test clock.

#include "Clock.h"

#include <QElapsedTimer>

class TestClock;

class SystemClock : public Clock
{
public:
    // The test clock is read at every reading, so a later change of its offset counts at once.
    explicit SystemClock(const TestClock &testClock);

    QDateTime now() const override;
    qint64 monotonicMs() const override;

private:
    const TestClock &m_testClock;
    QElapsedTimer m_monotonic;
};
