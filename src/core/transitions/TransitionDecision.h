#pragma once

// What one evaluation of the policy decides: the block to announce, the screen that should be
// up, and why the blocked applications must be hidden.

#include "model/PlanItem.h"
#include "transitions/OverlayRequest.h"

#include <QDateTime>

#include <optional>
#include <variant>

struct BannerInfo
{
    PlanItem item; // the block that starts soon
    int minutes = 1; // until it starts, rounded up, at least 1
    friend bool operator==(const BannerInfo &, const BannerInfo &) = default;
};

struct HideReason
{
    // A break block runs in hard mode and the user was sent away from work for it.
    struct HardMode
    {
        PlanItem item;
        friend bool operator==(const HardMode &, const HardMode &) = default;
    };
    struct Feierabend
    {
        int jokersRemaining = 0;
        friend bool operator==(const Feierabend &, const Feierabend &) = default;
    };
    struct SittingBreak
    {
        QDateTime until;
        friend bool operator==(const SittingBreak &, const SittingBreak &) = default;
    };

    std::variant<HardMode, Feierabend, SittingBreak> reason;

    friend bool operator==(const HideReason &, const HideReason &) = default;
};

struct TransitionDecision
{
    std::optional<BannerInfo> banner;
    std::optional<OverlayRequest> overlay;
    std::optional<HideReason> hide; // none: nothing is hidden
    friend bool operator==(const TransitionDecision &, const TransitionDecision &) = default;
};
