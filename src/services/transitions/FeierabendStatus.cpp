/*
 * Turns the hiding reason of a decision into two optional values. Both start empty in each
 * apply(), so a different reason, or none, also clears what the last one set.
 */
#include "transitions/FeierabendStatus.h"

#include <cmath>

void FeierabendStatus::setLock(const std::optional<Lock> &lock)
{
    if (lock == m_lock)
        return;
    m_lock = lock;
    Q_EMIT lockChanged();
}

void FeierabendStatus::setHardModeUntil(const std::optional<QDateTime> &until)
{
    if (until == m_hardModeUntil)
        return;
    m_hardModeUntil = until;
    Q_EMIT hardModeUntilChanged();
}

void FeierabendStatus::apply(const std::optional<HideReason> &hide, int jokersPerDay)
{
    std::optional<Lock> lock;
    std::optional<QDateTime> until;
    if (hide) {
        // At most one of the two is filled. A hard-mode block that starts at 14:00 with a duration
        // of 5400 s gives 15:30.
        if (const auto *feierabend = std::get_if<HideReason::Feierabend>(&hide->reason))
            lock = Lock { feierabend->jokersRemaining, jokersPerDay };
        else if (const auto *hardMode = std::get_if<HideReason::HardMode>(&hide->reason))
            until = hardMode->item.start.addMSecs(qint64(std::llround(hardMode->item.duration * 1000.0)));
    }
    setLock(lock);
    setHardModeUntil(until);
}

#include "moc_FeierabendStatus.cpp"
