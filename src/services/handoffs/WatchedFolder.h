#pragma once

// The regular files of one folder with their attributes, kept up to date cheaply: after the
// first listing the kernel reports (inotify) which names changed, so a pass over an unchanged
// folder costs two system calls instead of one attribute lookup per file. A lost report (the
// kernel's queue overflowed), a folder that was replaced or removed, or no inotify at all makes
// the next pass list the folder again. A one-off listing never sets up a watch.
//
// Not thread-safe; used by one thread at a time.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

class WatchedFolder
{
public:
    struct File
    {
        qint64 modifiedNs = 0;
        qint64 size = 0;
        quint64 inode = 0;
        friend bool operator==(const File &, const File &) = default;
    };

    struct Changes
    {
        QStringList changed; // new or different files
        QStringList removed; // gone, or no longer a regular file
        bool any() const { return !changed.isEmpty() || !removed.isEmpty(); }
    };

    explicit WatchedFolder(QString path);
    ~WatchedFolder();
    WatchedFolder(const WatchedFolder &) = delete;
    WatchedFolder &operator=(const WatchedFolder &) = delete;

    const QString &path() const { return m_path; }
    // Brings `files()` up to date and says what changed since the last call (for the first call,
    // every file). A missing or unreadable folder has no files. From the second call on, the
    // folder is watched.
    Changes update();
    const QHash<QString, File> &files() const { return m_files; }

private:
    void dropWatch();
    bool watch();
    // Whether a report of the kernel asked for a full listing; names reported go to `m_dirty`.
    bool drainEvents();
    void listAll(Changes &changes);
    // Brings one reported name up to date; a `written` file counts as changed.
    void recheck(const QString &name, bool written, Changes &changes);

    QString m_path;
    QHash<QString, File> m_files;
    QSet<QString> m_dirty; // names the kernel reported
    QSet<QString> m_written; // of those, the ones whose bytes were written
    int m_inotify = -1;
    int m_watch = -1;
    quint64 m_watchedDevice = 0;
    quint64 m_watchedInode = 0;
    bool m_listed = false; // a first listing was made
    bool m_noWatch = false; // inotify is not available: every pass lists the folder
};
