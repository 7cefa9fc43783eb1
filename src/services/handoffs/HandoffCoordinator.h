#pragma once

// The one object through which the program sees the coding-agent hand-off folder: it keeps the
// break marker in step with the coming break, holds the last scan of the hand-off documents and
// of the agent runs, knows which sessions were asked for a hand-off before the coming break, and
// remembers the documents the user closed.
//
// Lives on the main thread, where every published value is set. The scans run on one worker
// thread of its own, which keeps a `HandoffScanner`: a pass over an unchanged folder costs the
// worker a few system calls and the main thread only the hand-over of the job. A refresh asked
// while a scan runs is dropped (the next pass asks again), and a scan that fails still ends its
// "scanning" state, so scans never stall.

#include "handoffs/AgentRun.h"
#include "handoffs/AgentTerminal.h"
#include "handoffs/BreakMarker.h"
#include "handoffs/Handoff.h"
#include "handoffs/HandoffSession.h"
#include "handoffs/HandoffStore.h"
#include "handoffs/LongRunSummary.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QSettings;
class QThreadPool;
struct DaySettings;
struct FeierabendContent;
struct PlanItem;

class HandoffCoordinator : public QObject
{
    Q_OBJECT

public:
    static constexpr qint64 pruneAgeSeconds = 14 * 86400;
    static constexpr qint64 leadSeconds = 600;
    static constexpr qint64 codexWindowSeconds = 6 * 3600;
    static constexpr auto closedKey = "handoff.closed";

    struct Options
    {
        QString home; // holds ".kolvexa" and ".codex/sessions"
        // Writes and removes the marker, prunes the folder and keeps "handoff.closed"; off in a
        // dry run with sample data.
        bool touchesFiles = true;
        QSettings *defaults = nullptr;
        std::function<QDateTime()> now;
        std::function<Calendar()> calendar;
        // Where the agent and the terminal are looked up, and what they get.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // How long a terminal has to start a launcher.
        std::chrono::milliseconds terminalWait { 15000 };
    };

    explicit HandoffCoordinator(Options options, QObject *parent = nullptr);
    ~HandoffCoordinator() override;

    const HandoffStore &store() const { return m_store; }
    // The hand-over of tasks and documents to the agent in a terminal.
    AgentTerminal &terminal() { return *m_terminal; }
    const std::optional<BreakMarker> &marker() const { return m_marker; }
    const QList<HandoffSession> &sessions() const { return m_sessions; }
    const QList<AgentRun> &runs() const { return m_runs; }
    const QHash<QString, QDateTime> &closed() const { return m_closed; }
    bool scanning() const { return m_scanning; }
    bool scanningRuns() const { return m_scanningRuns; }

    // Starts a pass over the documents and the questions of the marker unless one runs; returns
    // at once. The result arrives later on the main thread.
    void refresh();
    // The coming break block, or none: writes, replaces or clears the marker.
    void sync(const std::optional<PlanItem> &block, const QDateTime &now);
    // The documents of the last completed scan created at or after `since`, newest first; asks
    // for a refresh, whose result shows in a later answer.
    QList<Handoff> handoffs(const QDateTime &since);
    // The same without asking for a refresh, for a caller that has just asked for one.
    QList<Handoff> scannedHandoffs(const QDateTime &since) const;

    struct FeierabendHandoffsResult
    {
        QDateTime start;
        QDateTime end;
        QList<Handoff> handoffs;
    };
    // The latest end of work and its open documents (created from 600 s before it began).
    std::optional<FeierabendHandoffsResult> feierabendHandoffs(const QDateTime &now, const DaySettings &settings) const;
    struct LongRun
    {
        AgentRun run;
        std::optional<Handoff> status; // the newest document of the same session
    };
    QList<LongRun> longRuns(const QDateTime &now) const;
    // Starts a pass over the runs unless one runs; returns at once.
    void refreshRuns(const QDateTime &now);
    // Both of the above, handed to the worker as one job.
    void refreshAll(const QDateTime &now);
    // Records a document as closed by the user.
    void close(const QString &path, const QDateTime &now);
    // What waits to be resumed: the long runs as rows, and the open documents of the latest end
    // of work (with its block) that belong to none of them. Starts no scan.
    struct ResumeRows
    {
        QList<LongRunSummary> running;
        QList<Handoff> saved;
        std::optional<FeierabendHandoffsResult> feierabend;
    };
    ResumeRows resumeRows(const QDateTime &now, const DaySettings &settings) const;
    // The Feierabend screen's agent rows: the long runs, the open documents of the latest end of
    // work that belong to none of them, and how many asked sessions are still writing.
    void fillFeierabend(FeierabendContent &content, const QDateTime &now, const DaySettings &settings);

Q_SIGNALS:
    void markerChanged();
    void sessionsChanged();
    void runsChanged();
    void closedChanged();
    // The documents of the last completed scan changed.
    void handoffsChanged();

private:
    struct Scan
    {
        QList<Handoff> documents;
        QList<AskedSession> asked;
        bool unchanged = false; // the same as the last answer
    };
    struct Worker;

    // The worker's jobs for a refresh; none while the same kind of pass still runs. Taking one
    // marks that pass as running.
    std::optional<std::function<void()>> scanJob();
    std::optional<std::function<void()>> runsJob(const QDateTime &now);
    void setMarker(std::optional<BreakMarker> marker);
    void updateSessions();
    void applyScan(const std::optional<QString> &markerID, Scan scan);
    void saveClosed() const;

    Options m_options;
    HandoffStore m_store;
    std::optional<BreakMarker> m_marker;
    QList<HandoffSession> m_sessions;
    QList<AgentRun> m_runs;
    QHash<QString, QDateTime> m_closed;
    QList<Handoff> m_cache; // newest first
    QList<AskedSession> m_asked;
    // Set here when a pass starts; cleared by the scanning thread itself when the pass found
    // nothing new, so an idle pass never wakes the main thread.
    std::atomic_bool m_scanning = false;
    std::atomic_bool m_scanningRuns = false;
    std::unique_ptr<AgentTerminal> m_terminal;
    // The scanning thread and what it keeps; shared with the jobs, so a job that ends after the
    // coordinator went finds its worker still there.
    std::unique_ptr<QThreadPool> m_pool;
    std::shared_ptr<Worker> m_worker;
};
