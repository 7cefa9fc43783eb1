/*
 * Compares a folder with the table kept from the last pass, either by listing it whole or by
 * looking only at the names inotify queued. `update` drives it all: it drains the queue, checks
 * the folder's device and inode against those of the watched one, sets a watch where needed and
 * then picks one of the two ways. `listAll` swaps in a new table and empties the name sets, while
 * `recheck` alters a single entry. The watch number links the steps: while it is negative, a pass
 * lists everything.
 */
#include "handoffs/WatchedFolder.h"

#include <QFile>

#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

qint64 watchedFolderNanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

WatchedFolder::File watchedFolderFile(const struct stat &info)
{
    return { watchedFolderNanoseconds(info.st_mtim), qint64(info.st_size), quint64(info.st_ino) };
}

// IN_ONLYDIR is a flag and not an event: with it, adding the watch fails when the path is no
// folder.
constexpr uint32_t watchedFolderEvents = IN_CREATE | IN_DELETE | IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_MOVED_FROM
    | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;

} // namespace

WatchedFolder::WatchedFolder(QString path)
    : m_path(std::move(path))
{ }

WatchedFolder::~WatchedFolder()
{
    if (m_inotify >= 0)
        ::close(m_inotify);
}

// Keeps the inotify descriptor open for the next watch. The result of the removal is ignored, as
// the kernel may already have removed the watch together with its folder.
void WatchedFolder::dropWatch()
{
    if (m_watch >= 0)
        ::inotify_rm_watch(m_inotify, m_watch);
    m_watch = -1;
}

bool WatchedFolder::watch()
{
    if (m_noWatch)
        return false;
    if (m_inotify < 0) {
        m_inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (m_inotify < 0) {
            // Final for this object: later calls return at the top without trying again.
            m_noWatch = true;
            return false;
        }
    }
    // A failure here is not final: the watch number stays negative, so this pass lists and the
    // next one tries again.
    m_watch = ::inotify_add_watch(m_inotify, QFile::encodeName(m_path).constData(), watchedFolderEvents);
    return m_watch >= 0;
}

bool WatchedFolder::drainEvents()
{
    if (m_inotify < 0)
        return false;
    bool relist = false;
    alignas(struct inotify_event) std::array<char, 16384> buffer;
    for (;;) {
        const ssize_t got = ::read(m_inotify, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR)
            continue;
        // Usually EAGAIN: the descriptor is non-blocking, so an empty queue ends the loop instead
        // of waiting.
        if (got <= 0)
            break;
        for (ssize_t at = 0; at < got;) {
            const auto *event = reinterpret_cast<const struct inotify_event *>(buffer.data() + at);
            // Records vary in length: a 16-byte header with a name padded to 16 bytes puts the
            // next one 32 bytes on. Moving on first keeps the `continue` below from reading the
            // same record again.
            at += ssize_t(sizeof(struct inotify_event) + event->len);
            // An overflow record carries the watch number -1, so it has to be tested before the
            // comparison with `m_watch`.
            if (event->mask & IN_Q_OVERFLOW) {
                relist = true;
            } else if (event->wd != m_watch) {
                continue; // a report for a watch dropped before
            } else if (event->mask & (IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF)) {
                relist = true;
            } else if (event->len > 0) {
                const QString name = QFile::decodeName(event->name);
                m_dirty.insert(name);
                // Written bytes count even when the size and the time look as before.
                if (event->mask & (IN_MODIFY | IN_CLOSE_WRITE | IN_CREATE | IN_MOVED_TO))
                    m_written.insert(name);
            }
        }
    }
    return relist;
}

void WatchedFolder::listAll(Changes &changes)
{
    QHash<QString, File> current;
    current.reserve(m_files.size());
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    DIR *dir = fd >= 0 ? ::fdopendir(fd) : nullptr;
    // A successful fdopendir takes over the descriptor, and closedir then closes it; only after a
    // failure is it closed here.
    if (fd >= 0 && !dir)
        ::close(fd);
    while (const dirent *item = dir ? ::readdir(dir) : nullptr) {
        // Some file systems leave the type unknown; the attribute lookup below then decides,
        // without following links.
        if (item->d_type != DT_REG && item->d_type != DT_UNKNOWN)
            continue;
        struct stat info = {};
        if (::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode))
            continue;
        const QString name = QFile::decodeName(item->d_name);
        const File file = watchedFolderFile(info);
        const auto known = m_files.constFind(name);
        if (known == m_files.cend() || *known != file)
            changes.changed.append(name);
        current.insert(name, file);
    }
    if (dir)
        ::closedir(dir);
    // If the folder could not be opened, `current` is empty and every known file is reported as
    // removed.
    for (auto known = m_files.cbegin(); known != m_files.cend(); ++known) {
        if (!current.contains(known.key()))
            changes.removed.append(known.key());
    }
    m_files = std::move(current);
    m_dirty.clear();
    m_written.clear();
}

void WatchedFolder::recheck(const QString &name, bool written, Changes &changes)
{
    struct stat info = {};
    const QString path = m_path + u'/' + name;
    const bool regular = ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISREG(info.st_mode);
    const auto known = m_files.find(name);
    // A file that came and went between two passes was never in the table, so it is not reported
    // at all.
    if (!regular) {
        if (known != m_files.end()) {
            m_files.erase(known);
            changes.removed.append(name);
        }
        return;
    }
    const File file = watchedFolderFile(info);
    // A mode change alone is also reported by the kernel, but time, size and inode stay equal, so
    // it ends here.
    if (!written && known != m_files.end() && *known == file)
        return;
    m_files.insert(name, file);
    changes.changed.append(name);
}

WatchedFolder::Changes WatchedFolder::update()
{
    Changes changes;
    // Draining stands first, so the short circuit cannot skip it.
    bool relist = drainEvents() || !m_listed || m_watch < 0;

    // The watch follows the folder it was set on; a folder replaced under the same path is new.
    struct stat info = {};
    const bool exists = ::stat(QFile::encodeName(m_path).constData(), &info) == 0 && S_ISDIR(info.st_mode);
    if (!exists || quint64(info.st_dev) != m_watchedDevice || quint64(info.st_ino) != m_watchedInode) {
        dropWatch();
        relist = true;
    }
    // The first pass only lists: a one-off listing needs no watch. Later passes watch first and
    // then list, so no change falls between the two.
    if (exists && m_listed && m_watch < 0 && watch()) {
        m_watchedDevice = quint64(info.st_dev);
        m_watchedInode = quint64(info.st_ino);
        // The result is not needed, as `relist` is already true on this path; the names collected
        // are covered by the listing that follows.
        drainEvents();
    }
    if (relist || m_watch < 0) {
        listAll(changes);
        m_listed = true;
        return changes;
    }
    const QSet<QString> dirty = std::exchange(m_dirty, {});
    const QSet<QString> written = std::exchange(m_written, {});
    for (const QString &name : dirty)
        recheck(name, written.contains(name), changes);
    return changes;
}
