#pragma once

// What saving an inline editor does to the stored lists. An editor works on a copy taken when it
// opened; meanwhile the row's switch may have flipped the routine, or the day change may have
// banked a goal's steps. So a save lays only the fields the form edits onto the record as it is
// stored now, and everything else comes from the store.

#include "model/Goal.h"
#include "model/Routine.h"

#include <QList>
#include <QString>

#include <optional>

namespace WeeklyEdits {

// A title on one line: every line break (CR, LF, CR LF, NEL, U+2028, U+2029, vertical tab, form
// feed) becomes one blank, so a pasted title reads like one typed in a single-line field.
QString oneLineTitle(const QString &title);
// Whether a title holds more than white space and line breaks.
bool hasTitle(const QString &title);

// The stored routine with the form's fields of the draft: title (on one line), category,
// duration, weekdays, interval, window, anchor and first step. Identifier, switch and action stay.
Routine appliedRoutine(const Routine &stored, const Routine &draft);
// The list with the draft saved in place of the first routine of its identifier; nothing when no
// routine has that identifier any more.
std::optional<QList<Routine>> savedRoutines(const QList<Routine> &stored, const Routine &draft);

// The stored goal with the editor's fields of a cleaned draft: title (on one line), category,
// why, payoff, patterns, deadline and percent. Identifier, steps and start stay.
Goal appliedGoal(const Goal &stored, const Goal &cleaned);
// The list with the cleaned draft saved in place of the first goal of its identifier, or
// appended whole when none has it (a new goal, or one deleted meanwhile).
QList<Goal> savedGoals(const QList<Goal> &stored, const Goal &cleaned);

} // namespace WeeklyEdits
