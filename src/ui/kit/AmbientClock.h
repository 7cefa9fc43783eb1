#pragma once

// The one clock of the motion that runs all day (the mascot's breath, the overdue pulse, the
// weather glyph): 20 steps a second, running only while something steps on it. Everything on it
// changes at the same steps, so a breathing mascot, a pulsing mark and falling rain cost one
// redraw of the window per step, not one each at rates that never meet. Between the steps at
// which something changes the clock sleeps.

namespace AmbientClock {

inline constexpr int stepsPerSecond = 20;
inline constexpr int stepMs = 1000 / stepsPerSecond;
// The longest the clock sleeps, so that it never depends on a far prediction alone.
inline constexpr int maxSkippedSteps = stepsPerSecond;

// Something that moves on the clock.
class Stepper
{
public:
    // Brings the look up to the present; called at each step the clock wakes for.
    virtual void step() = 0;
    // How many steps from now until the look changes next: from 1 to `maxSteps`.
    virtual int stepsUntilChange(int maxSteps) const = 0;

protected:
    Stepper() = default;
    ~Stepper() = default;
    Stepper(const Stepper &) = default;
    Stepper &operator=(const Stepper &) = default;
};

// Steps `stepper` from the next step on until it is removed; adding twice is harmless.
void add(Stepper *stepper);
void remove(Stepper *stepper);

} // namespace AmbientClock
