#pragma once

// The announcement of a coming break that the program leaves in the hand-off folder as
// "break-pending.json" for the agent hook: which block, when it starts and ends, and where the
// agents write their hand-off documents.

#include <QByteArray>
#include <QByteArrayView>
#include <QDateTime>
#include <QString>

#include <optional>

struct PlanItem;

struct BreakMarker
{
    QString id; // a new upper-case UUID per marker; names the hook's question files
    QString blockTitle; // one line, at most 60 characters, cut without an ellipsis
    QDateTime startsAt;
    QString handoffDir = defaultHandoffDir(); // always the literal text, never expanded
    std::optional<qint64> endsAt; // seconds since 1970; always set by us, may lack in a file

    // The marker for a plan block: its title made one line, its start and its end.
    static BreakMarker forItem(const PlanItem &item, QString id);
    static QString defaultHandoffDir();

    // Pretty-printed JSON, keys sorted, two blanks of indent and " : " between key and value,
    // slashes as they are.
    QByteArray encoded() const;
    // Any object with the keys; further keys are ignored. "endsAt" may be missing or null; a
    // missing or mistyped other key, or a start not written as "yyyy-MM-ddTHH:mm:ssZ", makes
    // the whole text unreadable.
    static std::optional<BreakMarker> decoded(QByteArrayView json);

    // Whether this marker was written for the item: the same one-line title (canonically
    // equivalent), starts less than a second apart, and the same end in whole seconds.
    bool describes(const PlanItem &item) const;

    friend bool operator==(const BreakMarker &, const BreakMarker &) = default;
};
