/*
 * Sends the real wall time through the test clock and passes the monotonic reading on untouched.
 */
#include "launch/ShiftedClock.h"

#include "launch/TestClock.h"

ShiftedClock::ShiftedClock(const Clock &real, const TestClock &testClock)
    : m_real(real)
    , m_testClock(testClock)
{ }

QDateTime ShiftedClock::now() const
{
    return m_testClock.now(m_real.now());
}

qint64 ShiftedClock::monotonicMs() const
{
    return m_real.monotonicMs();
}
