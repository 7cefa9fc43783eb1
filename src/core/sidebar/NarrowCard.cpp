/*
 * Derives the whole card from the phase, two flags and the clock, keeping nothing between calls.
 * The checks run in order of precedence: a due check-in returns at once, then the lock may replace
 * the phase, and only then does the switch fill in the card.
 */
#include "sidebar/NarrowCard.h"

#include "views/ItemLines.h"

#include <algorithm>
#include <cmath>

NarrowCard NarrowCard::make(const NowPhase &phase, bool needsCheckIn, bool lockPresent, const QDateTime &now)
{
    NarrowCard card;
    if (needsCheckIn) {
        card.kind = Kind::CheckIn;
        return card;
    }
    NowPhase::Kind kind = phase.kind;
    // The lock wins over a coming block, never over a running one.
    if (kind != NowPhase::Kind::Running && lockPresent)
        kind = NowPhase::Kind::Evening;
    switch (kind) {
    case NowPhase::Kind::Running: {
        card.kind = Kind::Running;
        card.item = phase.item;
        // Without an item the card keeps its kind, with an empty centre and no progress.
        if (!card.item)
            break;
        const double duration = card.item->duration;
        const double elapsed = double(card.item->start.msecsTo(now)) / 1000.0;
        // 900 s into a 3600 s item gives 0.25; the clamp holds the ring full once the item
        // overruns.
        card.progress = duration > 0 ? std::clamp(elapsed / duration, 0.0, 1.0) : 0;
        card.centre = QString::number(ItemLines::minutesLeft(*card.item, now));
        break;
    }
    case NowPhase::Kind::ShortBreak:
    case NowPhase::Kind::Upcoming: {
        card.kind = Kind::Upcoming;
        card.item = phase.item;
        if (!card.item)
            break;
        const double seconds = double(now.msecsTo(card.item->start)) / 1000.0;
        // Rounding up counts a started minute: 61 s ahead shows 2. A start already past shows 0.
        const auto minutes = std::max<qint64>(0, qint64(std::ceil(seconds / 60.0)));
        card.smallCentre = minutes >= 60;
        card.centre = card.smallCentre
            ? QStringLiteral("%1:%2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'))
            : QString::number(minutes);
        break;
    }
    case NowPhase::Kind::Evening:
        card.kind = Kind::Evening;
        card.jokers = lockPresent;
        break;
    case NowPhase::Kind::DayDone:
        card.kind = Kind::DayDone;
        break;
    }
    return card;
}
