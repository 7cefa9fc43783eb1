/*
 * Converts a plan item to and from its stored JSON object, using the same keys in both directions.
 * Identifier, title, category, start, duration and source are required when reading; the flags,
 * status and postpone count have fallbacks, and the first step, action, notes and details may be
 * absent.
 */
#include "PlanItem.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

PlanItem PlanItem::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    PlanItem item;
    item.id = r.required<QString>("id"_L1);
    item.title = r.required<QString>("title"_L1);
    item.category = r.required<Category>("category"_L1);
    item.start = r.required<QDateTime>("start"_L1);
    item.duration = r.required<double>("duration"_L1);
    // These fallbacks are written out here, so they have to be kept equal to the initialisers in
    // the header by hand.
    item.isFixed = r.field("isFixed"_L1, false);
    item.isMustDo = r.field("isMustDo"_L1, false);
    item.firstStep = r.optional<QString>("firstStep"_L1);
    item.source = r.required<ItemSource>("source"_L1);
    item.sourceKeys = r.list<QString>("sourceKeys"_L1);
    // An item stored without a status counts as open, so complete and place will act on it.
    item.status = r.field("status"_L1, ItemStatus::Open);
    item.postponeCount = r.field("postponeCount"_L1, 0);
    item.action = r.optional<ItemAction>("action"_L1);
    item.notes = r.optional<QString>("notes"_L1);
    item.details = r.optional<ItemDetails>("details"_L1);
    return item;
}

QJsonValue PlanItem::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("title"_L1, title)
        .set("category"_L1, category)
        .set("start"_L1, start)
        .set("duration"_L1, duration)
        .set("isFixed"_L1, isFixed)
        .set("isMustDo"_L1, isMustDo)
        .setOptional("firstStep"_L1, firstStep)
        .set("source"_L1, source)
        .set("sourceKeys"_L1, sourceKeys)
        .set("status"_L1, status)
        .set("postponeCount"_L1, postponeCount)
        .setOptional("action"_L1, action)
        .setOptional("notes"_L1, notes)
        .setOptional("details"_L1, details)
        .object();
}
