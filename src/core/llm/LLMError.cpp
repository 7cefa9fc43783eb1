/*
 * Names each kind of error in a fixed word, adding the code only for the two kinds that carry one.
 */
#include "LLMError.h"

using namespace Qt::StringLiterals;

QString LLMError::describe() const
{
    switch (kind) {
    case Kind::Network:
        return u"network(%1)"_s.arg(code);
    case Kind::Http:
        return u"http(%1)"_s.arg(code);
    case Kind::NoProvider:
        return u"noProvider"_s;
    case Kind::InvalidResponse:
        return u"invalidResponse"_s;
    case Kind::EmptyResponse:
        return u"emptyResponse"_s;
    }
    return {};
}
