#pragma once

// One entry of a plan's change list: what the planner (or the user) changed, and when.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QUuid>

struct PlanChange
{
    enum class Kind { Merged, Added, Moved, Split, ToTomorrow, Removed };

    // The planner derives it from the entry's content so a replan reproduces it; an entry stored
    // without one gets a random one at every read until it is saved again.
    QUuid id;
    Kind kind = Kind::Added;
    QString title;
    QString detail; // its form depends on the kind
    QDateTime at;

    static PlanChange fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const PlanChange &, const PlanChange &) = default;
    friend size_t qHash(const PlanChange &change, size_t seed = 0)
    {
        return RecordHash::combine(seed, change.id, change.kind, change.title, change.detail, change.at);
    }
};

template<> struct Json::EnumNames<PlanChange::Kind>
{
    static constexpr std::array<std::string_view, 6> names { "merged", "added", "moved", "split", "toTomorrow",
        "removed" };
};
