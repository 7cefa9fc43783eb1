#pragma once

// The wizard's answers, kept apart from the state until the user finishes: nothing of a draft
// reaches the state before `finished…` is asked for, so leaving the wizard changes nothing.

#include "model/DaySettings.h"
#include "model/Goal.h"
#include "model/Routine.h"
#include "onboarding/OnboardingStep.h"
#include "planner/TextLookup.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

struct OnboardingDraft
{
    static constexpr int stepCount = 8;

    OnboardingStep step = OnboardingStep::Welcome;
    // A full copy of the settings; the times page edits the day times and the workdays.
    DaySettings times;
    QSet<QString> routineSelection;
    // The ids of the routines the user had when the wizard opened.
    QSet<QString> existingRoutineIDs;
    // Identifiers the apps page lists, in display order.
    QStringList offeredApps;
    QSet<QString> appSelection;
    Goal goal;
    QString goalPatterns;

    // Whether an application of the given stored identifier is installed.
    using Installed = std::function<bool(const QString &appId)>;

    // The draft of a wizard opened over these settings and routines, on `openAt` when given.
    // Blocked applications come first among the offered ones, then each installed suggestion
    // not yet blocked; a new user starts with every such suggestion selected, anyone else with
    // the blocked list.
    static OnboardingDraft begin(const DaySettings &settings, const QList<Routine> &routines,
        const Installed &installed, std::optional<OnboardingStep> openAt, Goal blankGoal);
    // A goal with nothing typed yet: focus, no texts.
    static Goal blankGoal(const QString &id, const QDateTime &start);

    int stepIndex() const;
    // One page forward or back, clamped to the first and last.
    void move(int delta);
    // Leaves the page without its answer: on the goal page the typed goal is thrown away.
    void skip(const Goal &blankGoal);

    // What the finish writes, each from what the state holds at that moment.
    // The current settings with the draft's day times and workdays, the selected offered
    // applications in offered order as the blocked list, and the onboarding done.
    DaySettings finishedSettings(const DaySettings &current) const;
    QList<Routine> finishedRoutines(const QList<Routine> &current, const TextLookup &texts) const;
    // The goals with the cleaned draft goal appended, unless its title is blank or its id is
    // already there.
    QList<Goal> finishedGoals(const QList<Goal> &current) const;
    Goal cleanedGoal() const { return goal.cleaned(goalPatterns); }
    // How many templates the finish adds.
    int addedRoutineCount() const;
};
