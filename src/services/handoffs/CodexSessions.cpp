/*
 * Finds recent sessions by going through the folders of today and yesterday and handing each fresh
 * log's first line to `AgentRuns::codexRun`. `CodexScanner` does the work and keeps a table of
 * logs per day, which each call brings up to date from the folder's reported changes before
 * listing it. `CodexSessions::runs` is the one-off form.
 */
#include "handoffs/CodexSessions.h"

#include "handoffs/WatchedFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

CodexSessions::CodexSessions(QString root)
    : m_root(std::move(root))
{ }

QString CodexSessions::rootIn(const QString &home)
{
    return QDir(home).filePath(u".codex/sessions"_s);
}

QList<AgentRun> CodexSessions::runs(const QDateTime &now, qint64 within, const Calendar &calendar) const
{
    // The scanner lives for this call only, so every fresh log is read anew each time.
    return CodexScanner(m_root).runs(now, within, calendar);
}

QString CodexSessions::firstLine(const QString &path)
{
    // Never following a link, and never waiting on a FIFO someone put there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray head;
    struct stat info = {};
    // Asked of the open descriptor, so the answer holds for the very file that is read, even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        head.resize(16384);
        const ssize_t n = ::read(fd, head.data(), size_t(head.size()));
        head.truncate(n > 0 ? qsizetype(n) : 0);
    }
    ::close(fd);
    const QString text = QString::fromUtf8(head);
    const qsizetype end = text.indexOf(u'\n');
    return end < 0 ? text : text.first(end);
}

CodexScanner::CodexScanner(QString root)
    : m_root(std::move(root))
{ }

CodexScanner::~CodexScanner() = default;
// Declaring the moves also rules out copies, which would share one `WatchedFolder` between two
// scanners.
CodexScanner::CodexScanner(CodexScanner &&) noexcept = default;
CodexScanner &CodexScanner::operator=(CodexScanner &&) noexcept = default;

QList<AgentRun> CodexScanner::runs(const QDateTime &now, qint64 within, const Calendar &calendar)
{
    QStringList folders;
    for (const int offset : { 0, -1 }) {
        // On 1 March 2025 this gives "2025/03/01" and "2025/02/28", so yesterday's logs still
        // count just after midnight.
        const QDate day = calendar.date(calendar.addDays(now, offset));
        if (day.isValid())
            folders.append(m_root + u'/' + QString::asprintf("%04d/%02d/%02d", day.year(), day.month(), day.day()));
    }
    // A day folder that is neither today's nor yesterday's any more is let go.
    m_days.removeIf([&](const auto &day) { return !folders.contains(day.key()); });

    QList<AgentRun> runs;
    for (const QString &path : std::as_const(folders)) {
        Day &day = m_days[path];
        if (!day.folder)
            day.folder = std::make_shared<WatchedFolder>(path);
        const WatchedFolder::Changes changes = day.folder->update();
        for (const QString &name : changes.removed)
            day.logs.remove(name);
        for (const QString &name : changes.changed) {
            if (!name.endsWith(".jsonl"_L1))
                continue;
            const QString file = path + u'/' + name;
            const QFileInfo info(file);
            const QDateTime modified = info.lastModified().toUTC();
            // Stored even without a run, so it replaces an earlier entry of the same name.
            // `within` is in seconds: with 300, a log changed exactly 300 s ago is already too
            // old.
            Log log { modified, std::nullopt };
            // An old log is not read; a change to it comes back as a change.
            if (modified.isValid() && modified.msecsTo(now) < within * 1000) {
                // Not every file system records a birth time; the modification time then stands
                // in.
                const QDateTime born = info.birthTime().toUTC();
                log.run = AgentRuns::codexRun(
                    name, CodexSessions::firstLine(file), born.isValid() ? born : modified, modified);
            }
            day.logs.insert(name, log);
        }
        QStringList names = day.logs.keys();
        // The hash has no stable order; sorting keeps the result the same between calls, so it can
        // be compared.
        names.sort();
        for (const QString &name : std::as_const(names)) {
            const Log &log = day.logs[name];
            // Checked again because `now` moves on: an unchanged log drops out by age without its
            // file being touched.
            if (log.run && log.modified.msecsTo(now) < within * 1000)
                runs.append(*log.run);
        }
    }
    return runs;
}
