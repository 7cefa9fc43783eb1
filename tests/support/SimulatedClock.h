#pragma once

// A clock that stands still until a test moves it.

#include "Clock.h"

#include <QDateTime>

class SimulatedClock : public Clock
{
public:
    explicit SimulatedClock(QDateTime start)
        : m_now(start.toUTC())
    { }

    QDateTime now() const override { return m_now; }
    qint64 monotonicMs() const override { return m_monotonicMs; }

    void set(const QDateTime &now) { m_now = now.toUTC(); }
    // Moves both readings forward.
    void advance(qint64 ms)
    {
        m_now = m_now.addMSecs(ms);
        m_monotonicMs += ms;
    }

private:
    QDateTime m_now;
    qint64 m_monotonicMs = 0;
};
