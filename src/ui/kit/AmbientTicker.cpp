/*
 * Turns the shared clock's steps into a time measured from the last start, so a late step loses
 * nothing.
 */
#include "kit/AmbientTicker.h"

#include <algorithm>
#include <limits>

AmbientTicker::AmbientTicker(QObject *parent)
    : QObject(parent)
{ }

AmbientTicker::~AmbientTicker()
{
    // The clock keeps a bare pointer, so a running ticker must leave it before it goes.
    if (m_running)
        AmbientClock::remove(this);
}

void AmbientTicker::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_clock.start();
        AmbientClock::add(this);
    } else {
        AmbientClock::remove(this);
    }
    setElapsed(0);
    Q_EMIT runningChanged();
}

void AmbientTicker::restart()
{
    // Stopping first gets past the early return in setRunning(), so the measurement starts afresh.
    setRunning(false);
    setRunning(true);
}

void AmbientTicker::step()
{
    setElapsed(int(std::min<qint64>(m_clock.elapsed(), std::numeric_limits<int>::max())));
}

int AmbientTicker::stepsUntilChange(int) const
{
    // Time moves at every step; what the movement makes of it is its own business.
    return 1;
}

void AmbientTicker::setElapsed(int elapsed)
{
    if (elapsed == m_elapsed)
        return;
    m_elapsed = elapsed;
    Q_EMIT elapsedChanged();
}

#include "moc_AmbientTicker.cpp"
