#include "system/ResidentPages.h"

#include <QFile>

#include <cerrno>
#include <sys/mman.h>

QList<ResidentPages::Range> ResidentPages::fileRanges(const QByteArray &maps)
{
    // Each line: "start-end perms offset major:minor inode [path]".
    QList<Range> ranges;
    for (const QByteArray &line : maps.split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() < 5)
            continue;
        const qsizetype dash = fields[0].indexOf('-');
        const QByteArrayView permissions = fields[1];
        if (dash < 0 || permissions.size() < 2)
            continue;
        bool startRead = false;
        bool endRead = false;
        bool inodeRead = false;
        const quintptr start = fields[0].first(dash).toULongLong(&startRead, 16);
        const quintptr end = fields[0].sliced(dash + 1).toULongLong(&endRead, 16);
        const qulonglong inode = fields[4].toULongLong(&inodeRead);
        // A writable mapping holds the process's own data, which would only go to swap; anonymous
        // memory (inode 0) has no file to come back from.
        if (!startRead || !endRead || !inodeRead || end <= start || inode == 0 || permissions[1] == 'w')
            continue;
        ranges.append({ start, end });
    }
    return ranges;
}

std::optional<qint64> ResidentPages::releaseFilePages()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Read whole before advising, so that the list does not change under the reading.
    const QByteArray text = maps.readAll();
    qint64 advised = 0;
    bool refused = false;
    for (const Range &range : fileRanges(text)) {
        // Paging out never discards: a read-only mapping may still hold changed pages (those the
        // loader relocated before it protected them), and such a page goes to swap, or stays.
        if (::madvise(reinterpret_cast<void *>(range.start), range.end - range.start, MADV_PAGEOUT) == 0)
            advised += qint64(range.end - range.start);
        else
            // A kernel without the advice refuses every range; a locked or device mapping refuses
            // alone, and one that another thread unmapped since the list was read is gone.
            refused = refused || errno == EINVAL;
    }
    if (advised == 0 && refused)
        return std::nullopt;
    return advised;
}
