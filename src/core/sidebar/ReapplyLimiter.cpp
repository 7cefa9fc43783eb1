/*
 * Keeps the times of allowed moves per key and compares the number still inside the period with
 * the limit.
 */
#include "sidebar/ReapplyLimiter.h"

#include <algorithm>

ReapplyLimiter::ReapplyLimiter(int maxMoves, double period)
    : m_maxMoves(maxMoves)
    , m_period(period)
{ }

bool ReapplyLimiter::allow(const QString &key, double now)
{
    const auto young = [&](double at) { return now - at < m_period; };
    if (m_moves.size() > pruneAbove) {
        m_moves.removeIf(
            [&](const auto &entry) { return std::none_of(entry.value().begin(), entry.value().end(), young); });
    }
    QList<double> recent;
    for (double at : m_moves.value(key)) {
        if (young(at))
            recent.append(at);
    }
    const bool allowed = recent.size() < m_maxMoves;
    // A refused attempt is not recorded, so repeated asking does not prolong the wait.
    if (allowed)
        recent.append(now);
    m_moves.insert(key, recent);
    return allowed;
}
