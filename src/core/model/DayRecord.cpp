/*
 * Reads and writes one day's history as a JSON object in which only the day is required. Counters
 * fall back to zero, sickness to false and the maps to empty, so a record that lacks them reads as
 * a day on which nothing was counted.
 */
#include "DayRecord.h"

#include "support/Json.h"

using namespace Qt::StringLiterals;

DayRecord DayRecord::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    DayRecord record;
    record.day = r.required<QString>("day"_L1);
    record.doneRoutineIDs = r.list<QString>("doneRoutineIDs"_L1);
    // Maps are one value each: a single bad entry makes the whole map bad.
    record.minutesByCategory = r.field("minutesByCategory"_L1, QMap<QString, int>());
    // Each counter falls back on its own, so a missing joker count leaves the stored screen
    // minutes intact.
    record.screenMinutes = r.field("screenMinutes"_L1, 0);
    record.postponed = r.field("postponed"_L1, 0);
    record.jokersUsed = r.field("jokersUsed"_L1, 0);
    record.sick = r.field("sick"_L1, false);
    record.goalSteps = r.field("goalSteps"_L1, QMap<QString, int>());
    return record;
}

QJsonValue DayRecord::toJson() const
{
    return Json::ObjectWriter()
        .set("day"_L1, day)
        .set("doneRoutineIDs"_L1, doneRoutineIDs)
        .set("minutesByCategory"_L1, minutesByCategory)
        .set("screenMinutes"_L1, screenMinutes)
        .set("postponed"_L1, postponed)
        .set("jokersUsed"_L1, jokersUsed)
        .set("sick"_L1, sick)
        .set("goalSteps"_L1, goalSteps)
        .object();
}
