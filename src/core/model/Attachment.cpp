#include "Attachment.h"

#include <QTimeZone>

using namespace Qt::StringLiterals;

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

Attachment Attachment::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    Attachment attachment;
    attachment.id = r.field("id"_L1, QString());
    attachment.kind = r.required<Kind>("kind"_L1);
    attachment.name = r.field("name"_L1, QString());
    attachment.location = r.required<QString>("location"_L1);
    attachment.addedAt = r.field("addedAt"_L1, distantPast());
    return attachment;
}

QJsonValue Attachment::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("kind"_L1, kind)
        .set("name"_L1, name)
        .set("location"_L1, location)
        .set("addedAt"_L1, addedAt)
        .object();
}
