#pragma once

// A table from text keys to points in time kept in the user defaults as a dictionary of seconds
// since 1970: the closed hand-offs, the announced runs and the windows already shown.

#include <QDateTime>
#include <QHash>
#include <QString>

class QSettings;

namespace DatedKeys {

// The table under `key`; empty when it is missing or any value is no number.
QHash<QString, QDateTime> read(const QSettings &defaults, const QString &key);
void write(QSettings &defaults, const QString &key, const QHash<QString, QDateTime> &table);

} // namespace DatedKeys
