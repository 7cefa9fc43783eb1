#include "kit/AmbientClock.h"

#include <QList>
#include <QTimer>

#include <algorithm>

namespace {

class AmbientClockTimer : public QObject
{
public:
    static AmbientClockTimer &shared()
    {
        static AmbientClockTimer clock;
        return clock;
    }

    void add(AmbientClock::Stepper *stepper)
    {
        if (m_running.contains(stepper))
            return;
        m_running.append(stepper);
        // From the next step on, also while the others wait for a later one.
        m_timer.start(AmbientClock::stepMs);
    }

    void remove(AmbientClock::Stepper *stepper)
    {
        m_running.removeAll(stepper);
        if (m_running.isEmpty())
            m_timer.stop();
    }

private:
    AmbientClockTimer()
    {
        m_timer.setTimerType(Qt::CoarseTimer);
        m_timer.setInterval(AmbientClock::stepMs);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            const QList<AmbientClock::Stepper *> running = m_running; // a step may stop one
            for (AmbientClock::Stepper *stepper : running)
                if (m_running.contains(stepper))
                    stepper->step();
            if (m_running.isEmpty())
                return;
            // Sleep through the steps at which nothing would change: they would wake the
            // program for nothing.
            int steps = AmbientClock::maxSkippedSteps;
            for (const AmbientClock::Stepper *stepper : std::as_const(m_running))
                steps = std::min(steps, stepper->stepsUntilChange(AmbientClock::maxSkippedSteps));
            m_timer.start(std::max(steps, 1) * AmbientClock::stepMs);
        });
    }

    QTimer m_timer;
    QList<AmbientClock::Stepper *> m_running;
};

} // namespace

void AmbientClock::add(Stepper *stepper)
{
    AmbientClockTimer::shared().add(stepper);
}

void AmbientClock::remove(Stepper *stepper)
{
    AmbientClockTimer::shared().remove(stepper);
}
