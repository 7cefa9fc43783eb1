/*
 * Computes an eased back-and-forth value from elapsed time and publishes it only when a change is
 * worth showing. A running object is registered with AmbientClock, which learns from
 * stepsUntilChange how long it may wait and has step refresh the value. Looking ahead and stepping
 * both go through valueAt, so they agree on the curve, and setValue drops repeats.
 */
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
        // A due time from an earlier run means nothing once m_clock restarts from zero.
        m_dueMs = -1;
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
    // valueAt divides by the period and takes a remainder by twice it, so zero must not get in.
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

void Oscillator::setThreshold(double threshold)
{
    threshold = std::isfinite(threshold) ? std::max(threshold, 0.0) : 0.0;
    if (threshold == m_threshold)
        return;
    m_threshold = threshold;
    Q_EMIT thresholdChanged();
}

double Oscillator::valueAt(qint64 elapsedMs, int periodMs, int levels)
{
    const qint64 cycle = 2 * qint64(periodMs);
    const qint64 within = elapsedMs % cycle;
    // At 1250 ms with a period of 1000 the cycle is 2000, so rising is (2000 - 1250) / 1000 =
    // 0.75; the curve turns that into 0.875, which 10 levels round to 0.9.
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
        // Exact comparison works because equal levels are the same whole number divided by the
        // same count.
        if (valueAt(elapsedMs + qint64(steps) * AmbientClock::stepMs, periodMs, levels) != now)
            return steps;
    }
    return std::max(maxSteps, 1);
}

int Oscillator::stepsUntilApart(
    double shown, qint64 elapsedMs, int periodMs, int levels, double threshold, int maxSteps)
{
    for (int steps = 1; steps < maxSteps; ++steps) {
        if (std::abs(valueAt(elapsedMs + qint64(steps) * AmbientClock::stepMs, periodMs, levels) - shown) >= threshold)
            return steps;
    }
    return std::max(maxSteps, 1);
}

int Oscillator::stepsUntilChange(int maxSteps) const
{
    const qint64 now = m_clock.elapsed();
    if (m_threshold <= 0)
        return stepsUntilChange(now, m_period, m_levels, maxSteps);
    const int steps = stepsUntilApart(m_value, now, m_period, m_levels, m_threshold, maxSteps);
    // Reaching maxSteps means that no change was found in the range, so there is no due time to
    // honour.
    m_dueMs = steps < maxSteps ? now + qint64(steps) * AmbientClock::stepMs : -1;
    return steps;
}

void Oscillator::step()
{
    const qint64 now = m_clock.elapsed();
    const double value = valueAt(now, m_period, m_levels);
    // A wake up to half a step before the due time counts as due, even though the value is then
    // still short of the threshold.
    if (m_threshold <= 0 || std::abs(value - m_value) >= m_threshold
        || (m_dueMs >= 0 && now >= m_dueMs - AmbientClock::stepMs / 2))
        setValue(value);
}

void Oscillator::setValue(double value)
{
    if (value == m_value)
        return;
    m_value = value;
    Q_EMIT valueChanged();
}

#include "moc_Oscillator.cpp"
