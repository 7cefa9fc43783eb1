#pragma once

// Time on the shared `AmbientClock` for a short movement that plays once (the mascot's wave):
// while `running`, `elapsed` moves on at the clock's steps, so the movement's frames fall on the
// same steps as the breath, the pulse and the weather, not between them as a timer of its own
// would. The movement reads the time and draws itself at that moment; a step at which it would
// not change what shows may simply leave its look alone.

#include "kit/AmbientClock.h"

#include <QElapsedTimer>
#include <QObject>
#include <QQmlEngine>

class AmbientTicker : public QObject, private AmbientClock::Stepper
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool running READ running WRITE setRunning NOTIFY runningChanged)
    // Milliseconds since the start, as of the last step; 0 when stopped.
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)

public:
    explicit AmbientTicker(QObject *parent = nullptr);
    ~AmbientTicker() override;

    bool running() const { return m_running; }
    void setRunning(bool running);
    int elapsed() const { return m_elapsed; }

    // Starts again from 0, also while running.
    Q_INVOKABLE void restart();

Q_SIGNALS:
    void runningChanged();
    void elapsedChanged();

private:
    void step() override;
    int stepsUntilChange(int maxSteps) const override;
    void setElapsed(int elapsed);

    bool m_running = false;
    QElapsedTimer m_clock;
    int m_elapsed = 0;
};
