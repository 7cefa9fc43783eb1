/*
 * Turns the draft into the symbol and text rows of the summary. Nothing is cached or changed, so
 * the rows have to be asked for again after the draft changes. The values go to the text lookup as
 * arguments, with times already formatted as clock text.
 */
#include "onboarding/OnboardingRecap.h"

#include "support/MinuteOfDay.h"

using namespace Qt::StringLiterals;

namespace OnboardingRecap {

namespace {

// The table "Onboarding"; named as the views name its lookup, so the key scan knows the table.
QString LO(const QString &key, const UiTexts &texts, const QVariantList &arguments)
{
    return texts.text(key, arguments);
}

} // namespace

QList<RecapRow> rows(const OnboardingDraft &draft, const UiTexts &texts)
{
    using MinuteOfDay::clockText;
    QList<RecapRow> rows {
        { u"sun.max"_s,
            LO(u"onboarding.done.day"_s, texts,
                { clockText(draft.times.wakeDefault), clockText(draft.times.sleepDefault) }) },
        { u"briefcase"_s,
            LO(u"onboarding.done.work"_s, texts,
                { clockText(draft.times.workStart), clockText(draft.times.workEnd) }) },
        { u"repeat"_s, LO(u"onboarding.done.routines"_s, texts, { draft.addedRoutineCount() }) },
    };
    // The cleaned goal is what `finishedGoals` tests and stores too, so a title that cleaning
    // empties gets no row.
    const Goal goal = draft.cleanedGoal();
    if (!goal.title.isEmpty())
        rows.append({ u"scope"_s, LO(u"onboarding.done.goal"_s, texts, { goal.title }) });
    // Narrowed to int so that the argument has the same type as the routine count.
    rows.append({ u"lock"_s, LO(u"onboarding.done.apps"_s, texts, { int(draft.appSelection.size()) }) });
    return rows;
}

} // namespace OnboardingRecap
