/*
 * Converts a dismissal to and from JSON. A missing "due" means the struck task had no deadline,
 * while a present one must be a readable date.
 */
#include "Dismissal.h"

using namespace Qt::StringLiterals;

Dismissal Dismissal::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    Dismissal dismissal;
    if (r.has("due"_L1))
        dismissal.due = r.required<QDateTime>("due"_L1);
    dismissal.at = r.required<QDateTime>("at"_L1);
    return dismissal;
}

QJsonValue Dismissal::toJson() const
{
    return Json::ObjectWriter().setOptional("due"_L1, due).set("at"_L1, at).object();
}
