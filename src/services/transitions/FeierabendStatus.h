#pragma once

// What the engine locks right now, for the rest of the interface: the end-of-work lock with its
// jokers, and the end of the hard-mode block that hides applications. The engine writes it when
// it applies a decision; everyone else only reads it. Each part notifies only when it changes.

#include "transitions/TransitionDecision.h"

#include <QDateTime>
#include <QObject>

#include <optional>

class FeierabendStatus : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool locked READ locked NOTIFY lockChanged)
    Q_PROPERTY(int jokersRemaining READ jokersRemaining NOTIFY lockChanged)
    Q_PROPERTY(int jokersTotal READ jokersTotal NOTIFY lockChanged)
    Q_PROPERTY(QDateTime hardModeUntil READ hardModeUntilOrInvalid NOTIFY hardModeUntilChanged)

public:
    struct Lock
    {
        int jokersRemaining = 0;
        int jokersTotal = 0;
        friend bool operator==(const Lock &, const Lock &) = default;
    };

    // No default constructor: QML must take the root's instance from its create().
    explicit FeierabendStatus(QObject *parent)
        : QObject(parent)
    { }

    const std::optional<Lock> &lock() const { return m_lock; }
    const std::optional<QDateTime> &hardModeUntil() const { return m_hardModeUntil; }

    void setLock(const std::optional<Lock> &lock);
    void setHardModeUntil(const std::optional<QDateTime> &until);
    // Both parts from the hiding the engine applies: a lock only for the end-of-work lock, an end
    // only for a hard-mode block, neither for a sitting break or no hiding.
    void apply(const std::optional<HideReason> &hide, int jokersPerDay);

    // For views: a missing lock reads as no jokers, a missing end as an invalid time.
    bool locked() const { return m_lock.has_value(); }
    int jokersRemaining() const { return m_lock ? m_lock->jokersRemaining : 0; }
    int jokersTotal() const { return m_lock ? m_lock->jokersTotal : 0; }
    QDateTime hardModeUntilOrInvalid() const { return m_hardModeUntil.value_or(QDateTime()); }

Q_SIGNALS:
    void lockChanged();
    void hardModeUntilChanged();

private:
    std::optional<Lock> m_lock;
    std::optional<QDateTime> m_hardModeUntil;
};
