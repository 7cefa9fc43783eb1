#pragma once

// A slow back-and-forth value for the animations that run all day (the mascot's breath, the
// overdue pulse). Qt Quick animations step at the display's rate, 60 times a second, and each
// step redraws the window; for a movement of a few points over seconds a much lower rate looks
// the same and costs a fraction. `value` goes from 0 to 1 in `period` milliseconds with an
// ease-in-out curve and back again, for as long as `running` is true, and returns to 0 at once
// when stopped. All running oscillators step together on the shared `AmbientClock`, 20 times a
// second, so a breathing mascot and a pulsing mark cost one redraw per step, not two. With `levels`, the
// value moves in that many even steps from 0 to 1 and changes only when it reaches the next one:
// a movement of a few pixels needs no more levels than it has fractions of a pixel that show, and
// the steps in between would redraw the window for a picture that looks the same. The clock
// then wakes only for the steps at which some running oscillator reaches another level.
//
// With `threshold`, a step changes the value only once it has moved at least that far from the
// value last shown (for a movement: the share of it that makes 3/4 of a device pixel; for a
// fading colour: a step the eye cannot tell from a smooth change). Unlike levels, each change then
// shows the exact value of its own moment, so the speed and the look stay those of the smooth
// curve and only the redraws that would show nothing new are left out.

#include "kit/AmbientClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>

class Oscillator : public QObject, private AmbientClock::Stepper
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    Q_PROPERTY(int period READ period WRITE setPeriod NOTIFY periodChanged)
    // 0: every step changes the value.
    Q_PROPERTY(int levels READ levels WRITE setLevels NOTIFY levelsChanged)
    // 0: every step that changes the value shows it.
    Q_PROPERTY(double threshold READ threshold WRITE setThreshold NOTIFY thresholdChanged)
    Q_PROPERTY(double value READ value NOTIFY valueChanged)

public:
    static constexpr int stepsPerSecond = AmbientClock::stepsPerSecond;

    explicit Oscillator(QObject *parent = nullptr);
    ~Oscillator() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    int period() const { return m_period; }
    void setPeriod(int milliseconds);
    int levels() const { return m_levels; }
    void setLevels(int levels);
    double threshold() const { return m_threshold; }
    void setThreshold(double threshold);
    double value() const { return m_value; }

    // The value at a time since the start: rising in the first period, falling in the second;
    // rounded to the nearest of `levels` even steps when there are any.
    static double valueAt(qint64 elapsedMs, int periodMs, int levels = 0);
    // How many of the clock's steps after `elapsedMs` the value first differs from the one at
    // `elapsedMs`: 1 without levels, at most `maxSteps`.
    static int stepsUntilChange(qint64 elapsedMs, int periodMs, int levels, int maxSteps);
    // How many of the clock's steps after `elapsedMs` the value first lies `threshold` or more
    // from `shown`, at most `maxSteps`.
    static int stepsUntilApart(
        double shown, qint64 elapsedMs, int periodMs, int levels, double threshold, int maxSteps);

Q_SIGNALS:
    void runningChanged();
    void periodChanged();
    void levelsChanged();
    void thresholdChanged();
    void valueChanged();

private:
    void step() override;
    int stepsUntilChange(int maxSteps) const override;
    void setValue(double value);

    bool m_running = false;
    QElapsedTimer m_clock;
    int m_period = 1000;
    int m_levels = 0;
    double m_threshold = 0;
    double m_value = 0;
    // When the clock is due to wake for the next change, on `m_clock`: a wake that comes a little
    // early (the clock is coarse) still shows it rather than waiting a step.
    mutable qint64 m_dueMs = -1;
};
