#pragma once

// What the engine remembers of one calendar day: acknowledgements, unlocks, the sitting break
// and snooze, and the walk from check-out to the Feierabend screen to the why-prompt. Stored as
// JSON between runs and replaced by a fresh memory when the day changes.

#include "support/Calendar.h"
#include "transitions/Ack.h"

#include <QDateTime>
#include <QJsonValue>
#include <QSet>
#include <QString>

#include <optional>

struct TransitionMemory
{
    // How long the one work-day extension of a day lifts the lock.
    static constexpr qint64 extensionSeconds = 900;

    QString day; // day key; empty in a memory that was never rolled
    QSet<Ack> acked;
    // While in the future, the Feierabend lock is lifted.
    std::optional<QDateTime> unlockedUntil;
    bool feierabendScreenDismissed = false;
    std::optional<QDateTime> breakUntil;
    std::optional<QDateTime> sittingSnoozedUntil;
    std::optional<QDateTime> whyAskedAt;
    std::optional<QDateTime> checkedOutAt;
    std::optional<QDateTime> extendedAt;

    // Starts a fresh memory when `now` lies on another day than the memory's.
    void rollIfNeeded(const QDateTime &now, const Calendar &calendar);
    // The one extension of the day, only before check-out; false and unchanged otherwise.
    bool extendWorkday(const QDateTime &now);

    // Times are numbers: seconds since 2001-01-01T00:00:00Z. Unset times are left out.
    static TransitionMemory fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const TransitionMemory &, const TransitionMemory &) = default;
};
