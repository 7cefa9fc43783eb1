#include "kit/Oscillator.h"

#include <QEasingCurve>

#include <algorithm>
#include <cmath>

Oscillator::Oscillator(QObject *parent)
    : QObject(parent)
{ }

Oscillator::~Oscillator()
{
    if (m_running)
        AmbientClock::remove(this);
}

void Oscillator::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_clock.start();
        AmbientClock::add(this);
    } else {
        AmbientClock::remove(this);
        setValue(0);
    }
    Q_EMIT runningChanged();
}

void Oscillator::setPeriod(int milliseconds)
{
    milliseconds = std::max(milliseconds, 1);
    if (milliseconds == m_period)
        return;
    m_period = milliseconds;
    Q_EMIT periodChanged();
}

void Oscillator::setLevels(int levels)
{
    levels = std::max(levels, 0);
    if (levels == m_levels)
        return;
    m_levels = levels;
    Q_EMIT levelsChanged();
}

double Oscillator::valueAt(qint64 elapsedMs, int periodMs, int levels)
{
    const qint64 cycle = 2 * qint64(periodMs);
    const qint64 within = elapsedMs % cycle;
    const double rising = within < periodMs ? double(within) / periodMs : double(cycle - within) / periodMs;
    static const QEasingCurve easing(QEasingCurve::InOutQuad);
    const double value = easing.valueForProgress(rising);
    return levels > 0 ? std::round(value * levels) / levels : value;
}

int Oscillator::stepsUntilChange(qint64 elapsedMs, int periodMs, int levels, int maxSteps)
{
    if (levels <= 0)
        return 1;
    const double now = valueAt(elapsedMs, periodMs, levels);
    for (int steps = 1; steps < maxSteps; ++steps) {
        if (valueAt(elapsedMs + qint64(steps) * AmbientClock::stepMs, periodMs, levels) != now)
            return steps;
    }
    return std::max(maxSteps, 1);
}

int Oscillator::stepsUntilChange(int maxSteps) const
{
    return stepsUntilChange(m_clock.elapsed(), m_period, m_levels, maxSteps);
}

void Oscillator::step()
{
    setValue(valueAt(m_clock.elapsed(), m_period, m_levels));
}

void Oscillator::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

#include "moc_Oscillator.cpp"
