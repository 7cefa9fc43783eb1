/*
 * Reads and writes a check-in as one JSON object under the same six keys; the day and both times
 * are required, while energy falls back to normal.
 */
#include "CheckIn.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

CheckIn CheckIn::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    CheckIn checkIn;
    checkIn.day = r.required<QString>("day"_L1);
    checkIn.wokeAt = r.required<int>("wokeAt"_L1);
    checkIn.sleepAt = r.required<int>("sleepAt"_L1);
    checkIn.energy = r.field("energy"_L1, Energy::Normal);
    checkIn.mustDoIDs = r.list<QString>("mustDoIDs"_L1);
    // Has no fallback moment, so a check-in stored without this time stays distinct from a
    // finished one.
    checkIn.doneAt = r.optional<QDateTime>("doneAt"_L1);
    return checkIn;
}

QJsonValue CheckIn::toJson() const
{
    return Json::ObjectWriter()
        .set("day"_L1, day)
        .set("wokeAt"_L1, wokeAt)
        .set("sleepAt"_L1, sleepAt)
        .set("energy"_L1, energy)
        .set("mustDoIDs"_L1, mustDoIDs)
        .setOptional("doneAt"_L1, doneAt)
        .object();
}
