/*
 * Works out which evening hand-offs belong to, which of them are still open, and what state the
 * lock after work is in. latestBlock tries blockOf for one day after another going back, and the
 * block it finds can serve as the window for open. The functions keep no state: the closed paths
 * and their times are passed in, and pruned returns a shortened copy.
 */
#include "handoffs/FeierabendHandoffs.h"

#include "handoffs/Handoff.h"
#include "model/DaySettings.h"

namespace FeierabendHandoffs {

std::optional<Block> blockOf(QDate day, const DaySettings &settings, const Calendar &calendar)
{
    if (settings.workEnd < 1 || settings.workEnd > 1439 || !day.isValid())
        return std::nullopt;
    if (!settings.workdays.contains(calendar.weekday(day)))
        return std::nullopt;
    const QDateTime workEnd = calendar.instant(day, settings.workEnd);
    const QDateTime wake = calendar.instant(day.addDays(1), settings.wakeDefault);
    if (!(wake > workEnd))
        return std::nullopt;
    return Block { workEnd, wake };
}

std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar)
{
    const QDate today = calendar.date(now);
    // Today and the seven days before it: a week back always reaches a work day when there is one.
    for (int back = 0; back <= 7; ++back) {
        const auto block = blockOf(today.addDays(-back), settings, calendar);
        // Today's block counts only once its work end has passed, so in the morning the search
        // falls through to an earlier work day. The block returned may itself be over by now.
        if (block && block->start <= now)
            return block;
    }
    return std::nullopt;
}

QList<Handoff> open(const QList<Handoff> &handoffs, const std::optional<Block> &window, const QSet<QString> &closed)
{
    QList<Handoff> inWindow;
    for (const Handoff &handoff : handoffs) {
        if (!window || (handoff.created >= window->start && handoff.created < window->end))
            inWindow.append(handoff);
    }
    // Reducing to one per session has to come before dropping the closed paths; the other way
    // round, closing a session's newest document would bring its older one back up.
    QList<Handoff> kept = Handoff::newestPerSession(inWindow);
    kept.removeIf([&](const Handoff &handoff) { return closed.contains(handoff.path); });
    return kept;
}

QHash<QString, QDateTime> pruned(const QHash<QString, QDateTime> &closed, const QDateTime &now)
{
    constexpr qint64 keepMSecs = 14LL * 24 * 3600 * 1000;
    QHash<QString, QDateTime> kept;
    for (auto it = closed.cbegin(); it != closed.cend(); ++it) {
        // An entry exactly 14 days old is dropped.
        if (it.value().msecsTo(now) < keepMSecs)
            kept.insert(it.key(), it.value());
    }
    return kept;
}

Release Release::from(std::optional<int> jokersRemaining, const std::optional<QDateTime> &hardModeUntil)
{
    // A count of zero still means the lock is on and gives Emergency; only a missing count lets
    // hard mode be looked at.
    if (jokersRemaining)
        return *jokersRemaining >= 1 ? Release { Kind::Joker, *jokersRemaining, {} }
                                     : Release { Kind::Emergency, 0, {} };
    if (hardModeUntil)
        return Release { Kind::HardMode, 0, *hardModeUntil };
    return Release {};
}

} // namespace FeierabendHandoffs
