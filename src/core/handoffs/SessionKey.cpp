/*
 * Maps an identifier to its key scalar by scalar; going through UCS-4 makes a surrogate pair one
 * "_" instead of two.
 */
#include "handoffs/SessionKey.h"

#include <QList>

namespace SessionKey {

QString sanitizedID(QStringView identifier)
{
    QString key;
    key.reserve(identifier.size());
    for (const char32_t c : identifier.toUcs4()) {
        const bool plain = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9') || c == U'_'
            || c == U'-';
        key.append(plain ? QChar(char16_t(c)) : QChar(u'_'));
    }
    return key;
}

} // namespace SessionKey
