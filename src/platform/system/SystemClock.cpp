/*
 * Reports UTC wall time and the milliseconds elapsed since this object's construction.
 */
#include "system/SystemClock.h"

SystemClock::SystemClock()
{
    m_monotonic.start();
}

QDateTime SystemClock::now() const
{
    return QDateTime::currentDateTimeUtc();
}

qint64 SystemClock::monotonicMs() const
{
    return m_monotonic.elapsed();
}
