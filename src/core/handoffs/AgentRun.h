#pragma once

// One working session of a coding agent, learned from files: Claude Code's from the run files
// our hook writes, Codex's from its own session logs.

#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

struct Handoff;
struct LongRunSummary;

enum class AgentSource { ClaudeCode, Codex };

struct AgentRun
{
    using Source = AgentSource;

    QString id; // the run file's name (the session key), or the Codex log's file name
    Source source = Source::ClaudeCode;
    QString project; // the agent's working folder; may be empty
    QDateTime startedAt;
    QDateTime lastActivity; // the file's modification time
    std::optional<QDateTime> finishedAt; // Claude Code's reported end of turn; never for Codex

    friend bool operator==(const AgentRun &, const AgentRun &) = default;
};

namespace AgentRuns {

// A Codex run from its log: the folder under "payload"."cwd" of the first line's JSON object,
// else its top-level "cwd", else empty.
AgentRun codexRun(const QString &fileName, QStringView firstLine, const QDateTime &created, const QDateTime &modified);
// A Claude Code run from a run file: the start (seconds since 1970, a fraction allowed, alone on
// its line but for blanks and tabs), the project as written, and an optional finish in the form
// of the start. Nothing when the first line is no such number.
std::optional<AgentRun> claudeRun(const QString &fileName, QStringView text, const QDateTime &modified);

// Runs without a finish, active within the last 300 s and started at least 1800 s ago, earliest
// start first (stable).
QList<AgentRun> longRunning(QList<AgentRun> runs, const QDateTime &now);
// Runs that ended after at least 1800 s, within the last six hours, and are not announced yet:
// finished at least 120 s ago and not resumed since, or silent for 300 s. In input order.
QList<AgentRun> toAnnounce(const QList<AgentRun> &runs, const QDateTime &now, const QSet<QString> &announced);

// What the screens show of a long run, with the newest hand-off of its session if any.
LongRunSummary summary(const AgentRun &run, const Handoff *newestHandoff, const QDateTime &now);

} // namespace AgentRuns
