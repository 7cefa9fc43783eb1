#pragma once

// The health question and the work question, as the check-in form and the health popover ask
// them. Which answers are offered depends on whether the stored state is healthy or sick; an
// answer left over from the other kind of day counts as that state's default, so the questions
// and the stored result never disagree.

#include "model/HealthState.h"

#include <QList>
#include <QString>

#include <optional>

namespace HealthQuestions {

// The answers offered for a stored state, in display order.
QList<HealthAnswer> answers(const HealthState &current);
HealthAnswer defaultAnswer(const HealthState &current);
// The answer when it is among those offered for the state, else the state's default.
HealthAnswer resolved(HealthAnswer answer, const HealthState &current);
// Whether a state allows reduced work: its work answer when given, otherwise every state but a
// heavy sickness.
bool workAllowed(const HealthState &state);
// "health.answer." and the answer's name.
QString answerKey(HealthAnswer answer);

struct Choice
{
    HealthAnswer answer = HealthAnswer::Good;
    QString labelKey;
    bool chosen = false;
    friend bool operator==(const Choice &, const Choice &) = default;
};

// What the block shows for a draft: the first question's title key and choices, and whether the
// work question follows and which of its two choices is the chosen one.
struct Block
{
    QString questionKey;
    QList<Choice> choices;
    bool asksWork = false;
    bool workAllowed = true;
    friend bool operator==(const Block &, const Block &) = default;
};

Block block(const HealthState &current, HealthAnswer answer, std::optional<bool> canWork, const QString &today);

} // namespace HealthQuestions
