#include "sidebar/DisplayId.h"

#include <QByteArray>
#include <QString>

namespace DisplayId {

quint32 of(QStringView screenName)
{
    constexpr quint32 basis = 0x811c9dc5u;
    constexpr quint32 prime = 0x01000193u;
    quint32 hash = basis;
    for (const char byte : screenName.toUtf8()) {
        hash ^= quint8(byte);
        hash *= prime; // wraps modulo 2^32, as the hash wants
    }
    return hash;
}

} // namespace DisplayId
