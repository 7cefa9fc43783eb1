#include "sources/ListenerOwners.h"

#include "sources/ListenerTable.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace ListenerOwners {

std::optional<QList<uint>> read(const QString &host, quint16 port)
{
    std::optional<QList<uint>> owners;
    // Both tables are a few kilobytes on a desktop; IPv6 may be switched off, and then its table
    // is missing.
    for (const QString &path : { u"/proc/net/tcp"_s, u"/proc/net/tcp6"_s }) {
        QFile table(path);
        if (!table.open(QIODevice::ReadOnly))
            continue;
        if (!owners)
            owners.emplace();
        owners->append(ListenerTable::owners(table.readAll(), host, port));
    }
    return owners;
}

} // namespace ListenerOwners
