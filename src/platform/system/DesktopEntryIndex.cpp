/*
 * Maps application identifiers, window classes and program paths to desktop entries. read() runs
 * readFolders on a worker thread, which fills an Index of its own; when it finishes, apply() swaps
 * that in on the object's thread, renews the watched folders and emits changed(). A folder change
 * starts the cycle again. The lookups read only m_index, so they need no lock against the worker,
 * and they find nothing until the first reading has been applied.
 */
#include "system/DesktopEntryIndex.h"

#include "support/AppIdAliases.h"

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// The program of an entry as the kernel names a running one: absolute, links resolved.
QString resolvedProgram(const QString &program)
{
    // A bare name is searched for in PATH. An empty result means the program was not found or its
    // path leads nowhere, and readFolders then adds no executable key for it.
    if (program.isEmpty())
        return {};
    const QString path = QFileInfo(program).isAbsolute() ? program : QStandardPaths::findExecutable(program);
    return path.isEmpty() ? QString() : QFileInfo(path).canonicalFilePath();
}

DesktopEntryIndex::Index readFolders(const QStringList &folders)
{
    DesktopEntryIndex::Index index;
    QSet<QString> seen;
    for (const QString &folder : folders) {
        const QString base = QDir(folder).absolutePath() + u'/';
        if (QFileInfo(folder).isDir())
            index.folders << folder;
        QDirIterator files(folder, { u"*.desktop"_s }, QDir::Files | QDir::Readable, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            const QString path = files.next();
            // "kde/konsole.desktop" below a folder is the identifier "kde-konsole".
            QString id = path.mid(base.size());
            id.chop(8);
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            // Claimed before the entry is parsed, so a hidden one still masks the same identifier
            // in later folders. That is how a user's Hidden=true copy removes a system-wide
            // application.
            seen.insert(id);
            const QString subfolder = files.fileInfo().absolutePath();
            // Watching a folder does not cover what lies below it, so subfolders that supply
            // entries are listed too.
            if (!index.folders.contains(subfolder))
                index.folders << subfolder;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            const std::optional<DesktopEntry> entry = DesktopEntry::parse(file.read(256 * 1024 + 1));
            if (!entry || entry->hidden)
                continue;
            index.entries.insert(id, *entry);
        }
    }
    for (auto it = index.entries.cbegin(); it != index.entries.cend(); ++it) {
        if (!it->startupWMClass.isEmpty())
            index.byWindowClass.insert(it->startupWMClass, it.key());
        index.byFoldedId.insert(it.key().toLower(), it.key());
        const QString program = resolvedProgram(it->program);
        if (!program.isEmpty() && !index.byExecutable.contains(program))
            index.byExecutable.insert(program, it.key());
    }
    return index;
}

} // namespace

DesktopEntryIndex::DesktopEntryIndex(QObject *parent)
    : ApplicationDirectory(parent)
{
    connect(&m_reading, &QFutureWatcher<Index>::finished, this, &DesktopEntryIndex::apply);
    connect(&m_watcher, &QFileSystemWatcher::directoryChanged, this, &DesktopEntryIndex::read);
    read();
}

DesktopEntryIndex::~DesktopEntryIndex()
{
    m_reading.waitForFinished();
}

void DesktopEntryIndex::read()
{
    if (m_reading.isRunning()) {
        // However many changes arrive during a reading, they lead to one more reading, started by
        // apply().
        m_readAgain = true;
        return;
    }
    const QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
    m_reading.setFuture(QtConcurrent::run(readFolders, folders));
}

void DesktopEntryIndex::apply()
{
    // Taken before read() below can replace the future.
    m_index = m_reading.result();
    if (!m_watcher.directories().isEmpty())
        m_watcher.removePaths(m_watcher.directories());
    if (!m_index.folders.isEmpty())
        m_watcher.addPaths(m_index.folders);
    m_ready = true;
    if (m_readAgain) {
        m_readAgain = false;
        read();
    }
    Q_EMIT changed();
}

std::optional<InstalledApplication> DesktopEntryIndex::find(const QString &appId, const QString &locale) const
{
    // The first alias with an entry wins; an empty locale means the default QLocale.
    for (const QString &id : AppIdAliases::linuxIds(appId)) {
        const auto found = m_index.entries.constFind(id);
        if (found == m_index.entries.constEnd())
            continue;
        return InstalledApplication { id, found->displayName(locale.isEmpty() ? QLocale().name() : locale),
            found->icon };
    }
    return std::nullopt;
}

QList<InstalledApplication> DesktopEntryIndex::applications(const QString &locale) const
{
    // Entries with noDisplay set are left out here, yet find() still returns them.
    QList<InstalledApplication> found;
    for (auto it = m_index.entries.cbegin(); it != m_index.entries.cend(); ++it)
        if (!it->hidden && !it->noDisplay)
            found.append({ it.key(), it->displayName(locale.isEmpty() ? QLocale().name() : locale), it->icon });
    return found;
}

QString DesktopEntryIndex::idForWindowClass(const QString &instanceName, const QString &className) const
{
    // Exact StartupWMClass matches are tried for both names before either is compared with an
    // identifier, so a declared class outranks a similar file name.
    for (const QString &name : { className, instanceName }) {
        if (const QString id = m_index.byWindowClass.value(name); !name.isEmpty() && !id.isEmpty())
            return id;
    }
    for (const QString &name : { className, instanceName }) {
        if (const QString id = m_index.byFoldedId.value(name.toLower()); !name.isEmpty() && !id.isEmpty())
            return id;
    }
    return {};
}

QString DesktopEntryIndex::idForExecutable(const QString &path) const
{
    // The keys are canonical paths, so a path through a symbolic link matches nothing.
    return m_index.byExecutable.value(path);
}

#include "moc_DesktopEntryIndex.cpp"
