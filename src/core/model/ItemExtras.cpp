/*
 * Converts an item's note and attachments to and from JSON.
 */
#include "ItemExtras.h"

using namespace Qt::StringLiterals;

ItemExtras ItemExtras::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    ItemExtras extras;
    extras.attachments = r.list<Attachment>("attachments"_L1);
    extras.note = r.optional<QString>("note"_L1);
    // A missing time gets the same default as a new entry, so pruning does not take the entry for
    // freshly changed.
    extras.updatedAt = r.field("updatedAt"_L1, distantPast());
    return extras;
}

QJsonValue ItemExtras::toJson() const
{
    return Json::ObjectWriter()
        .set("attachments"_L1, attachments)
        .setOptional("note"_L1, note)
        .set("updatedAt"_L1, updatedAt)
        .object();
}
