#include "handoffs/CodexSessions.h"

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
    QList<AgentRun> runs;
    for (const int offset : { 0, -1 }) {
        const QDate day = calendar.date(calendar.addDays(now, offset));
        if (!day.isValid())
            continue;
        const QString folder = m_root + u'/' + QString::asprintf("%04d/%02d/%02d", day.year(), day.month(), day.day());
        const QFileInfoList entries = QDir(folder).entryInfoList(
            { u"*.jsonl"_s }, QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Unsorted);
        for (const QFileInfo &entry : entries) {
            if (entry.suffix() != "jsonl"_L1)
                continue;
            const QDateTime modified = entry.lastModified().toUTC();
            if (!modified.isValid() || modified.msecsTo(now) >= within * 1000)
                continue;
            const QDateTime born = entry.birthTime().toUTC();
            runs.append(AgentRuns::codexRun(
                entry.fileName(), firstLine(entry.filePath()), born.isValid() ? born : modified, modified));
        }
    }
    return runs;
}

QString CodexSessions::firstLine(const QString &path)
{
    // Never following a link, and never waiting on a FIFO someone put there.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};
    QByteArray head;
    struct stat info = {};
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
