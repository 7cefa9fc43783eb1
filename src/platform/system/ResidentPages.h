#pragma once

// The pages of files that this process keeps in memory: its own code, its libraries' code and
// read-only data, fonts. They are clean copies of what is on disk, so the kernel may drop them at
// any time and read them back when they are touched again. Left alone it drops them only under
// memory pressure, so a program that stays open all day keeps every page that its start-up or a
// closed window ever touched; handing them back at rest leaves only what is still in use.

#include <QByteArray>
#include <QList>

#include <optional>

class ResidentPages
{
public:
    struct Range
    {
        quintptr start = 0;
        quintptr end = 0;
        friend bool operator==(const Range &, const Range &) = default;
    };

    // The mappings of files that the process cannot write, from the text of /proc/<pid>/maps.
    static QList<Range> fileRanges(const QByteArray &maps);

    // Asks the kernel to reclaim this process's file pages now. Pages that another process also
    // maps stay, and nothing is lost: a page is read back from its file when it is next touched.
    // Gives the bytes of the ranges advised, or nothing where the kernel has no such advice
    // (before Linux 5.4).
    static std::optional<qint64> releaseFilePages();
};
