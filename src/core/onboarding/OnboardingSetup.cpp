/*
 * Compares templates and user routines by id alone, so a routine the user has renamed still counts
 * as its template. One function derives the starting selection, the other appends what was chosen.
 */
#include "onboarding/OnboardingSetup.h"

#include "onboarding/RoutineTemplates.h"

namespace OnboardingSetup {

namespace {

QSet<QString> idsOf(const QList<Routine> &routines)
{
    QSet<QString> ids;
    for (const Routine &routine : routines)
        ids.insert(routine.id);
    return ids;
}

} // namespace

QSet<QString> initialRoutineSelection(const QList<Routine> &existing, bool fresh)
{
    if (fresh && existing.isEmpty())
        return RoutineTemplates::preselectedIDs();
    const QSet<QString> existingIDs = idsOf(existing);
    QSet<QString> selected;
    // Only the ids are used here, so the German defaults serve and the user's language does not
    // matter.
    for (const Routine &routine : RoutineTemplates::all(CoreTexts::germanDefault))
        if (existingIDs.contains(routine.id))
            selected.insert(routine.id);
    return selected;
}

QList<Routine> routines(const QList<Routine> &existing, const QSet<QString> &chosen, const TextLookup &texts)
{
    const QSet<QString> existingIDs = idsOf(existing);
    QList<Routine> result = existing;
    // Walking the templates instead of `chosen` gives a stable order, and a chosen id that no
    // template has is ignored.
    for (const Routine &routine : RoutineTemplates::all(texts))
        if (chosen.contains(routine.id) && !existingIDs.contains(routine.id))
            result.append(routine);
    return result;
}

} // namespace OnboardingSetup
