#include "handoffs/HandoffStore.h"

#include "handoffs/WatchedFolder.h"
#include "storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>

#include <algorithm>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcHandoffs, "com.zelmo.kolvexa.handoffs")

using namespace Qt::StringLiterals;

namespace {

struct Entry
{
    QString name;
    bool regular = false;
    qint64 modifiedNs = 0;
    qint64 size = 0;
    quint64 inode = 0;
};

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

QDateTime instant(qint64 ns)
{
    return QDateTime::fromMSecsSinceEpoch(ns / 1000000, Qt::UTC);
}

// The folder's entries with their attributes (links not followed); nothing when it cannot be
// listed. Entries whose attributes cannot be read are left out.
std::optional<QList<Entry>> listed(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    DIR *dir = ::fdopendir(fd);
    if (!dir) {
        ::close(fd);
        return std::nullopt;
    }
    QList<Entry> entries;
    while (const dirent *item = ::readdir(dir)) {
        if (std::strcmp(item->d_name, ".") == 0 || std::strcmp(item->d_name, "..") == 0)
            continue;
        struct stat info = {};
        if (::fstatat(fd, item->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        entries.append({ QFile::decodeName(item->d_name), S_ISREG(info.st_mode), nanoseconds(info.st_mtim),
            qint64(info.st_size), quint64(info.st_ino) });
    }
    ::closedir(dir);
    return entries;
}

// Text of a regular file in valid UTF-8, else nothing.
std::optional<QString> readText(const QString &path)
{
    const auto bytes = PrivateFolder::readRegularFile(path, HandoffStore::maxFileSize);
    if (!bytes)
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    QString text = decoder.decode(*bytes);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

bool isHandoffName(const QString &name)
{
    return name.size() > 3 && name.endsWith(".md"_L1) && !name.endsWith("_agent-task.md"_L1);
}

} // namespace

HandoffStore::HandoffStore(QString root)
    : m_root(std::move(root))
{ }

QString HandoffStore::rootIn(const QString &home)
{
    return QDir(home).filePath(u".kolvexa"_s);
}

std::optional<QString> HandoffStore::preparedFolder(const QString &subfolder) const
{
    const QFileInfo root(m_root);
    if (!root.dir().exists() && !QDir().mkpath(root.dir().path())) {
        qCWarning(lcHandoffs) << "cannot create" << root.dir().path();
        return u"cannot create %1"_s.arg(root.dir().path());
    }
    for (const QString &folder : { m_root, subfolder.isEmpty() ? QString() : m_root + u'/' + subfolder }) {
        if (folder.isEmpty())
            continue;
        if (auto refused = PrivateFolder::prepare(folder)) {
            qCWarning(lcHandoffs).noquote() << "not writing into the hand-off folder:" << *refused;
            return refused;
        }
    }
    return std::nullopt;
}

std::optional<QString> HandoffStore::writeMarker(const BreakMarker &marker) const
{
    if (auto refused = preparedFolder())
        return refused;
    return PrivateFolder::writeFile(markerPath(), marker.encoded(), 0600);
}

std::optional<BreakMarker> HandoffStore::readMarker() const
{
    const auto bytes = PrivateFolder::readRegularFile(markerPath(), maxFileSize);
    return bytes ? BreakMarker::decoded(*bytes) : std::nullopt;
}

void HandoffStore::clearMarker() const
{
    if (const auto marker = readMarker()) {
        const QString pattern = u'.' + sanitizedID(marker->id) + u'.';
        for (const Entry &entry : listed(stateFolder()).value_or(QList<Entry>())) {
            if (entry.name.contains(pattern))
                QFile::remove(stateFolder() + u'/' + entry.name);
        }
    }
    QFile::remove(markerPath());
}

void HandoffStore::prune(qint64 olderThanSeconds, const QDateTime &now) const
{
    const qint64 cutOffNs = (now.toMSecsSinceEpoch() - olderThanSeconds * 1000) * 1000000;
    for (const QString &folder : { handoffsFolder(), stateFolder(), runsFolder() }) {
        const auto entries = listed(folder);
        if (!entries)
            continue;
        for (const Entry &entry : *entries) {
            if (entry.regular && entry.modifiedNs < cutOffNs)
                QFile::remove(folder + u'/' + entry.name);
        }
    }
}

QList<Handoff> HandoffStore::handoffs(const QDateTime &since) const
{
    QList<Handoff> documents = HandoffScanner(*this).handoffs();
    documents.removeIf([&](const Handoff &handoff) { return handoff.created < since; });
    return documents;
}

QList<AskedSession> HandoffStore::askedSessions(const QString &markerID) const
{
    const QString suffix = AskedSession::suffix(markerID);
    QList<AskedSession> sessions;
    for (const Entry &entry : listed(stateFolder()).value_or(QList<Entry>())) {
        if (!entry.name.endsWith(suffix))
            continue;
        if (const auto text = readText(stateFolder() + u'/' + entry.name))
            sessions.append(AskedSession::fromFile(entry.name, *text, suffix.size()));
    }
    return sessions;
}

QList<AgentRun> HandoffStore::runs() const
{
    return HandoffScanner(*this).runs();
}

HandoffScanner::HandoffScanner(HandoffStore store)
    : m_store(std::move(store))
    , m_documentFolder(std::make_unique<WatchedFolder>(m_store.handoffsFolder()))
    , m_runFolder(std::make_unique<WatchedFolder>(m_store.runsFolder()))
    , m_stateFolder(std::make_unique<WatchedFolder>(m_store.stateFolder()))
{ }

HandoffScanner::~HandoffScanner() = default;
HandoffScanner::HandoffScanner(HandoffScanner &&) noexcept = default;
HandoffScanner &HandoffScanner::operator=(HandoffScanner &&) noexcept = default;

template<typename Record, typename Read>
bool HandoffScanner::reread(WatchedFolder &folder, Cache<Record> &cache, QList<Record> &records, Read read)
{
    const WatchedFolder::Changes changes = folder.update();
    if (!changes.any())
        return false;
    for (const QString &name : changes.removed)
        cache.remove(name);
    for (const QString &name : changes.changed) {
        const WatchedFolder::File file = folder.files().value(name);
        cache.insert(name, read(name, folder.path() + u'/' + name, instant(file.modifiedNs)));
    }
    records.clear();
    for (const std::optional<Record> &record : std::as_const(cache)) {
        if (record)
            records.append(*record);
    }
    return true;
}

QList<Handoff> HandoffScanner::handoffs()
{
    const bool changed = reread(*m_documentFolder, m_documents, m_handoffs,
        [this](const QString &name, const QString &path, const QDateTime &modified) -> std::optional<Handoff> {
            if (!isHandoffName(name))
                return std::nullopt;
            ++m_reads;
            const auto text = readText(path);
            return text ? std::optional(HandoffParser::parse(*text, path, modified)) : std::nullopt;
        });
    if (changed) {
        // The path breaks ties, so the order does not depend on the cache's.
        std::sort(m_handoffs.begin(), m_handoffs.end(), [](const Handoff &a, const Handoff &b) {
            return a.created != b.created ? a.created > b.created : a.path < b.path;
        });
    }
    return m_handoffs;
}

QList<AgentRun> HandoffScanner::runs()
{
    reread(*m_runFolder, m_runs, m_runList,
        [this](const QString &name, const QString &path, const QDateTime &modified) -> std::optional<AgentRun> {
            ++m_reads;
            const auto text = readText(path);
            return text ? AgentRuns::claudeRun(name, *text, modified) : std::nullopt;
        });
    return m_runList;
}

QList<AskedSession> HandoffScanner::askedSessions(const QString &markerID)
{
    QList<QString> unused;
    reread(*m_stateFolder, m_questions, unused,
        [this](const QString &name, const QString &path, const QDateTime &) -> std::optional<QString> {
            if (!name.endsWith(".asked"_L1))
                return std::nullopt;
            ++m_reads;
            return readText(path);
        });
    const QString suffix = AskedSession::suffix(markerID);
    QList<AskedSession> sessions;
    for (auto file = m_questions.cbegin(); file != m_questions.cend(); ++file) {
        if (file.value() && file.key().endsWith(suffix))
            sessions.append(AskedSession::fromFile(file.key(), *file.value(), suffix.size()));
    }
    std::sort(sessions.begin(), sessions.end(),
        [](const AskedSession &a, const AskedSession &b) { return a.sessionID < b.sessionID; });
    return sessions;
}
