/*
 * Converts an item's action to and from JSON as a named case whose payload holds one string. Both
 * directions share the key constants, so changing one makes stored actions unreadable.
 */
#include "ItemAction.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

namespace {
// In the order of ItemAction::Kind.
constexpr QLatin1StringView linkedInListKey = "linkedInList"_L1;
constexpr QLatin1StringView urlKey = "url"_L1;
constexpr QLatin1StringView pathKey = "path"_L1;
// The url case carries one unlabelled value.
constexpr QLatin1StringView firstValueKey = "_0"_L1;
} // namespace

ItemAction ItemAction::fromJson(const QJsonValue &json)
{
    // The contact list must stay first here, because index 0 is tested for it below.
    const Json::PayloadCase found = Json::readPayloadCase(json, { linkedInListKey, urlKey });
    const Json::ObjectReader payload(found.payload);
    if (found.caseIndex == 0)
        return linkedInList(payload.required<QString>(pathKey));
    return url(payload.required<QString>(firstValueKey));
}

QJsonValue ItemAction::toJson() const
{
    switch (kind) {
    case Kind::LinkedInList:
        return Json::writePayloadCase(linkedInListKey, Json::ObjectWriter().set(pathKey, value).object());
    case Kind::Url:
        // Leaves the switch so that the return below serves this case and still ends the function
        // on every path.
        break;
    }
    return Json::writePayloadCase(urlKey, Json::ObjectWriter().set(firstValueKey, value).object());
}
