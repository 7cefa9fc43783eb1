#pragma once

// The judgement of a reason to unlock the work applications after work: the fixed instructions
// for the language model, the text it is given about the evening (the plan, the routines and the
// typed reason, which it is told to read as data only), and the reading of its answer.

#include "model/DaySettings.h"
#include "model/PlanItem.h"
#include "model/Routine.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>
#include <variant>

// What the model decided: allow or deny, for how long, and one sentence for the user.
struct WhyVerdict
{
    bool allow = false;
    int minutes = 5; // 5 … 60
    QString reply; // trimmed, never empty, at most 200 characters
    friend bool operator==(const WhyVerdict &, const WhyVerdict &) = default;
};
// No provider has a key to ask with.
struct WhyNoProvider
{
    friend bool operator==(const WhyNoProvider &, const WhyNoProvider &) = default;
};
// Every other way a judgement ends without an answer that could be read.
struct WhyFailed
{
    friend bool operator==(const WhyFailed &, const WhyFailed &) = default;
};
using WhyOutcome = std::variant<WhyVerdict, WhyNoProvider, WhyFailed>;

namespace WhyPrompt {

// The model's fixed instructions.
QString systemPrompt();

// What the model is told: now, the work end, today's plan, today's routines and the reason as
// data (trimmed and cut to 500 characters). The reason and the titles cannot close the data
// block: runs of "<" or ">" in them are broken up by blanks, and titles keep to one line.
QString userPrompt(const QString &reason, const QDateTime &now, const QList<PlanItem> &items,
    const QList<Routine> &routines, const DaySettings &settings, const Calendar &calendar);

// The verdict in the model's answer, which may wrap its JSON object in prose; none when there is
// no object with a boolean "allow", a whole number "minutes" and a non-blank text "reply".
std::optional<WhyVerdict> parse(const QString &reply);

} // namespace WhyPrompt
