/*
 * The wait is what remains of the current period plus the margin.
 */
#include "support/WallTurn.h"

#include <algorithm>

namespace WallTurn {

std::chrono::milliseconds untilNext(const QDateTime &now, std::chrono::milliseconds period)
{
    // A period of zero or less counts as 1 ms, which keeps the remainder below defined.
    const qint64 length = std::max<qint64>(period.count(), 1);
    // The second remainder keeps times before 1970 non-negative: -1 with length 5000 gives 4999.
    const qint64 intoPeriod = ((now.toMSecsSinceEpoch() % length) + length) % length;
    return std::chrono::milliseconds(length - intoPeriod) + margin;
}

} // namespace WallTurn
