#pragma once

// The stretch after work that hand-offs belong to.

#include "support/Calendar.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>

#include <optional>

struct DaySettings;
struct Handoff;

namespace FeierabendHandoffs {

struct Block
{
    QDateTime start;
    QDateTime end;
    friend bool operator==(const Block &, const Block &) = default;
};

// The evening of one day: from its work end to the wake time of the following day, both read
// on the wall clock, so a night with a daylight-saving change is an hour shorter or longer.
// Nothing when the day is no work day, the work end lies outside 1 to 1439 minutes, or the wake
// time does not come after the work end.
std::optional<Block> blockOf(QDate day, const DaySettings &settings, const Calendar &calendar);

// The block of the most recent work day whose work end is at or before `now`, looking at today
// and the seven days before it. Nothing when there is none among them.
std::optional<Block> latestBlock(const QDateTime &now, const DaySettings &settings, const Calendar &calendar);

// The hand-offs still open: those created in the half-open window (all without one), reduced
// to each session's first (with documents newest first, its newest), and then without the
// closed paths. A session whose newest hand-off is closed contributes nothing. Input order.
QList<Handoff> open(const QList<Handoff> &handoffs, const std::optional<Block> &window, const QSet<QString> &closed);

// The closed hand-offs worth remembering: closed less than 14 days before `now`, or later.
QHash<QString, QDateTime> pruned(const QHash<QString, QDateTime> &closed, const QDateTime &now);

// The coding-tool lock after work as one value.
struct Release
{
    enum class Kind {
        Joker, // the lock is on and `jokers` (at least 1) are left today
        HardMode, // no lock, but hard mode hides applications until `hardModeUntil`
        Free, // nothing is locked
        Emergency, // the lock is on and no joker is left
    };
    Kind kind = Kind::Free;
    int jokers = 0;
    QDateTime hardModeUntil;

    // With a joker count the lock is on (hard mode plays no part); without one, hard mode or free.
    static Release from(std::optional<int> jokersRemaining, const std::optional<QDateTime> &hardModeUntil);

    friend bool operator==(const Release &, const Release &) = default;
};

} // namespace FeierabendHandoffs
