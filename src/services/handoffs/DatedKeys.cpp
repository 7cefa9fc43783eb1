/*
 * Converts between date tables and a settings dictionary of seconds, with milliseconds as the
 * fraction.
 */
#include "handoffs/DatedKeys.h"

#include <QSettings>
#include <QVariantMap>

namespace DatedKeys {

QHash<QString, QDateTime> read(const QSettings &defaults, const QString &key)
{
    QHash<QString, QDateTime> table;
    const QVariantMap stored = defaults.value(key).toMap();
    for (auto entry = stored.cbegin(); entry != stored.cend(); ++entry) {
        // One unusable value discards the entire table, entries already converted included.
        bool number = false;
        const double seconds = entry.value().toDouble(&number);
        // A text that happens to hold digits is still another shape.
        if (!number || entry.value().typeId() == QMetaType::QString)
            return {};
        // A stored 1.5 becomes 1500 ms after the epoch, in UTC.
        table.insert(entry.key(), QDateTime::fromMSecsSinceEpoch(qint64(seconds * 1000), Qt::UTC));
    }
    return table;
}

void write(QSettings &defaults, const QString &key, const QHash<QString, QDateTime> &table)
{
    // Built from scratch, so keys gone from the table vanish from the settings too.
    QVariantMap stored;
    for (auto entry = table.cbegin(); entry != table.cend(); ++entry)
        stored.insert(entry.key(), double(entry.value().toMSecsSinceEpoch()) / 1000.0);
    defaults.setValue(key, stored);
}

} // namespace DatedKeys
