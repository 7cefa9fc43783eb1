/*
 * Reads and writes one day's plan as a JSON object under the same six keys, with the day as the
 * one required entry.
 */
#include "DayPlan.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

DayPlan DayPlan::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    DayPlan plan;
    plan.day = r.required<QString>("day"_L1);
    plan.items = r.list<PlanItem>("items"_L1);
    plan.deferred = r.list<OpenTask>("deferred"_L1);
    plan.changes = r.list<PlanChange>("changes"_L1);
    // Has no fallback moment, so a plan stored without a check time does not appear to have been
    // checked at some date.
    plan.checkedAt = r.optional<QDateTime>("checkedAt"_L1);
    plan.sickSkipped = r.list<QString>("sickSkipped"_L1);
    return plan;
}

QJsonValue DayPlan::toJson() const
{
    return Json::ObjectWriter()
        .set("day"_L1, day)
        .set("items"_L1, items)
        .set("deferred"_L1, deferred)
        .set("changes"_L1, changes)
        .setOptional("checkedAt"_L1, checkedAt)
        .set("sickSkipped"_L1, sickSkipped)
        .object();
}
