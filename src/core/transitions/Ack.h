#pragma once

// One acknowledgement of one plan item, kept in the day memory for the rest of the day: it
// holds back the item's banner, block-start screen, escalation or postpone-limit screen, and
// switches hard-mode hiding on (escalation) or off (away).

#include "model/RecordHash.h"

#include <QJsonValue>
#include <QString>

struct Ack
{
    enum class Kind { Banner, Overlay, Escalation, Away, PostponeLimit };

    Kind kind = Kind::Banner;
    QString itemID;

    static Ack banner(const QString &id) { return { Kind::Banner, id }; }
    static Ack overlay(const QString &id) { return { Kind::Overlay, id }; }
    static Ack escalation(const QString &id) { return { Kind::Escalation, id }; }
    static Ack away(const QString &id) { return { Kind::Away, id }; }
    static Ack postponeLimit(const QString &id) { return { Kind::PostponeLimit, id }; }

    // {"<kind>": {"_0": "<item id>"}}. An object with anything but exactly one key naming a kind
    // fails with "Invalid number of keys found, expected one.".
    static Ack fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const Ack &, const Ack &) = default;
    // Only for a stable order of the stored set.
    friend bool operator<(const Ack &a, const Ack &b)
    {
        return a.kind != b.kind ? a.kind < b.kind : a.itemID < b.itemID;
    }
    friend size_t qHash(const Ack &ack, size_t seed = 0) { return RecordHash::combine(seed, ack.kind, ack.itemID); }
};
