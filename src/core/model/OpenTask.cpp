/*
 * Converts an open task to and from its stored JSON object, using the same keys in both
 * directions. Reading tells apart fields that must be present, fields that fall back to a default,
 * and optionals that may stay empty.
 */
#include "OpenTask.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

OpenTask OpenTask::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    // A default-built task supplies the fallbacks, so they follow the initialisers in the header:
    // without a stored minChunk the task gets 1800 seconds.
    const OpenTask defaults;
    OpenTask task;
    task.id = r.required<QString>("id"_L1);
    task.title = r.required<QString>("title"_L1);
    task.category = r.required<Category>("category"_L1);
    task.estimate = r.required<double>("estimate"_L1);
    task.deadline = r.optional<QDateTime>("deadline"_L1);
    task.source = r.required<ItemSource>("source"_L1);
    task.sourceKeys = r.list<QString>("sourceKeys"_L1);
    task.postponeCount = r.field("postponeCount"_L1, defaults.postponeCount);
    task.splittable = r.field("splittable"_L1, defaults.splittable);
    task.minChunk = r.field("minChunk"_L1, defaults.minChunk);
    task.firstStep = r.optional<QString>("firstStep"_L1);
    task.notBeforeDay = r.optional<QString>("notBeforeDay"_L1);
    return task;
}

// A new field needs a line here, in fromJson and in the header's qHash; the defaulted == picks it
// up by itself.
QJsonValue OpenTask::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("title"_L1, title)
        .set("category"_L1, category)
        .set("estimate"_L1, estimate)
        .setOptional("deadline"_L1, deadline)
        .set("source"_L1, source)
        .set("sourceKeys"_L1, sourceKeys)
        .set("postponeCount"_L1, postponeCount)
        .set("splittable"_L1, splittable)
        .set("minChunk"_L1, minChunk)
        .setOptional("firstStep"_L1, firstStep)
        .setOptional("notBeforeDay"_L1, notBeforeDay)
        .object();
}
