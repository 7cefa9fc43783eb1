/*
 * Turns the documents, run files and question files of the hand-off folder into records, and
 * writes, clears and prunes files there. HandoffStore reads the disk afresh on a call, while
 * HandoffScanner keeps the parsed result per file name and reads again just what its WatchedFolder
 * reports as changed. Deleting works through descriptors from openOwnFolder and on names that
 * match a known pattern, so files with other names stay. Writing first passes preparedFolder,
 * which returns a reason when the folder is refused. Copies of a store, such as the one inside a
 * scanner, share the set of reasons already logged.
 */
#include "handoffs/HandoffStore.h"

#include "handoffs/WatchedFolder.h"
#include "storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Nanoseconds since the epoch; a signed 64-bit count lasts until the year 2262.
qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1000000000LL + time.tv_nsec;
}

// The part below a millisecond is cut off: 1999999 ns becomes 1 ms.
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
    // From here the stream owns the descriptor and closedir() closes it too, so the explicit close
    // is for the failed case alone.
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
        // A file deleted since readdir() returned its name ends up here and is skipped, without
        // failing the whole listing.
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
    // The decoder puts a replacement character where bytes are invalid, so without this check
    // damaged text would pass as a document.
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

// Task files lie in the same folder and end in ".md" as well, but they are what the agent is
// given, not what it wrote. The length check refuses a file named just ".md".
bool isHandoffName(const QString &name)
{
    return name.size() > 3 && name.endsWith(".md"_L1) && !name.endsWith("_agent-task.md"_L1);
}

// A session or marker key as the hook writes it into file names.
bool isPlainKey(QStringView text)
{
    // Dots and slashes are excluded, which lets isQuestionName split at dots without ambiguity and
    // keeps a key from naming a path.
    return !text.isEmpty() && text.size() <= 128 && std::all_of(text.begin(), text.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_'
            || c == u'-';
    });
}

bool isDigits(QStringView text, qsizetype count)
{
    return text.size() == count && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool isUpperHex(QStringView text, qsizetype count)
{
    return text.size() == count
        && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit() || (c >= u'A' && c <= u'F'); });
}

// "<session key>-<marker UUID>.md", the name the hook asks the agent to write.
bool isRequestedHandoffName(QStringView name)
{
    constexpr qsizetype uuid = 36;
    // The shortest match has 41 characters: one for the session key, a hyphen, 36 for the UUID and
    // 3 for ".md".
    if (!name.endsWith(u".md") || name.size() < uuid + 5)
        return false;
    // Cut from the right, because the session key may contain hyphens itself. For "ab-<UUID>.md",
    // 42 characters long, dropping 39 leaves "ab-", whose last hyphen is the separator.
    const QStringView id = name.chopped(3).right(uuid);
    const QStringView session = name.chopped(3 + uuid);
    const QList<QStringView> parts = id.split(u'-');
    return session.endsWith(u'-') && isPlainKey(session.chopped(1)) && parts.size() == 5 && isUpperHex(parts[0], 8)
        && isUpperHex(parts[1], 4) && isUpperHex(parts[2], 4) && isUpperHex(parts[3], 4) && isUpperHex(parts[4], 12);
}

// "<yyyy-MM-dd>_<HHmmss>[-<n>]_agent-task.md", the name of a task file we hand to an agent.
bool isAgentTaskName(QStringView name)
{
    if (!name.endsWith(u"_agent-task.md"))
        return false;
    const QStringView stem = name.chopped(qsizetype(std::strlen("_agent-task.md")));
    // The date takes 10 characters, the underscore 1 and the time 6, together 17. The length is
    // tested first, since the fixed positions read after it would otherwise lie outside the text.
    // Only the digits are checked, not whether they form a real date.
    if (stem.size() < 17 || !isDigits(stem.mid(0, 4), 4) || stem[4] != u'-' || !isDigits(stem.mid(5, 2), 2)
        || stem[7] != u'-' || !isDigits(stem.mid(8, 2), 2) || stem[10] != u'_' || !isDigits(stem.mid(11, 6), 6))
        return false;
    // At most 4 characters with the hyphen, so "-2" and "-999" match and "-1000" does not.
    const QStringView counter = stem.mid(17);
    return counter.isEmpty()
        || (counter.size() <= 4 && counter[0] == u'-' && isDigits(counter.mid(1), counter.size() - 1));
}

// "<session key>.<marker key>.asked", a question file of the hook.
bool isQuestionName(QStringView name)
{
    if (!name.endsWith(u".asked"))
        return false;
    // "abc.M1.asked" loses 6 characters and splits into "abc" and "M1"; a further dot would give
    // three parts and be refused.
    const QList<QStringView> keys = name.chopped(6).split(u'.');
    return keys.size() == 2 && isPlainKey(keys[0]) && isPlainKey(keys[1]);
}

// Opens the folder `name` in the folder `at` without following a link, as a folder of ours that
// nobody else may enter: its descriptor, or -1 with the reason in `refused` (left empty when the
// folder is simply missing). One that others may reach stays as it is.
int openOwnFolder(int at, const QString &name, const QString &path, QString &refused)
{
    const QByteArray encoded = QFile::encodeName(name);
    const int fd = ::openat(at, encoded.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // Kept at once, because the fstatat() below may overwrite errno before the message is
        // built.
        const int error = errno;
        struct stat link = {};
        if (error == ENOENT)
            return -1;
        // The error code alone does not tell: with O_DIRECTORY and O_NOFOLLOW together a link may
        // be reported as not being a folder, so the entry itself is looked at.
        if (::fstatat(at, encoded.constData(), &link, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(link.st_mode))
            refused = u"%1 is a link"_s.arg(path);
        else
            refused = u"cannot open %1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(error)));
        return -1;
    }
    // Asked of the open descriptor rather than the path, so the answer is about the very folder
    // the caller goes on to use. Mode 0700 passes; 0750 leaves 050 under the mask and is refused.
    struct stat info = {};
    if (::fstat(fd, &info) != 0)
        refused = u"cannot read %1: %2"_s.arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    else if (info.st_uid != ::getuid())
        refused = u"%1 belongs to another user"_s.arg(path);
    else if ((info.st_mode & 077) != 0)
        refused = u"%1 is open to others (mode %2)"_s.arg(path).arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
    if (refused.isEmpty())
        return fd;
    ::close(fd);
    return -1;
}

// The names of a folder's entries, read from its descriptor (which stays open).
QStringList entryNames(int folder)
{
    QStringList names;
    // closedir() closes the descriptor it works on, so the stream gets a copy and the caller's
    // stays open. Both share one read position, which is why the stream is rewound before reading.
    const int copy = ::dup(folder);
    DIR *dir = copy < 0 ? nullptr : ::fdopendir(copy);
    if (!dir) {
        if (copy >= 0)
            ::close(copy);
        return names;
    }
    ::rewinddir(dir);
    // The names are collected in full before callers delete anything, so no entry disappears under
    // a running readdir().
    while (const dirent *item = ::readdir(dir)) {
        if (std::strcmp(item->d_name, ".") != 0 && std::strcmp(item->d_name, "..") != 0)
            names.append(QFile::decodeName(item->d_name));
    }
    ::closedir(dir);
    return names;
}

} // namespace

// The refusals already logged. Held by a shared pointer, so copies of a store do not repeat each
// other's warnings, and guarded by a mutex because copies may work on different threads.
struct HandoffStore::Said
{
    QMutex mutex;
    QSet<QString> reasons;

    // Whether the reason is new, which then counts as said.
    bool first(const QString &reason)
    {
        const QMutexLocker lock(&mutex);
        if (reasons.contains(reason))
            return false;
        reasons.insert(reason);
        return true;
    }
};

HandoffStore::HandoffStore(QString root)
    : m_root(std::move(root))
    , m_said(std::make_shared<Said>())
{ }

QString HandoffStore::rootIn(const QString &home)
{
    return QDir(home).filePath(u".kolvexa"_s);
}

// Returns nothing when the folders are ready, else the reason. The root comes before the
// subfolder, and its refusal ends the loop before the subfolder is touched.
std::optional<QString> HandoffStore::preparedFolder(const QString &subfolder) const
{
    const QFileInfo root(m_root);
    // Creates just the parents; the root itself is left to PrivateFolder::prepare.
    if (!root.dir().exists() && !QDir().mkpath(root.dir().path())) {
        qCWarning(lcHandoffs) << "cannot create" << root.dir().path();
        return u"cannot create %1"_s.arg(root.dir().path());
    }
    for (const QString &folder : { m_root, subfolder.isEmpty() ? QString() : m_root + u'/' + subfolder }) {
        if (folder.isEmpty())
            continue;
        if (auto refused = PrivateFolder::prepare(folder)) {
            // A repeated reason is logged once, but the caller still gets it every time.
            if (m_said->first(*refused))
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
    // Mode 0600: readable and writable by the owner alone.
    return PrivateFolder::writeFile(markerPath(), marker.encoded(), 0600);
}

std::optional<BreakMarker> HandoffStore::readMarker() const
{
    const auto bytes = PrivateFolder::readRegularFile(markerPath(), maxFileSize);
    return bytes ? BreakMarker::decoded(*bytes) : std::nullopt;
}

void HandoffStore::clearMarker() const
{
    // Only inside the folders of ours: through a link the names below could be anybody's files.
    QString refused;
    const int root = openOwnFolder(AT_FDCWD, m_root, m_root, refused);
    if (root < 0)
        return;
    // Read before the marker file is removed, since its id is the only link to its question files.
    // Without a readable marker those files stay until prune() finds them old enough.
    if (const auto marker = readMarker()) {
        // The dots on both sides make the id match as a whole: ".M1." is found in "abc.M1.asked"
        // but not in "abc.M12.asked".
        const QString pattern = u'.' + sanitizedID(marker->id) + u'.';
        const int state = openOwnFolder(root, u"state"_s, stateFolder(), refused);
        if (state >= 0) {
            for (const QString &name : entryNames(state)) {
                if (name.contains(pattern))
                    ::unlinkat(state, QFile::encodeName(name).constData(), 0);
            }
            ::close(state);
        }
    }
    ::unlinkat(root, "break-pending.json", 0);
    ::close(root);
}

// Deletes old files of known name patterns and returns the reasons why folders were refused. A
// missing folder is no refusal, and a refused subfolder does not stop the others.
QStringList HandoffStore::prune(qint64 olderThanSeconds, const QDateTime &now) const
{
    // Seconds become milliseconds, then nanoseconds to compare with file times: 14 days are
    // 1209600 s, or 1209600000 ms taken off `now`. A file dated exactly at the cut-off stays.
    const qint64 cutOffNs = (now.toMSecsSinceEpoch() - olderThanSeconds * 1000) * 1000000;
    QStringList refusals;
    QString refused;
    const int root = openOwnFolder(AT_FDCWD, m_root, m_root, refused);
    if (root < 0) {
        if (!refused.isEmpty())
            refusals.append(refused);
        return refusals;
    }
    // Each folder has its own test for names that may be deleted; a "notes.md" among the hand-offs
    // matches neither pattern and is kept however old it is.
    const struct
    {
        QString name;
        bool (*ours)(QStringView);
    } folders[] = {
        { u"handoffs"_s, [](QStringView name) { return isRequestedHandoffName(name) || isAgentTaskName(name); } },
        { u"state"_s, isQuestionName },
        { u"runs"_s, isPlainKey },
    };
    for (const auto &folder : folders) {
        // Otherwise the reason of an earlier folder would be reported again for one that is simply
        // missing.
        refused.clear();
        const int fd = openOwnFolder(root, folder.name, inRoot(folder.name), refused);
        if (fd < 0) {
            if (!refused.isEmpty())
                refusals.append(refused);
            continue;
        }
        for (const QString &name : entryNames(fd)) {
            if (!folder.ours(name))
                continue;
            const QByteArray encoded = QFile::encodeName(name);
            struct stat info = {};
            // Links are not followed, so a link or a subfolder with a matching name is not a
            // regular file and stays.
            if (::fstatat(fd, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)
                && nanoseconds(info.st_mtim) < cutOffNs)
                ::unlinkat(fd, encoded.constData(), 0);
        }
        ::close(fd);
    }
    ::close(root);
    return refusals;
}

// Uses a scanner for this one call, so every document is read again; a caller that asks often
// should keep a HandoffScanner. A document created exactly at `since` is included.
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
    // A state folder that cannot be listed counts as one without questions. The answer comes in
    // the folder's own order, whereas the scanner sorts by session.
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

// Defined here, where WatchedFolder is a complete type, as the unique pointers need to destroy it.
HandoffScanner::~HandoffScanner() = default;
HandoffScanner::HandoffScanner(HandoffScanner &&) noexcept = default;
HandoffScanner &HandoffScanner::operator=(HandoffScanner &&) noexcept = default;

// Brings the cache up to date with the folder and rebuilds `records` from it; returns false, with
// `records` untouched, when nothing changed. If one file of three changed, `read` runs once and
// the list is built from all three cached results. The order is the cache's, so a caller that
// needs another must sort.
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
        // An empty result is stored too, so a file that was refused is not read again until it
        // changes.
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
            // Counts attempts to read a file; names refused above cost none.
            ++m_reads;
            const auto text = readText(path);
            return text ? std::optional(HandoffParser::parse(*text, path, modified)) : std::nullopt;
        });
    // An unchanged list is still in order from the earlier pass, so the sort is skipped.
    if (changed) {
        // The path breaks ties, so the order does not depend on the cache's.
        std::sort(m_handoffs.begin(), m_handoffs.end(), [](const Handoff &a, const Handoff &b) {
            return a.created != b.created ? a.created > b.created : a.path < b.path;
        });
    }
    return m_handoffs;
}

// Each name reported as changed is read, with no test of the name first, and the list is left
// unsorted.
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

// Caches the questions of all markers and picks those of `markerID` on each call, so a new marker
// needs no file to be read again.
QList<AskedSession> HandoffScanner::askedSessions(const QString &markerID)
{
    // reread() insists on a list of records, but the file names are needed here too, so the answer
    // is built from the cache instead.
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
