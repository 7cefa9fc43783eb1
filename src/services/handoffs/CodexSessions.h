#pragma once

// Codex's own session logs below "~/.codex/sessions", one folder per day ("yyyy/MM/dd") and one
// ".jsonl" file per session. Read-only; never fails (what cannot be read is skipped).

#include "handoffs/AgentRun.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>

class CodexSessions
{
public:
    explicit CodexSessions(QString root);
    // The folder ".codex/sessions" in a home folder.
    static QString rootIn(const QString &home);

    // The runs of today's and then yesterday's folder whose logs changed less than `within`
    // seconds before `now`. Older logs are passed over by their time before any byte is read,
    // and of the others at most the first 16 KiB.
    QList<AgentRun> runs(const QDateTime &now, qint64 within, const Calendar &calendar) const;

    // The first line of a log (of its first 16 KiB, invalid UTF-8 replaced); empty when unreadable.
    static QString firstLine(const QString &path);

private:
    QString m_root;
};
