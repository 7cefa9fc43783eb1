#pragma once

// Where services read the time. Two readings: the wall clock, which is the program's idea of the
// current time (UTC, shifted by the test clock in a dry run) and may jump, and a monotonic clock
// for measuring spans, which never jumps and whose absolute value means nothing.

#include <QDateTime>

class Clock
{
public:
    virtual ~Clock() = default;

    // The current time in UTC.
    virtual QDateTime now() const = 0;
    // Milliseconds since an arbitrary fixed point; only differences count.
    virtual qint64 monotonicMs() const = 0;
};
