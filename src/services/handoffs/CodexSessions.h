#pragma once

// Codex's own session logs below "~/.codex/sessions", one folder per day ("yyyy/MM/dd") and one
// ".jsonl" file per session. Read-only; never fails (what cannot be read is skipped).

#include "handoffs/AgentRun.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class WatchedFolder;

class CodexSessions
{
public:
    explicit CodexSessions(QString root);
    // The folder ".codex/sessions" in a home folder.
    static QString rootIn(const QString &home);

    // The runs of today's and then yesterday's folder whose logs changed less than `within`
    // seconds before `now`, each folder's by name. Older logs are passed over by their time
    // before any byte is read, and of the others at most the first 16 KiB.
    QList<AgentRun> runs(const QDateTime &now, qint64 within, const Calendar &calendar) const;

    // The first line of a log (of its first 16 KiB, invalid UTF-8 replaced); empty when unreadable.
    static QString firstLine(const QString &path);

private:
    QString m_root;
};

// The same runs, for a pass that comes again every few seconds: the two day folders are
// watched (`WatchedFolder`), and a log is read again only when it changed. Not thread-safe.
class CodexScanner
{
public:
    explicit CodexScanner(QString root);
    ~CodexScanner();
    CodexScanner(CodexScanner &&) noexcept;
    CodexScanner &operator=(CodexScanner &&) noexcept;

    QList<AgentRun> runs(const QDateTime &now, qint64 within, const Calendar &calendar);

private:
    struct Log
    {
        QDateTime modified;
        std::optional<AgentRun> run; // none for a log too old when it was seen
    };
    struct Day
    {
        std::shared_ptr<WatchedFolder> folder; // shared only so the table can hold it
        QHash<QString, Log> logs;
    };

    QString m_root;
    QHash<QString, Day> m_days; // by folder path; only today's and yesterday's stay
};
