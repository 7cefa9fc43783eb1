#pragma once

// Stops the reserver from fighting an application that keeps putting its window back: each
// window may be moved at most `maxMoves` times within a sliding `period`.

#include <QHash>
#include <QList>
#include <QString>

class ReapplyLimiter
{
public:
    ReapplyLimiter(int maxMoves, double period);

    // Whether the window named by `key` may be moved at `now` (seconds); records the move if so.
    bool allow(const QString &key, double now);

    qsizetype keyCount() const { return m_moves.size(); }

private:
    // Beyond this many windows, those without a recent move are forgotten.
    static constexpr qsizetype pruneAbove = 256;

    int m_maxMoves;
    double m_period;
    QHash<QString, QList<double>> m_moves;
};
