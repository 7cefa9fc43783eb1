#pragma once

// The full-screen screen the policy wants up now, with what the screen shows. A new request
// replaces a screen that is up only when it is of another kind with strictly higher priority.

#include "model/PlanItem.h"
#include "transitions/SittingTracker.h"

#include <QList>

#include <optional>
#include <variant>

struct FeierabendInfo
{
    int jokersRemaining = 0; // never below 0
    int jokersTotal = 0;
    int jokerMinutes = 0; // what one joker unlocks
    QList<PlanItem> evening; // at most 3 of today's open items from now on, earliest first
    int doneCount = 0;
    int totalCount = 0; // today's items of every status
    friend bool operator==(const FeierabendInfo &, const FeierabendInfo &) = default;
};

struct BlockStartInfo
{
    PlanItem item;
    std::optional<PlanItem> previous; // the open block that ended last, at most 30 minutes ago
    std::optional<PlanItem> next; // the open block that starts next after `item`
    int secondsRemaining = 1; // rounded up, at least 1
    int totalSeconds = 0;
    friend bool operator==(const BlockStartInfo &, const BlockStartInfo &) = default;
};

struct SittingInfo
{
    int seconds = 0; // fraction cut off
    QList<SittingTracker::Segment> segments;
    friend bool operator==(const SittingInfo &, const SittingInfo &) = default;
};

struct OverlayRequest
{
    // What the engine remembers as showing; the check-in ritual is presented by the engine itself
    // and has no request of its own.
    enum class Kind { Checkout, Feierabend, Escalation, PostponeLimit, BlockStart, SittingGuard, WhyPrompt, CheckIn };

    struct Checkout
    {
        bool canExtend = true; // the work day was not extended today
        friend bool operator==(const Checkout &, const Checkout &) = default;
    };
    struct Escalation
    {
        PlanItem item; // the running break block
        int seconds = 20; // the countdown, 5 to 20
        friend bool operator==(const Escalation &, const Escalation &) = default;
    };
    struct PostponeLimit
    {
        PlanItem item;
        friend bool operator==(const PostponeLimit &, const PostponeLimit &) = default;
    };
    struct WhyPrompt
    {
        friend bool operator==(const WhyPrompt &, const WhyPrompt &) = default;
    };

    // In the order of the kinds.
    using Payload
        = std::variant<Checkout, FeierabendInfo, Escalation, PostponeLimit, BlockStartInfo, SittingInfo, WhyPrompt>;
    Payload payload;

    Kind kind() const { return Kind(payload.index()); }
    int priority() const;

    friend bool operator==(const OverlayRequest &, const OverlayRequest &) = default;
};

inline size_t qHash(OverlayRequest::Kind kind, size_t seed = 0)
{
    return qHash(int(kind), seed);
}
