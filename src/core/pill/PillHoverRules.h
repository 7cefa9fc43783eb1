#pragma once

// When the status pill unfolds into its card under the pointer and when it folds again. The
// controller asks on the pill window's enter and leave, on changes of the card (pinned, asking
// for the keyboard), of the window's activity and of the content, and when the single-shot wait
// of the last answer runs out; between those moments nothing runs, so a shown pill costs no
// wake-ups however long it stands.

#include <optional>

struct PillHover
{
    enum class Phase { Collapsed, Hovering, Expanded, Pinned };

    Phase phase = Phase::Collapsed;
    // Monotonic seconds: when the current wait began.
    std::optional<double> pendingSince;
    // The pointer has to leave the pill before a new hover can begin.
    bool mustLeave = false;

    // The pill is in use whenever it is not collapsed: the engine's changes wait meanwhile.
    bool inUse() const { return phase != Phase::Collapsed; }

    friend bool operator==(const PillHover &, const PillHover &) = default;
};

struct PillHoverInput
{
    bool inside = false; // the pill is shown and the pointer is over it
    bool pressed = false; // some mouse button is down
    bool keep = false; // a drag entered the pill, or the preview holds it open
    bool pinned = false; // the card has a pinned item
    double now = 0; // monotonic seconds
};

struct PillHoverStep
{
    enum class Change { None, Unfold, Fold };

    PillHover hover;
    Change change = Change::None;
    // Ask again after this many seconds, with one fresh look at the pointer.
    std::optional<double> recheckIn;

    // The pill lies folded after this step: a change of the engine that waited may run now.
    bool collapsed() const { return hover.phase == PillHover::Phase::Collapsed; }

    friend bool operator==(const PillHoverStep &, const PillHoverStep &) = default;
};

namespace PillHoverRules {

inline constexpr double unfoldDelay = 0.25; // resting on the pill this long unfolds it
inline constexpr double foldDelay = 0.6; // away from the card this long folds it
// While a button is held outside the pill no event tells when it comes up: look this often.
inline constexpr double heldRecheck = 0.5;

PillHoverStep decide(const PillHover &hover, const PillHoverInput &input);

} // namespace PillHoverRules
