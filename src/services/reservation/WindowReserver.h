#pragma once

// Keeps other applications' standard windows out of the strip the sidebar occupies at rest.
// It watches the window manager's clients for new, moved, resized, restated and activated
// windows and, after a short quiet time with no button held, moves each offending window beside
// the strip or narrows it to end there. An application that keeps putting its window back is
// given up on for a while. Without a window manager that lists and moves clients it waits for
// one, reporting itself unavailable.

#include "ClientWindows.h"
#include "TimerSource.h"
#include "sidebar/ReapplyLimiter.h"

#include <QObject>
#include <QRect>
#include <QSet>

#include <functional>
#include <memory>

class Clock;

class WindowReserver : public QObject
{
    Q_OBJECT

public:
    enum class State { Idle, Unavailable, Active };
    Q_ENUM(State)

    // The strip to keep free, in root pixels; empty when there is no display.
    using StripProvider = std::function<QRect()>;

    // `windows` may be absent (no window system to reach): the reserver then stays unavailable.
    WindowReserver(ClientWindows *windows, TimerSource &timers, const Clock &clock, StripProvider strip,
        QObject *parent = nullptr);
    ~WindowReserver() override;

    State state() const { return m_state; }

    // Begins reserving when a window manager allows it, else waits for one.
    void start();
    // Ends reserving and forgets every pending look; moves already made still count against the
    // limit.
    void stop();
    // Looks at every window of other applications at once.
    void applyAll();

    static constexpr std::chrono::milliseconds quietTime { 200 };
    // The smallest size a window is narrowed to, in points.
    static constexpr QSize minimumSize { 320, 200 };
    static constexpr int movesPerPeriod = 3;
    static constexpr double period = 10; // seconds

    // The sidebar's controller provides the strip once it exists.
    void setStripProvider(StripProvider strip) { m_strip = std::move(strip); }
    // Points to root pixels, for the minimum size.
    void setDevicePixelRatio(qreal ratio) { m_ratio = ratio; }

Q_SIGNALS:
    void stateChanged(WindowReserver::State state);
    // One pass asked the window manager to move these windows; for tests and measurements.
    void moved(const QList<quint32> &ids);

private:
    void setState(State state);
    void activate();
    void restartDebounce();
    void flushPending();
    void apply(const QList<quint32> &ids, bool includeOwn);
    void awaitAnswers();
    void secondLook(const QList<quint32> &ids);

    ClientWindows *m_windows;
    TimerSource &m_timers;
    const Clock &m_clock;
    StripProvider m_strip;
    qreal m_ratio = 1;
    State m_state = State::Idle;
    QSet<quint32> m_pending;
    // Windows asked to shrink, waiting for the window manager's answer: an application that
    // refused the smaller size is then pushed beside the strip instead. A refusal may come with no
    // event at all, so each is looked at again after the quiet time whether or not one came; that
    // second look waits for quiet and released buttons like every other move.
    QSet<quint32> m_resized;
    QSet<quint32> m_secondLooks;
    std::unique_ptr<TimerSource::Timer> m_answerWait;
    std::unique_ptr<TimerSource::Timer> m_debounce;
    ReapplyLimiter m_limiter { movesPerPeriod, period };
    QList<QMetaObject::Connection> m_watches;
};
