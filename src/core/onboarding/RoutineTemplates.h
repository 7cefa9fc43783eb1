#pragma once

// The routines a new user can adopt with one click in the onboarding. An adopted template
// becomes a routine with the template's id ("lunch", "walk" …), which is how the onboarding
// knows later which templates the user already has.

#include "model/Routine.h"
#include "planner/TextLookup.h"

#include <QList>
#include <QSet>
#include <QString>

namespace RoutineTemplates {

// The seven templates in their fixed order, titles and first steps looked up in the table "Core"
// (German defaults) at the moment of the call, so they follow the current language.
QList<Routine> all(const TextLookup &texts);
// The templates that start selected for a new user.
const QSet<QString> &preselectedIDs();
// Monday to Friday (Sunday = 1), the days of the learning template.
const QSet<int> &workdays();

} // namespace RoutineTemplates
