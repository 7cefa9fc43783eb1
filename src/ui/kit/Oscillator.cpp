#include "kit/Oscillator.h"

#include <QEasingCurve>
#include <QList>
#include <QTimer>

#include <algorithm>
#include <cmath>

// The one clock of all running oscillators; its timer runs only while one of them does.
class OscillatorClock : public QObject
{
public:
    static OscillatorClock &shared()
    {
        static OscillatorClock clock;
        return clock;
    }

    static constexpr int stepMs = 1000 / Oscillator::stepsPerSecond;
    // The longest the clock sleeps, so that it never depends on a far prediction alone.
    static constexpr int maxSkippedSteps = Oscillator::stepsPerSecond;

    void add(Oscillator *oscillator)
    {
        m_running.append(oscillator);
        // From the next step on, also while the others wait for a later one.
        m_timer.start(stepMs);
    }

    void remove(Oscillator *oscillator)
    {
        m_running.removeAll(oscillator);
        if (m_running.isEmpty())
            m_timer.stop();
    }

private:
    OscillatorClock()
    {
        m_timer.setTimerType(Qt::CoarseTimer);
        m_timer.setInterval(stepMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const QList<Oscillator *> running = m_running; // a step may stop one
            for (Oscillator *oscillator : running)
                oscillator->step();
            if (m_running.isEmpty())
                return;
            // Sleep through the steps at which no value would change: they would wake the
            // program for nothing.
            int steps = maxSkippedSteps;
            for (const Oscillator *oscillator : std::as_const(m_running))
                steps = std::min(steps, oscillator->stepsUntilChange(maxSkippedSteps));
            m_timer.start(steps * stepMs);
        });
    }

    QTimer m_timer;
    QList<Oscillator *> m_running;
};

Oscillator::Oscillator(QObject *parent)
    : QObject(parent)
{ }

Oscillator::~Oscillator()
{
    if (m_running)
        OscillatorClock::shared().remove(this);
}

void Oscillator::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (running) {
        m_clock.start();
        OscillatorClock::shared().add(this);
    } else {
        OscillatorClock::shared().remove(this);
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
    const int stepMs = 1000 / stepsPerSecond;
    const double now = valueAt(elapsedMs, periodMs, levels);
    for (int steps = 1; steps < maxSteps; ++steps) {
        if (valueAt(elapsedMs + qint64(steps) * stepMs, periodMs, levels) != now)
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
