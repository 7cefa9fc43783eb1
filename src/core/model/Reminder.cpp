/*
 * Turns a reminder into a JSON object and back under the same seven keys, so a field added to one
 * direction must be added to the other or it is lost.
 */
#include "Reminder.h"

using namespace Qt::StringLiterals;

Reminder Reminder::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    Reminder reminder;
    reminder.id = r.required<QString>("id"_L1);
    reminder.title = r.required<QString>("title"_L1);
    reminder.due = r.required<QDateTime>("due"_L1);
    // The three keys above must decode or the whole reminder fails; without the next two it never
    // repeats.
    reminder.repeats = r.field("repeats"_L1, ReminderRepeat::Never);
    reminder.everyMonths = r.field("everyMonths"_L1, 1);
    reminder.doneAt = r.optional<QDateTime>("doneAt"_L1);
    reminder.followUpID = r.optional<QString>("followUpID"_L1);
    return reminder;
}

QJsonValue Reminder::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("title"_L1, title)
        .set("due"_L1, due)
        .set("repeats"_L1, repeats)
        .set("everyMonths"_L1, everyMonths)
        .setOptional("doneAt"_L1, doneAt)
        .setOptional("followUpID"_L1, followUpID)
        .object();
}
