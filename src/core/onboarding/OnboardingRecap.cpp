#include "onboarding/OnboardingRecap.h"

#include "support/MinuteOfDay.h"

using namespace Qt::StringLiterals;

namespace OnboardingRecap {

QList<RecapRow> rows(const OnboardingDraft &draft, const UiTexts &texts)
{
    using MinuteOfDay::clockText;
    QList<RecapRow> rows {
        { u"sun.max"_s,
            texts.text(u"onboarding.done.day"_s,
                { clockText(draft.times.wakeDefault), clockText(draft.times.sleepDefault) }) },
        { u"briefcase"_s,
            texts.text(
                u"onboarding.done.work"_s, { clockText(draft.times.workStart), clockText(draft.times.workEnd) }) },
        { u"repeat"_s, texts.text(u"onboarding.done.routines"_s, { draft.addedRoutineCount() }) },
    };
    const Goal goal = draft.cleanedGoal();
    if (!goal.title.isEmpty())
        rows.append({ u"scope"_s, texts.text(u"onboarding.done.goal"_s, { goal.title }) });
    rows.append({ u"lock"_s, texts.text(u"onboarding.done.apps"_s, { int(draft.appSelection.size()) }) });
    return rows;
}

} // namespace OnboardingRecap
