#pragma once

// How the routine templates meet the user's own routines: which start selected, and how the
// chosen ones join. An existing routine is never replaced or removed.

#include "model/Routine.h"
#include "planner/TextLookup.h"

#include <QList>
#include <QSet>
#include <QString>

namespace OnboardingSetup {

// A new user (`fresh`: the onboarding was never finished) without routines starts with the
// preselected templates; anyone else with exactly the templates already adopted.
QSet<QString> initialRoutineSelection(const QList<Routine> &existing, bool fresh);

// The existing routines unchanged, then each chosen template whose id no routine has yet, in
// template order.
QList<Routine> routines(const QList<Routine> &existing, const QSet<QString> &chosen, const TextLookup &texts);

} // namespace OnboardingSetup
