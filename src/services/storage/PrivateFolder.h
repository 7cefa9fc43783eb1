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

// Makes the folder ready for writing into: creates it with mode 0700 when missing (its parent
// must exist). Refuses a link, what is no folder, a folder of another user and one that others
// may reach: a folder found open stays as it was found, since what it holds may be anybody's.
// Nothing on success, else why (for the log).
std::optional<QString> prepare(const QString &path);

enum class Replace {
    Any, // replaces a regular file at the name
    Never, // fails with EEXIST when anything is there
};

// Writes the bytes atomically: into a new file in the same folder, with `mode` set on it before
// its first byte, then renamed over the name. The folder is opened without following a link,
// and a link at the name is refused, never followed: the bytes land in that folder under that
// name or nowhere. Nothing on success, else the reason.
std::optional<QString> writeFile(
    const QString &path, const QByteArray &bytes, unsigned mode, Replace replace = Replace::Any);

// The contents of a regular file (no link, FIFO or device) of at most `limit` bytes; nothing
// for anything else. Never blocks on a FIFO.
std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit);

} // namespace PrivateFolder
