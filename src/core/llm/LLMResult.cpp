/*
 * Tries the variant's alternatives in turn; what is neither text nor error must be cancelled.
 */
#include "LLMResult.h"

using namespace Qt::StringLiterals;

QString LLMResult::describe() const
{
    if (const QString *answer = text())
        return u"answer: "_s + *answer;
    if (const LLMError *failure = error())
        return u"error: "_s + failure->describe();
    return u"cancelled"_s;
}
