/*
 * Builds the health and work questions from the stored state and a draft answer. block first
 * resolves the answer against the offered ones, then applies it to get a preview state, and reads
 * the work question from that preview.
 */
#include "checkin/HealthQuestions.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace HealthQuestions {

QList<HealthAnswer> answers(const HealthState &current)
{
    if (current.status.isSick())
        return { HealthAnswer::Recovered, HealthAnswer::Better, HealthAnswer::StillSick };
    return { HealthAnswer::Good, HealthAnswer::Unwell, HealthAnswer::Sick };
}

HealthAnswer defaultAnswer(const HealthState &current)
{
    return current.status.isSick() ? HealthAnswer::StillSick : HealthAnswer::Good;
}

HealthAnswer resolved(HealthAnswer answer, const HealthState &current)
{
    // With a sick stored state, a left-over Good is not among the three offered answers and
    // becomes StillSick.
    return answers(current).contains(answer) ? answer : defaultAnswer(current);
}

bool workAllowed(const HealthState &state)
{
    if (state.canWork)
        return *state.canWork;
    return !(state.status.isSick() && state.status.severity == SickSeverity::Heavy);
}

QString answerKey(HealthAnswer answer)
{
    return "health.answer."_L1 + Json::rawValue(answer);
}

Block block(const HealthState &current, HealthAnswer answer, std::optional<bool> canWork, const QString &today)
{
    const HealthAnswer chosen = resolved(answer, current);
    // The work question follows the drafted answer, so it can appear while the stored state is
    // still healthy; current itself stays unchanged.
    const HealthState preview = current.answering(chosen, canWork, today);
    Block result;
    result.questionKey = current.status.isSick() ? u"health.question.fit"_s : u"health.question.how"_s;
    for (const HealthAnswer offered : answers(current))
        result.choices.append({ offered, answerKey(offered), offered == chosen });
    result.asksWork = preview.status.isSick();
    result.workAllowed = workAllowed(preview);
    return result;
}

} // namespace HealthQuestions
