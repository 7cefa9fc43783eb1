#pragma once

// The hand-off folder "~/.kolvexa", where the program and the coding agents meet: the break
// marker, the agents' hand-off documents in "handoffs", the hook's question files in "state"
// and run files in "runs", launcher scripts in "tmp" and the hook script in "hooks".
//
// A value holding the folder's location; every call reads the disk afresh (`HandoffScanner`
// keeps what it read). Reading never fails: a missing, unreadable or odd folder or file counts
// as absent, and only regular files of at most 1 MiB are read, so a FIFO or a huge file cannot
// block a scan. Writing goes only into private folders (mode 0700, ours, no link; an old 0755
// folder of ours is tightened), and a refusal leaves a line in the log. Safe on any thread.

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

#include <optional>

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

    // What a rescan of the documents depends on; read from folder listings and attributes only.
    struct ScanStamp
    {
        std::optional<QDateTime> handoffsDir; // the folder's own modification time
        std::optional<QDateTime> stateDir;
        std::optional<QDateTime> newestHandoff; // the latest of the ".md" files directly in it
        friend bool operator==(const ScanStamp &, const ScanStamp &) = default;
    };

    // Writes "break-pending.json" atomically with mode 0600 into the private root (made with its
    // missing parents). Nothing on success, else why.
    std::optional<QString> writeMarker(const BreakMarker &marker) const;
    std::optional<BreakMarker> readMarker() const;
    // Removes the marker and the question files of its sessions; never fails.
    void clearMarker() const;
    ScanStamp scanStamp() const;
    // Deletes regular files in "handoffs", "state" and "runs" last changed before now minus the
    // age. The marker, "tmp", "hooks" and sub-folders stay.
    void prune(qint64 olderThanSeconds, const QDateTime &now) const;
    static std::optional<QDateTime> modificationDate(const QString &path);
    static QString sanitizedID(QStringView identifier) { return SessionKey::sanitizedID(identifier); }

    // The documents in "handoffs" created at or after `since`, newest first; agent task files
    // ("_agent-task.md") and undecodable UTF-8 are left out.
    QList<Handoff> handoffs(const QDateTime &since) const;
    // The sessions the hook asked for the marker, in listing order.
    QList<AskedSession> askedSessions(const QString &markerID) const;
    // The Claude Code runs of "runs", in no defined order.
    QList<AgentRun> runs() const;

    // The root, then the named sub-folder, made private for writing. Nothing on success, else
    // why (already logged).
    std::optional<QString> preparedFolder(const QString &subfolder = {}) const;

    static constexpr qint64 maxFileSize = 1 << 20;

private:
    QString inRoot(QStringView name) const { return QString(m_root).append(u'/').append(name); }

    QString m_root;
};

// Keeps what it read of the folder and rereads a document or run file only when its size,
// modification time or inode changed, so the pass that runs every few seconds costs a listing.
// Not thread-safe; one scanner per scanning thread.
class HandoffScanner
{
public:
    explicit HandoffScanner(HandoffStore store);

    // Every document, newest first. Unchanged files give back the last list as it was.
    QList<Handoff> handoffs();
    // The runs; in no defined order.
    QList<AgentRun> runs();
    // How many files were read since construction.
    int reads() const { return m_reads; }

private:
    struct Seen
    {
        qint64 modifiedNs = 0;
        qint64 size = 0;
        quint64 inode = 0;
        friend bool operator==(const Seen &, const Seen &) = default;
    };
    template<typename Record> struct Cached
    {
        Seen seen;
        std::optional<Record> record;
    };

    // Brings the cache and `records` up to date; whether anything changed.
    template<typename Record, typename Read>
    bool reread(const QString &folder, QHash<QString, Cached<Record>> &cache, QList<Record> &records, Read read);

    HandoffStore m_store;
    QHash<QString, Cached<Handoff>> m_documents;
    QHash<QString, Cached<AgentRun>> m_runs;
    QList<Handoff> m_handoffs; // newest first
    QList<AgentRun> m_runList;
    int m_reads = 0;
};
