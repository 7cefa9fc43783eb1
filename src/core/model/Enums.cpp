#include "Enums.h"

QString sourceKey(ItemSource source, const QString &identifier)
{
    return Json::rawValue(source) + u':' + identifier;
}
