#include "sidebar/SidebarHoverRules.h"

namespace SidebarHoverRules {

namespace {

enum class Branch { Force, Expanded, Idle, Arming };

Branch branch(SidebarHover &hover, const HoverInput &input)
{
    if (hover.mustLeaveStrip && !input.inStrip) {
        hover.mustLeaveStrip = false;
        if (input.forceOpen)
            return Branch::Force;
        return hover.expanded ? Branch::Expanded : Branch::Idle;
    }
    if (input.forceOpen)
        return Branch::Force;
    if (hover.expanded)
        return Branch::Expanded;
    if (!input.inStrip || hover.mustLeaveStrip)
        return Branch::Idle;
    return Branch::Arming;
}

// Times are whole milliseconds turned into seconds, whose difference can fall a rounding short of
// the delay that a timer waited for exactly; that counts as run out, or the step comes a
// millisecond late.
constexpr double rounding = 1e-9;

// Starts or continues a countdown of `delay`; true once it has run out.
bool countdown(HoverStep &step, double now, double delay)
{
    if (!step.hover.pendingSince) {
        step.hover.pendingSince = now;
        step.recheckIn = delay;
        return false;
    }
    const double waited = now - *step.hover.pendingSince;
    if (waited < delay - rounding) {
        step.recheckIn = delay - waited;
        return false;
    }
    step.hover.pendingSince.reset();
    return true;
}

} // namespace

HoverStep decide(const SidebarHover &hover, const HoverInput &input)
{
    HoverStep step { hover, HoverStep::Change::None, std::nullopt };
    if (input.suspended)
        return step;
    switch (branch(step.hover, input)) {
    case Branch::Arming:
        if (countdown(step, input.now, armDelay)) {
            step.hover.expanded = true;
            step.change = HoverStep::Change::Expand;
        }
        break;
    case Branch::Force:
        step.hover.pendingSince.reset();
        if (!step.hover.expanded)
            step.change = HoverStep::Change::Expand;
        step.hover.expanded = true;
        break;
    case Branch::Expanded:
        if (input.inStrip || input.inExpanded || input.held) {
            step.hover.pendingSince.reset();
        } else if (countdown(step, input.now, leaveDelay)) {
            step.hover.expanded = false;
            step.change = HoverStep::Change::Collapse;
        }
        break;
    case Branch::Idle:
        step.hover.pendingSince.reset();
        break;
    }
    return step;
}

} // namespace SidebarHoverRules
