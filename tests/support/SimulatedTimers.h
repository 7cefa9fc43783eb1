#pragma once

// Timers that fire when a test moves its simulated clock past them, in the order they are due
// (equal times in the order they were started). Nothing fires on its own.

#include "SimulatedClock.h"
#include "TimerSource.h"

#include <QCoreApplication>

#include <map>
#include <memory>
#include <utility>

class SimulatedTimers : public TimerSource
{
public:
    explicit SimulatedTimers(SimulatedClock &clock)
        : m_clock(clock)
        , m_pending(std::make_shared<Pending>())
    { }

    std::unique_ptr<Timer> singleShot(std::chrono::milliseconds delay, std::function<void()> fired) override
    {
        const Key key { m_clock.monotonicMs() + delay.count(), ++m_started };
        m_pending->emplace(key, std::move(fired));
        return std::make_unique<Handle>(m_pending, key);
    }

    // Moves the clock by `ms`, stopping at each timer that falls due to fire it and to let the
    // event loop deliver what it started.
    void advance(qint64 ms)
    {
        const qint64 until = m_clock.monotonicMs() + ms;
        while (!m_pending->empty() && m_pending->begin()->first.first <= until) {
            const auto next = m_pending->begin();
            m_clock.advance(next->first.first - m_clock.monotonicMs());
            const std::function<void()> fired = std::move(next->second);
            m_pending->erase(next);
            fired();
            QCoreApplication::processEvents();
        }
        m_clock.advance(until - m_clock.monotonicMs());
        QCoreApplication::processEvents();
    }

    // How many timers wait.
    int pending() const { return int(m_pending->size()); }
    // Milliseconds until the next timer, or -1 when none waits.
    qint64 nextIn() const { return m_pending->empty() ? -1 : m_pending->begin()->first.first - m_clock.monotonicMs(); }

private:
    using Key = std::pair<qint64, quint64>; // due, start order
    using Pending = std::map<Key, std::function<void()>>;

    class Handle : public Timer
    {
    public:
        Handle(std::weak_ptr<Pending> pending, Key key)
            : m_pending(std::move(pending))
            , m_key(key)
        { }
        ~Handle() override
        {
            if (const auto pending = m_pending.lock())
                pending->erase(m_key);
        }

    private:
        std::weak_ptr<Pending> m_pending;
        Key m_key;
    };

    SimulatedClock &m_clock;
    std::shared_ptr<Pending> m_pending;
    quint64 m_started = 0;
};
