/*
 * Holds the wizard's answers from opening to finish. `begin` fills the draft from the settings and
 * routines, `move` and `skip` change the page, and the `finished…` functions merge the answers
 * into the state passed to them. They start from that current state, so whatever the wizard does
 * not cover passes through unchanged.
 */
#include "onboarding/OnboardingDraft.h"

#include "onboarding/BlockedAppSuggestions.h"
#include "onboarding/OnboardingSetup.h"

#include <algorithm>

OnboardingDraft OnboardingDraft::begin(const DaySettings &settings, const QList<Routine> &routines,
    const Installed &installed, std::optional<OnboardingStep> openAt, Goal blankGoal)
{
    OnboardingDraft draft;
    draft.step = openAt.value_or(OnboardingStep::Welcome);
    draft.times = settings;
    for (const Routine &routine : routines)
        draft.existingRoutineIDs.insert(routine.id);
    draft.routineSelection = OnboardingSetup::initialRoutineSelection(routines, !settings.onboardingDone);
    draft.offeredApps = settings.blockedBundleIDs;
    // Kept apart from `offeredApps` because the suggestions may also become the selection.
    // `installed` is tested before the call, since calling an empty std::function throws; without
    // it nothing is suggested.
    QStringList suggested;
    for (const QString &id : BlockedAppSuggestions::all())
        if (!draft.offeredApps.contains(id) && installed && installed(id))
            suggested.append(id);
    draft.offeredApps += suggested;
    // An empty blocked list counts as a decision once the onboarding is done: nothing is selected
    // then, although the suggestions are still offered.
    const QStringList &selected
        = settings.onboardingDone || !settings.blockedBundleIDs.isEmpty() ? settings.blockedBundleIDs : suggested;
    draft.appSelection = QSet<QString>(selected.cbegin(), selected.cend());
    draft.goal = std::move(blankGoal);
    return draft;
}

Goal OnboardingDraft::blankGoal(const QString &id, const QDateTime &start)
{
    Goal goal;
    goal.id = id;
    goal.category = Category::Focus;
    goal.start = start;
    return goal;
}

int OnboardingDraft::stepIndex() const
{
    return int(step);
}

// `stepCount` has to equal the number of pages in OnboardingStep, or the cast could leave the enum
// or the last page become unreachable. On the last page, 7 + 1 is clamped back to 7.
void OnboardingDraft::move(int delta)
{
    step = OnboardingStep(std::clamp(stepIndex() + delta, 0, stepCount - 1));
}

void OnboardingDraft::skip(const Goal &blank)
{
    if (step == OnboardingStep::Goal) {
        goal = blank;
        goalPatterns.clear();
    }
    move(1);
}

DaySettings OnboardingDraft::finishedSettings(const DaySettings &current) const
{
    DaySettings settings = current;
    settings.wakeDefault = times.wakeDefault;
    settings.sleepDefault = times.sleepDefault;
    settings.workStart = times.workStart;
    settings.workEnd = times.workEnd;
    settings.workdays = times.workdays;
    // Rebuilt by walking `offeredApps`, because the selection is a set and has no order of its
    // own.
    settings.blockedBundleIDs.clear();
    for (const QString &id : offeredApps)
        if (appSelection.contains(id))
            settings.blockedBundleIDs.append(id);
    settings.onboardingDone = true;
    return settings;
}

QList<Routine> OnboardingDraft::finishedRoutines(const QList<Routine> &current, const TextLookup &texts) const
{
    return OnboardingSetup::routines(current, routineSelection, texts);
}

QList<Goal> OnboardingDraft::finishedGoals(const QList<Goal> &current) const
{
    const Goal cleaned = cleanedGoal();
    QList<Goal> goals = current;
    const bool known = std::any_of(
        current.cbegin(), current.cend(), [&](const Goal &existing) { return existing.id == cleaned.id; });
    if (!cleaned.title.isEmpty() && !known)
        goals.append(cleaned);
    return goals;
}

// Deselecting a routine the user already has does not lower the count: with "lunch" existing and
// "lunch" and "walk" selected the result is 1, and with only "walk" selected it is 1 too.
int OnboardingDraft::addedRoutineCount() const
{
    return int(std::count_if(routineSelection.cbegin(), routineSelection.cend(),
        [this](const QString &id) { return !existingRoutineIDs.contains(id); }));
}
