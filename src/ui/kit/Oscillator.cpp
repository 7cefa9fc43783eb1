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

    void add(Oscillator *oscillator)
    {
        m_running.append(oscillator);
        if (!m_timer.isActive())
            m_timer.start();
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
        m_timer.setInterval(1000 / Oscillator::stepsPerSecond);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const QList<Oscillator *> running = m_running; // a step may stop one
            for (Oscillator *oscillator : running)
                oscillator->step();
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
