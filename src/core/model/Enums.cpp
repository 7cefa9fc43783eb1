/*
 * Builds source keys and tells outside item sources from our own.
 */
#include "Enums.h"

QString sourceKey(ItemSource source, const QString &identifier)
{
    return Json::rawValue(source) + u':' + identifier;
}

bool isExternal(ItemSource source)
{
    switch (source) {
    case ItemSource::AppleCalendar:
    case ItemSource::AppleReminders:
    case ItemSource::Yarvo:
    case ItemSource::Google:
        return true;
    case ItemSource::Routine:
    case ItemSource::QuickInput:
    case ItemSource::Manual:
        return false;
    }
    // Only a value outside the enumerators gets here; it counts as internal.
    return false;
}
