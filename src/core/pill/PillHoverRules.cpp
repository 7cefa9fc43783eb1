/*
 * Decides the pill's next phase from the last one and a reading of the pointer and card. `decide`
 * copies the old state into a step, then `expanded` handles the unfolded card and `resting` the
 * other three phases. No clock or timer is kept here: the caller has to pass the returned `hover`
 * back in next time and ask again after `recheckIn`, or a running wait never ends.
 */
#include "pill/PillHoverRules.h"

namespace PillHoverRules {

namespace {

using Phase = PillHover::Phase;
using Change = PillHoverStep::Change;

// Readings are milliseconds as seconds: 11.6 - 11.0 falls short of 0.6 by a rounding error.
bool waitedOut(double waited, double delay)
{
    return waited + 1e-6 >= delay;
}

// Clears the wait along with the phase; a start time left over from the old phase would cut the
// next wait short.
void moveTo(PillHoverStep &step, Phase phase, Change change = Change::None)
{
    step.hover.phase = phase;
    step.hover.pendingSince.reset();
    step.change = change;
}

void expanded(PillHoverStep &step, const PillHoverInput &input)
{
    if (input.pinned) {
        // The card is already open: no animation.
        moveTo(step, Phase::Pinned);
        return;
    }
    if (input.keep || input.pressed || input.inside) {
        // Coming back, even briefly, discards the wait, so the next departure gets the full delay
        // again.
        step.hover.pendingSince.reset();
        if (input.pressed && !input.inside)
            step.recheckIn = heldRecheck;
        return;
    }
    if (!step.hover.pendingSince) {
        step.hover.pendingSince = input.now;
        step.recheckIn = foldDelay;
        return;
    }
    const double waited = input.now - *step.hover.pendingSince;
    if (waitedOut(waited, foldDelay))
        moveTo(step, Phase::Collapsed, Change::Fold);
    else
        step.recheckIn = foldDelay - waited;
}

void resting(PillHoverStep &step, const PillHoverInput &input)
{
    const Phase phase = step.hover.phase;
    if (input.pinned) {
        moveTo(step, Phase::Pinned, phase == Phase::Pinned ? Change::None : Change::Unfold);
        return;
    }
    if (phase == Phase::Pinned) {
        // The card was closed (Escape, a click elsewhere, the keyboard went away): fold at once,
        // and unfold again only after the pointer has left.
        moveTo(step, Phase::Collapsed, Change::Fold);
        step.hover.mustLeave = true;
        return;
    }
    // Skips the hover wait, and is checked before `mustLeave`, so a drag unfolds even a pill the
    // pointer has yet to leave.
    if (input.keep) {
        moveTo(step, Phase::Expanded, Change::Unfold);
        return;
    }
    if (phase == Phase::Hovering) {
        if (!input.inside) {
            moveTo(step, Phase::Collapsed);
            return;
        }
        // A missing start counts as no time waited, so the full delay is asked for below.
        const double waited = input.now - step.hover.pendingSince.value_or(input.now);
        if (step.hover.pendingSince && waitedOut(waited, unfoldDelay)) {
            moveTo(step, Phase::Expanded, Change::Unfold);
            return;
        }
        if (!step.hover.pendingSince)
            step.hover.pendingSince = input.now;
        step.recheckIn = unfoldDelay - waited;
        return;
    }
    // Only Collapsed gets this far. The hover starts its wait here and reports no change, since
    // nothing unfolds yet.
    if (input.inside && !step.hover.mustLeave) {
        step.hover.phase = Phase::Hovering;
        step.hover.pendingSince = input.now;
        step.recheckIn = unfoldDelay;
    }
}

} // namespace

PillHoverStep decide(const PillHover &hover, const PillHoverInput &input)
{
    PillHoverStep step { hover, Change::None, std::nullopt };
    // Done before the phases are handled, so that the flag set when a card closes lasts at least
    // until the next call.
    if (step.hover.mustLeave && !input.inside)
        step.hover.mustLeave = false;
    if (step.hover.phase == Phase::Expanded)
        expanded(step, input);
    else
        resting(step, input);
    return step;
}

} // namespace PillHoverRules
