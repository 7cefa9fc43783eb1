#pragma once

// Folders that only this user can reach. The runtime folder is shared by everything the user
// runs, so a demonstration's files go into a folder of their own that is checked to be ours
// before anything is written into or removed from it.

#include <QByteArray>
#include <QString>

#include <optional>

namespace PrivateFolder {

// A real folder (not a link to one), owned by this user, that nobody else may read, write or
// enter.
bool isPrivate(const QString &path);

// Makes the folder private for writing into: creates it with mode 0700 when missing (its parent
// must exist), and tightens a folder of this user that others may reach. Refuses a link, what
// is no folder and a folder of another user. Nothing on success, else why (for the log); a
// failed mode change is a failure.
std::optional<QString> prepare(const QString &path);

// Writes the bytes atomically (a new file then renamed over the old one) with `mode` set on the
// new file before its first byte. Nothing on success, else the reason.
std::optional<QString> writeFile(const QString &path, const QByteArray &bytes, unsigned mode);

// The contents of a regular file (no link, FIFO or device) of at most `limit` bytes; nothing
// for anything else. Never blocks on a FIFO.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit);

} // namespace PrivateFolder
