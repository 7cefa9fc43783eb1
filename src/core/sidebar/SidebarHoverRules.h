#pragma once

// When the resting sidebar widens under the pointer and when it narrows again. The controller
// asks on every enter and leave of the panel and when the single-shot timer of the last answer
// runs out; between those moments nothing runs, so a resting sidebar costs no wake-ups.

#include "sidebar/SidebarGeometry.h"

#include <optional>

struct HoverInput
{
    bool inStrip = false; // the pointer is inside the resting strip
    bool inExpanded = false; // … inside the expanded area
    // The sidebar is held open: it has the keyboard focus, a mouse button is down, or its detail
    // card is pinned or under the pointer.
    bool held = false;
    bool forceOpen = false;
    // Resizing or a dock drag owns the panel; hover decides nothing meanwhile.
    bool suspended = false;
    double now = 0; // monotonic seconds
};

struct HoverStep
{
    enum class Change { None, Expand, Collapse };

    SidebarHover hover;
    Change change = Change::None;
    // Ask again after this many seconds, with a fresh look at the pointer.
    std::optional<double> recheckIn;

    friend bool operator==(const HoverStep &, const HoverStep &) = default;
};

namespace SidebarHoverRules {

inline constexpr double armDelay = 0.12; // in the strip this long before widening
inline constexpr double leaveDelay = 0.3; // away this long before narrowing

HoverStep decide(const SidebarHover &hover, const HoverInput &input);

} // namespace SidebarHoverRules
