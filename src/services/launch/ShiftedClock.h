#pragma once

// The program's clock: a real clock moved by the test clock's offset. Only wall time moves;
// the monotonic reading stays the real one, so time-outs keep their length.

#include "Clock.h"

class TestClock;

class ShiftedClock : public Clock
{
public:
    // Both must outlive this object. The test clock is read at every reading, so a later change
    // of its offset counts at once.
    ShiftedClock(const Clock &real, const TestClock &testClock);

    QDateTime now() const override;
    qint64 monotonicMs() const override;

private:
    const Clock &m_real;
    const TestClock &m_testClock;
};
