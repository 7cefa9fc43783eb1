#pragma once

// The countdown of one full-screen screen, which the screens read: how many whole seconds have
// passed, out of how many. Only the overlay controller counts it on.

#include <QObject>

#include <algorithm>
#include <optional>

class OverlayClock : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int elapsed READ elapsed NOTIFY elapsedChanged)
    Q_PROPERTY(int remaining READ remaining NOTIFY elapsedChanged)
    Q_PROPERTY(bool hasTotal READ hasTotal CONSTANT)
    Q_PROPERTY(int total READ totalOrZero CONSTANT)

public:
    explicit OverlayClock(std::optional<int> total, QObject *parent = nullptr)
        : QObject(parent)
        , m_total(total)
    { }

    const std::optional<int> &total() const { return m_total; }
    bool hasTotal() const { return m_total.has_value(); }
    int totalOrZero() const { return m_total.value_or(0); }
    int elapsed() const { return m_elapsed; }
    void setElapsed(int elapsed)
    {
        if (elapsed == m_elapsed)
            return;
        m_elapsed = elapsed;
        Q_EMIT elapsedChanged();
    }
    // 0 without a countdown.
    int remaining() const { return m_total ? std::max(*m_total - m_elapsed, 0) : 0; }
    bool isFinished() const { return m_total && m_elapsed >= *m_total; }

Q_SIGNALS:
    void elapsedChanged();

private:
    const std::optional<int> m_total;
    int m_elapsed = 0;
};
