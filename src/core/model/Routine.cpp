#include "Routine.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

Routine Routine::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    const Routine defaults;
    Routine routine;
    // The required keys come first, so a broken routine fails before its optional keys are read.
    routine.id = r.required<QString>("id"_L1);
    routine.title = r.required<QString>("title"_L1);
    routine.category = r.required<Category>("category"_L1);
    routine.duration = r.required<double>("duration"_L1);
    routine.windowStart = r.required<int>("windowStart"_L1);
    routine.windowEnd = r.required<int>("windowEnd"_L1);
    // The weekday set is one value: a single bad element makes all of it bad.
    routine.weekdays = r.field("weekdays"_L1, defaults.weekdays);
    routine.everyNthDay = r.optional<int>("everyNthDay"_L1);
    routine.firstStep = r.optional<QString>("firstStep"_L1);
    routine.action = r.optional<ItemAction>("action"_L1);
    routine.enabled = r.field("enabled"_L1, defaults.enabled);
    routine.anchor = r.field("anchor"_L1, defaults.anchor);
    return routine;
}

QJsonValue Routine::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("title"_L1, title)
        .set("category"_L1, category)
        .set("duration"_L1, duration)
        .set("weekdays"_L1, weekdays)
        .setOptional("everyNthDay"_L1, everyNthDay)
        .set("windowStart"_L1, windowStart)
        .set("windowEnd"_L1, windowEnd)
        .setOptional("firstStep"_L1, firstStep)
        .setOptional("action"_L1, action)
        .set("enabled"_L1, enabled)
        .set("anchor"_L1, anchor)
        .object();
}
