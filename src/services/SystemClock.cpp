/*
 * Takes the date from the test clock, but elapsed milliseconds from its own timer, started at
 * construction.
 */
#include "SystemClock.h"

#include "shell/TestClock.h"

SystemClock::SystemClock(const TestClock &testClock)
    : m_testClock(testClock)
{
    m_monotonic.start();
}

QDateTime SystemClock::now() const
{
    return m_testClock.now();
}

qint64 SystemClock::monotonicMs() const
{
    return m_monotonic.elapsed();
}
