/*
 * Keeps one parsed list per path for any number of holders. The first hold watches the path and
 * starts a read on a worker thread; the last release drops the entry and its watches. Changes on
 * disk collect in m_dirty until the settle timer runs out, then go through startRead again, and
 * finished stores the result and signals only a list that differs. ContactListHandle pairs hold
 * and release for one path at a time, so its user only sets a path and listens for changed.
 */
#include "contacts/ContactLists.h"

#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QtConcurrentRun>

namespace {

// Editors write a file in steps (truncate, write, rename); the list is read once they are done.
constexpr int settleMilliseconds = 150;

QString folderOf(const QString &path)
{
    return QFileInfo(path).absolutePath();
}

} // namespace

ContactLists::ContactLists(QObject *parent)
    : QObject(parent)
{
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMilliseconds);
    connect(&m_settle, &QTimer::timeout, this, &ContactLists::rereadDirty);
    connect(&m_watcher, &QFileSystemWatcher::fileChanged, this, &ContactLists::changedOnDisk);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &ContactLists::changedOnDisk);
}

ContactLists::~ContactLists() = default;

void ContactLists::hold(const QString &path)
{
    Entry &entry = m_entries[path];
    if (++entry.holders > 1)
        return;
    // Watching comes before reading, so a change made during the read is noticed and leads to
    // another one.
    watch(path);
    startRead(path);
}

void ContactLists::release(const QString &path)
{
    const auto it = m_entries.find(path);
    if (it == m_entries.end() || --it->holders > 0)
        return;
    // Erased before the folder search below, which would otherwise find this very entry and keep
    // the folder watched for good.
    m_entries.erase(it);
    m_dirty.remove(path);
    if (!path.isEmpty()) {
        m_watcher.removePath(path);
        const QString folder = folderOf(path);
        const bool folderStillNeeded = std::any_of(m_entries.keyBegin(), m_entries.keyEnd(),
            [&folder](const QString &other) { return !other.isEmpty() && folderOf(other) == folder; });
        if (!folderStillNeeded)
            m_watcher.removePath(folder);
    }
}

std::shared_ptr<const ContactListRead> ContactLists::list(const QString &path) const
{
    const auto it = m_entries.constFind(path);
    // Null also while the first read is still running. The shared pointer lets a caller keep its
    // version after a newer one has replaced it.
    return it == m_entries.cend() ? nullptr : it->list;
}

void ContactLists::watch(const QString &path)
{
    if (path.isEmpty())
        return;
    // The folder too: a file saved by renaming a new one over it is a new file the watch of the
    // old one never sees, and a file that appears later is seen only there.
    const QString folder = folderOf(path);
    if (QFileInfo(folder).isDir() && !m_watcher.directories().contains(folder))
        m_watcher.addPath(folder);
    // Also called before each reread, because QFileSystemWatcher stops watching a file once it is
    // removed or renamed away.
    if (QFileInfo(path).isFile() && !m_watcher.files().contains(path))
        m_watcher.addPath(path);
}

void ContactLists::changedOnDisk(const QString &changed)
{
    // A folder's change names no file, so every held file in it is marked; those whose signature
    // is unchanged are not read again.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        if (!it.key().isEmpty() && (it.key() == changed || folderOf(it.key()) == changed))
            m_dirty.insert(it.key());
    }
    // Each change restarts the wait: changes at 0, 100 and 200 ms lead to one reread at 350 ms.
    if (!m_dirty.isEmpty())
        m_settle.start();
}

void ContactLists::rereadDirty()
{
    const QSet<QString> dirty = std::exchange(m_dirty, {});
    for (const QString &path : dirty) {
        if (m_entries.contains(path)) {
            watch(path);
            startRead(path);
        }
    }
}

void ContactLists::startRead(const QString &path)
{
    Entry &entry = m_entries[path];
    // One read per path at a time: however many requests come during a read, they add up to a
    // single further one, started by finished.
    if (entry.reading) {
        entry.again = true;
        return;
    }
    entry.reading = true;
    const int generation = ++entry.generation;
    auto *watcher = new QFutureWatcher<ContactListFile::Result>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, path, generation] {
        watcher->deleteLater();
        finished(path, generation, watcher->result());
    });
    // The worker gets copies of the path and signature and never touches the entry.
    watcher->setFuture(
        QtConcurrent::run([path, known = entry.signature] { return ContactListFile::read(path, known); }));
}

void ContactLists::finished(const QString &path, int generation, const ContactListFile::Result &result)
{
    const auto it = m_entries.find(path);
    // Let go of meanwhile, and perhaps held again: only the newest read of a held path counts.
    if (it == m_entries.end() || it->generation != generation)
        return;
    Entry &entry = *it;
    entry.reading = false;
    bool changed = false;
    // No value means the file still has the known signature, so the stored list stands.
    if (result.read) {
        ++m_parses;
        // A missing file leaves no signature to compare with. An unreadable one keeps its own, so
        // a file that is too large is not tried again until it changes.
        entry.signature = result.read->outcome == ContactListRead::Outcome::Missing ? std::nullopt
                                                                                    : std::optional(result.signature);
        // Compared by content: a file saved again with the same contacts signals nothing, while
        // the first result always does.
        if (!entry.list || *entry.list != *result.read) {
            entry.list = std::make_shared<const ContactListRead>(*result.read);
            changed = true;
        }
    }
    if (std::exchange(entry.again, false))
        startRead(path);
    // The signal goes last, since a receiver may hold or release paths and so invalidate `entry`.
    if (changed)
        Q_EMIT listChanged(path);
}

// --- ContactListHandle ---------------------------------------------------------------------

ContactListHandle::ContactListHandle(QObject *parent)
    : QObject(parent)
{ }

ContactListHandle::~ContactListHandle()
{
    releaseCurrent();
}

void ContactListHandle::setLists(ContactLists *lists)
{
    if (m_lists == lists)
        return;
    // The old path must be let go on the old lists, before m_lists points to the new ones.
    releaseCurrent();
    disconnect(m_connection);
    m_lists = lists;
    if (m_lists) {
        m_connection = connect(m_lists, &ContactLists::listChanged, this, [this](const QString &path) {
            if (m_holding && path == m_path)
                Q_EMIT changed();
        });
    }
    holdCurrent();
    Q_EMIT changed();
}

void ContactListHandle::setPath(const QString &path)
{
    // The same path is no change if it is held already or there are no lists to hold it on.
    if (m_path == path && (m_holding || !m_lists))
        return;
    // Releases by m_path, so it has to run before the new path is assigned.
    releaseCurrent();
    m_path = path;
    holdCurrent();
    Q_EMIT changed();
}

std::shared_ptr<const ContactListRead> ContactListHandle::list() const
{
    return m_lists && m_holding ? m_lists->list(m_path) : nullptr;
}

void ContactListHandle::holdCurrent()
{
    if (!m_lists || m_holding)
        return;
    m_lists->hold(m_path);
    m_holding = true;
}

void ContactListHandle::releaseCurrent()
{
    if (!m_holding)
        return;
    m_holding = false;
    if (m_lists)
        m_lists->release(m_path);
}

#include "moc_ContactLists.cpp"
