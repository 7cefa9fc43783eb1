#pragma once

// The lines of the wizard's last page: what finishing will store, computed from the draft as it
// stands. Texts come from the table "Onboarding" through the lookup given.

#include "onboarding/OnboardingDraft.h"
#include "views/UiTexts.h"

#include <QList>
#include <QString>

struct RecapRow
{
    QString symbol;
    QString text;
    friend bool operator==(const RecapRow &, const RecapRow &) = default;
};

namespace OnboardingRecap {

// Day, work, routines added, the goal (only with a title) and the blocked applications.
QList<RecapRow> rows(const OnboardingDraft &draft, const UiTexts &onboardingTexts);

} // namespace OnboardingRecap
