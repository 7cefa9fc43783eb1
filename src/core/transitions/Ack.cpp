/*
 * Converts an acknowledgement to and from a JSON object whose only key names the kind and whose
 * payload holds the item id.
 */
#include "transitions/Ack.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace {

// Must keep the order of `Ack::Kind`: reading casts the position to the kind and writing indexes
// by it, so "away" at 3 is `Kind::Away`.
const std::initializer_list<QLatin1StringView> kindNames { "banner"_L1, "overlay"_L1, "escalation"_L1, "away"_L1,
    "postponeLimit"_L1 };

} // namespace

Ack Ack::fromJson(const QJsonValue &json)
{
    // Extra keys beside the kind make the object ambiguous, just like two kinds would.
    if (json.isObject() && json.toObject().size() != 1)
        Json::fail(Json::DecodeError::Kind::TypeMismatch, u"Invalid number of keys found, expected one."_s);
    const Json::PayloadCase found = Json::readPayloadCase(json, kindNames);
    return { Kind(found.caseIndex), Json::ObjectReader(found.payload).required<QString>("_0"_L1) };
}

QJsonValue Ack::toJson() const
{
    return Json::writePayloadCase(*(kindNames.begin() + int(kind)), QJsonObject { { u"_0"_s, itemID } });
}
