#pragma once

// Reading a file that someone else put in a folder we read: it may be a link to a device that
// never ends (/dev/zero), a pipe or a socket that never answers, or a file that grows while it is
// read. Only a regular file is read, opened without waiting and never beyond a limit, so no entry
// of a folder can stall a read or fill the memory.

#include <QByteArray>
#include <QString>

namespace RegularFile {

struct Contents
{
    enum class Outcome {
        Read, // `bytes` holds the whole file
        TooLarge, // the file holds more than the limit; nothing is kept
        NotRegular, // a pipe, socket, device or folder: not read at all
        Failed, // it could not be opened or read; `problem` says why
    };
    Outcome outcome = Outcome::Failed;
    QByteArray bytes;
    QString problem;
};

// The bytes of the regular file at `path` (links followed), when it holds at most `limit` bytes.
// Never more than the limit and one byte are read.
Contents read(const QString &path, qint64 limit);

} // namespace RegularFile
