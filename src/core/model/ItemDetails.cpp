#include "ItemDetails.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

ItemDetails ItemDetails::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    ItemDetails details;
    details.calendarName = r.optional<QString>("calendarName"_L1);
    details.location = r.optional<QString>("location"_L1);
    details.notes = r.optional<QString>("notes"_L1);
    details.url = r.optional<QString>("url"_L1);
    details.deadline = r.optional<QDateTime>("deadline"_L1);
    return details;
}

QJsonValue ItemDetails::toJson() const
{
    return Json::ObjectWriter()
        .setOptional("calendarName"_L1, calendarName)
        .setOptional("location"_L1, location)
        .setOptional("notes"_L1, notes)
        .setOptional("url"_L1, url)
        .setOptional("deadline"_L1, deadline)
        .object();
}

ItemDetails ItemDetails::filled(const std::optional<ItemDetails> &other) const
{
    if (!other)
        return *this;
    ItemDetails result = *this;
    if (!result.calendarName)
        result.calendarName = other->calendarName;
    if (!result.location)
        result.location = other->location;
    if (!result.notes)
        result.notes = other->notes;
    if (!result.url)
        result.url = other->url;
    if (!result.deadline)
        result.deadline = other->deadline;
    return result;
}
