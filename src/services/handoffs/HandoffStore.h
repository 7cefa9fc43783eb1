#pragma once

// The hand-off folder "~/.kolvexa", where the program and the coding agents meet: the break
// marker, the agents' hand-off documents in "handoffs", the hook's question files in "state"
// and run files in "runs", launcher scripts in "tmp" and the hook script in "hooks".
//
// A value holding the folder's location; every call reads the disk afresh (`HandoffScanner`
// keeps what it read). Reading never fails: a missing, unreadable or odd folder or file counts
// as absent, and only regular files of at most 1 MiB are read, so a FIFO or a huge file cannot
// block a scan. Writing goes only into private folders (ours, no link, closed to others; one
// found open stays as it was found, and nothing in it is written, cleared or pruned), and a
// refusal leaves a line in the log. Every file is written beside its name and renamed over it,
// never through a link at the name. Safe on any thread.

#include "handoffs/AgentRun.h"
#include "handoffs/BreakMarker.h"
#include "handoffs/Handoff.h"
#include "handoffs/HandoffSession.h"
#include "handoffs/SessionKey.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QLoggingCategory>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

class WatchedFolder;

Q_DECLARE_LOGGING_CATEGORY(lcHandoffs)

class HandoffStore
{
public:
    explicit HandoffStore(QString root);
    // The folder ".kolvexa" in a home folder.
    static QString rootIn(const QString &home);

    const QString &root() const { return m_root; }
    QString markerPath() const { return inRoot(u"break-pending.json"); }
    QString handoffsFolder() const { return inRoot(u"handoffs"); }
    QString stateFolder() const { return inRoot(u"state"); }
    QString runsFolder() const { return inRoot(u"runs"); }
    QString tmpFolder() const { return inRoot(u"tmp"); }
    QString hooksFolder() const { return inRoot(u"hooks"); }

    // Writes "break-pending.json" atomically with mode 0600 into the private root (made with its
    // missing parents). Nothing on success, else why.
    std::optional<QString> writeMarker(const BreakMarker &marker) const;
    std::optional<BreakMarker> readMarker() const;
    // Removes the marker and the question files of its sessions, inside folders of ours only;
    // never fails.
    void clearMarker() const;
    // Deletes regular files in "handoffs", "state" and "runs" last changed before now minus the
    // age, and only those whose names have the shapes we and the hook give them (a hand-off the
    // hook asked for, an agent task file, a question file, a run file). The marker, "tmp",
    // "hooks" and sub-folders stay. A folder that is a link, another user's or open to others
    // is left alone, since what it holds may be anybody's: the reasons, for the log.
    QStringList prune(qint64 olderThanSeconds, const QDateTime &now) const;
    static QString sanitizedID(QStringView identifier) { return SessionKey::sanitizedID(identifier); }

    // The documents in "handoffs" created at or after `since`, newest first; agent task files
    // ("_agent-task.md") and undecodable UTF-8 are left out.
    QList<Handoff> handoffs(const QDateTime &since) const;
    // The sessions the hook asked for the marker, in listing order.
    QList<AskedSession> askedSessions(const QString &markerID) const;
    // The Claude Code runs of "runs", in no defined order.
    QList<AgentRun> runs() const;

    // The root, then the named sub-folder, made private for writing. Nothing on success, else
    // why (logged the first time this store and its copies meet that reason).
    std::optional<QString> preparedFolder(const QString &subfolder = {}) const;

    static constexpr qint64 maxFileSize = 1 << 20;

private:
    QString inRoot(QStringView name) const { return QString(m_root).append(u'/').append(name); }

    QString m_root;
    // The refusals already logged, shared by the copies of a store: a write is tried again on
    // every tick before a break, and the reason stays as long as the folder does.
    struct Said;
    std::shared_ptr<Said> m_said;
};

// Keeps what it read of the folder and rereads a document, run or question file only when the
// kernel reported a change of it or its size, modification time or inode changed (see
// `WatchedFolder`), so the pass that runs every few seconds costs a few system calls when
// nothing changed. Not thread-safe; one scanner per scanning thread.
class HandoffScanner
{
public:
    explicit HandoffScanner(HandoffStore store);
    ~HandoffScanner();
    HandoffScanner(HandoffScanner &&) noexcept;
    HandoffScanner &operator=(HandoffScanner &&) noexcept;

    const HandoffStore &store() const { return m_store; }
    // Every document, newest first. Unchanged files give back the last list as it was.
    QList<Handoff> handoffs();
    // The runs; in no defined order.
    QList<AgentRun> runs();
    // The sessions the hook asked for the marker, by session key.
    QList<AskedSession> askedSessions(const QString &markerID);
    // How many files were read since construction.
    int reads() const { return m_reads; }

private:
    template<typename Record> using Cache = QHash<QString, std::optional<Record>>;

    // Brings the cache and `records` up to date; whether anything changed.
    template<typename Record, typename Read>
    bool reread(WatchedFolder &folder, Cache<Record> &cache, QList<Record> &records, Read read);

    HandoffStore m_store;
    std::unique_ptr<WatchedFolder> m_documentFolder;
    std::unique_ptr<WatchedFolder> m_runFolder;
    std::unique_ptr<WatchedFolder> m_stateFolder;
    Cache<Handoff> m_documents;
    Cache<AgentRun> m_runs;
    Cache<QString> m_questions; // the question files' texts
    QList<Handoff> m_handoffs; // newest first
    QList<AgentRun> m_runList;
    int m_reads = 0;
};
