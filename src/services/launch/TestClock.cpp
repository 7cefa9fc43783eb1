/*
 * Holds one offset in seconds and adds it to a real time passed in or read from the system.
 */
#include "launch/TestClock.h"

#include "launch/TestSwitches.h"

#include <cmath>

TestClock TestClock::fromSwitches(const TestSwitches &switches, const QDateTime &realNow, const Calendar &calendar)
{
    TestClock clock;
    clock.m_offset = switches.clockOffset(realNow, calendar);
    return clock;
}

QDateTime TestClock::now(const QDateTime &realNow) const
{
    // Rounds to the nearest millisecond: 1.9996 s adds 2000 ms, where a plain cast would add 1999.
    return realNow.toUTC().addMSecs(qint64(std::llround(m_offset * 1000)));
}

QDateTime TestClock::now() const
{
    return now(QDateTime::currentDateTimeUtc());
}
