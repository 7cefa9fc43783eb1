#include "handoffs/HandoffCoordinator.h"

#include "handoffs/CodexSessions.h"
#include "handoffs/DatedKeys.h"
#include "handoffs/FeierabendHandoffs.h"
#include "handoffs/HandoffSummary.h"
#include "handoffs/SessionKey.h"
#include "model/PlanItem.h"
#include "transitions/ScreenContent.h"

#include <QSettings>
#include <QThreadPool>
#include <QUuid>

#include <algorithm>

// What the scanning thread keeps between passes. Used by one job at a time: the pool has one
// thread.
struct HandoffCoordinator::Worker
{
    Worker(const HandoffStore &store, const QString &home, bool touches)
        : scanner(store)
        , codex(CodexSessions::rootIn(home))
        , touchesFiles(touches)
    { }

    HandoffScanner scanner;
    CodexScanner codex;
    bool touchesFiles = true;
    QDateTime lastPrune;
    QStringList pruneRefusals; // already logged
    QList<AgentRun> lastRuns; // as last handed to the main thread
    std::optional<Scan> lastScan;
    std::optional<QString> lastMarkerID;

    std::optional<Scan> scan(const std::optional<QString> &markerID)
    {
        // Pruning lists every file with its attributes, so it runs once an hour, not each pass.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        if (touchesFiles && (!lastPrune.isValid() || lastPrune.secsTo(now) >= 3600)) {
            lastPrune = now;
            // Said once: the reason stays as long as the folder does, and the pass is hourly.
            for (const QString &refused : scanner.store().prune(pruneAgeSeconds, now)) {
                if (!pruneRefusals.contains(refused)) {
                    pruneRefusals.append(refused);
                    qCWarning(lcHandoffs).noquote() << "not pruning the hand-off folder:" << refused;
                }
            }
        }
        Scan result;
        result.documents = scanner.handoffs();
        if (markerID)
            result.asked = scanner.askedSessions(*markerID);
        // The same answer for the same marker: the main thread has nothing to do.
        if (lastScan && lastMarkerID == markerID && lastScan->documents == result.documents
            && lastScan->asked == result.asked)
            return Scan { {}, {}, true };
        lastScan = result;
        lastMarkerID = markerID;
        return result;
    }
};

HandoffCoordinator::HandoffCoordinator(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(HandoffStore::rootIn(m_options.home))
    , m_terminal(std::make_unique<AgentTerminal>(
          m_store, AgentTerminal::Options { m_options.home, m_options.environment, m_options.terminalWait }))
    , m_pool(std::make_unique<QThreadPool>())
    , m_worker(std::make_shared<Worker>(m_store, m_options.home, m_options.touchesFiles))
{
    m_pool->setMaxThreadCount(1);
    // The thread stays, so a pass never pays for starting one.
    m_pool->setExpiryTimeout(-1);
    const QDateTime now = m_options.now();
    if (m_options.touchesFiles && m_options.defaults) {
        m_closed = FeierabendHandoffs::pruned(DatedKeys::read(*m_options.defaults, QLatin1StringView(closedKey)), now);
    }
    // A marker outlives a restart only while its break has not ended.
    if (auto marker = m_store.readMarker()) {
        if (marker->endsAt && now.toSecsSinceEpoch() < *marker->endsAt)
            m_marker = std::move(marker);
        else if (m_options.touchesFiles)
            m_store.clearMarker();
    }
    refresh();
}

HandoffCoordinator::~HandoffCoordinator()
{
    // A job still running posts its result to this object; it must end before the object does.
    m_pool->waitForDone();
}

void HandoffCoordinator::refresh()
{
    if (auto job = scanJob())
        m_pool->start(std::move(*job));
}

std::optional<std::function<void()>> HandoffCoordinator::scanJob()
{
    if (m_scanning.exchange(true))
        return std::nullopt;
    std::optional<QString> markerID;
    if (m_marker)
        markerID = m_marker->id;
    return [this, worker = m_worker, markerID] {
        std::optional<Scan> scan;
        try {
            scan = worker->scan(markerID);
        } catch (...) {
            // Ends the scan all the same; the next pass tries again.
        }
        if (!scan || scan->unchanged) {
            m_scanning = false;
            return;
        }
        QMetaObject::invokeMethod(
            this, [this, markerID, scan = std::move(scan)]() mutable { applyScan(markerID, std::move(*scan)); },
            Qt::QueuedConnection);
    };
}

void HandoffCoordinator::applyScan(const std::optional<QString> &markerID, Scan scan)
{
    m_scanning = false;
    if (scan.documents != m_cache) {
        m_cache = std::move(scan.documents);
        Q_EMIT handoffsChanged();
    }
    // A scan that began before the marker changed read the questions of the old one.
    const std::optional<QString> current = m_marker ? std::optional(m_marker->id) : std::nullopt;
    m_asked = markerID == current ? std::move(scan.asked) : QList<AskedSession>();
    updateSessions();
}

void HandoffCoordinator::setMarker(std::optional<BreakMarker> marker)
{
    if (marker == m_marker)
        return;
    m_marker = std::move(marker);
    Q_EMIT markerChanged();
}

void HandoffCoordinator::sync(const std::optional<PlanItem> &block, const QDateTime &now)
{
    Q_UNUSED(now)
    if (!m_options.touchesFiles)
        return;
    if (!block) {
        if (!m_marker)
            return;
        m_store.clearMarker();
        setMarker(std::nullopt);
        m_asked.clear();
        updateSessions();
        return;
    }
    if (m_marker && m_marker->describes(*block))
        return;
    m_store.clearMarker();
    BreakMarker marker = BreakMarker::forItem(*block, QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper());
    // A folder that cannot be made lets the write below fail and say why.
    m_store.preparedFolder(QStringLiteral("handoffs"));
    if (m_store.writeMarker(marker))
        setMarker(std::nullopt);
    else
        setMarker(std::move(marker));
    m_asked.clear();
    updateSessions();
    refresh();
}

void HandoffCoordinator::updateSessions()
{
    QList<HandoffSession> sessions;
    if (m_marker) {
        const QDateTime from = m_marker->startsAt.addSecs(-leadSeconds);
        QList<Handoff> recent;
        for (const Handoff &handoff : std::as_const(m_cache)) {
            if (handoff.created >= from)
                recent.append(handoff);
        }
        sessions = HandoffSession::resolve(m_asked, recent);
    }
    if (sessions == m_sessions)
        return;
    m_sessions = std::move(sessions);
    Q_EMIT sessionsChanged();
}

QList<Handoff> HandoffCoordinator::handoffs(const QDateTime &since)
{
    refresh();
    return scannedHandoffs(since);
}

QList<Handoff> HandoffCoordinator::scannedHandoffs(const QDateTime &since) const
{
    QList<Handoff> documents;
    for (const Handoff &handoff : std::as_const(m_cache)) {
        if (handoff.created >= since)
            documents.append(handoff);
    }
    return documents;
}

std::optional<HandoffCoordinator::FeierabendHandoffsResult> HandoffCoordinator::feierabendHandoffs(
    const QDateTime &now, const DaySettings &settings) const
{
    const auto block = FeierabendHandoffs::latestBlock(now, settings, m_options.calendar());
    if (!block)
        return std::nullopt;
    const FeierabendHandoffs::Block window { block->start.addSecs(-leadSeconds), block->end };
    QSet<QString> closed;
    for (auto entry = m_closed.cbegin(); entry != m_closed.cend(); ++entry)
        closed.insert(entry.key());
    return FeierabendHandoffsResult { block->start, block->end, FeierabendHandoffs::open(m_cache, window, closed) };
}

QList<HandoffCoordinator::LongRun> HandoffCoordinator::longRuns(const QDateTime &now) const
{
    QList<LongRun> result;
    for (const AgentRun &run : AgentRuns::longRunning(m_runs, now)) {
        LongRun row { run, std::nullopt };
        if (run.source == AgentSource::ClaudeCode) {
            const auto status = std::find_if(m_cache.cbegin(), m_cache.cend(), [&](const Handoff &handoff) {
                return handoff.sessionID && SessionKey::sanitizedID(*handoff.sessionID) == run.id;
            });
            if (status != m_cache.cend())
                row.status = *status;
        }
        result.append(std::move(row));
    }
    return result;
}

void HandoffCoordinator::refreshRuns(const QDateTime &now)
{
    if (auto job = runsJob(now))
        m_pool->start(std::move(*job));
}

void HandoffCoordinator::refreshAll(const QDateTime &now)
{
    // One job for both passes: each job handed over wakes the worker, which costs more here than
    // a pass over an unchanged folder.
    std::optional<std::function<void()>> scan = scanJob();
    std::optional<std::function<void()>> runs = runsJob(now);
    if (scan && runs) {
        m_pool->start([scan = std::move(*scan), runs = std::move(*runs)] {
            scan();
            runs();
        });
    } else if (scan || runs) {
        m_pool->start(std::move(scan ? *scan : *runs));
    }
}

std::optional<std::function<void()>> HandoffCoordinator::runsJob(const QDateTime &now)
{
    if (m_scanningRuns.exchange(true))
        return std::nullopt;
    const Calendar calendar = m_options.calendar();
    return [this, worker = m_worker, now, calendar] {
        // Only a changed list goes to the main thread, so an idle pass costs it nothing at all.
        std::optional<QList<AgentRun>> runs;
        try {
            QList<AgentRun> all = worker->scanner.runs() + worker->codex.runs(now, codexWindowSeconds, calendar);
            if (all != worker->lastRuns) {
                worker->lastRuns = all;
                runs = std::move(all);
            }
        } catch (...) {
            // As with the documents: the flag is cleared and the next pass tries again.
        }
        if (!runs) {
            m_scanningRuns = false;
            return;
        }
        QMetaObject::invokeMethod(
            this,
            [this, runs = std::move(*runs)]() mutable {
                m_scanningRuns = false;
                m_runs = std::move(runs);
                Q_EMIT runsChanged();
            },
            Qt::QueuedConnection);
    };
}

void HandoffCoordinator::close(const QString &path, const QDateTime &now)
{
    QHash<QString, QDateTime> closed = FeierabendHandoffs::pruned(m_closed, now);
    closed.insert(path, now);
    m_closed = std::move(closed);
    Q_EMIT closedChanged();
    if (m_options.touchesFiles)
        saveClosed();
}

void HandoffCoordinator::saveClosed() const
{
    if (!m_options.defaults)
        return;
    DatedKeys::write(*m_options.defaults, QLatin1StringView(closedKey), m_closed);
}

HandoffCoordinator::ResumeRows HandoffCoordinator::resumeRows(const QDateTime &now, const DaySettings &settings) const
{
    ResumeRows rows;
    QSet<QString> runIDs;
    for (const LongRun &row : longRuns(now)) {
        runIDs.insert(row.run.id);
        rows.running.append(AgentRuns::summary(row.run, row.status ? &*row.status : nullptr, now));
    }
    rows.feierabend = feierabendHandoffs(now, settings);
    if (rows.feierabend) {
        for (const Handoff &handoff : rows.feierabend->handoffs) {
            // The document of a run still going shows with the run.
            if (!handoff.sessionID || !runIDs.contains(SessionKey::sanitizedID(*handoff.sessionID)))
                rows.saved.append(handoff);
        }
    }
    return rows;
}

void HandoffCoordinator::fillFeierabend(FeierabendContent &content, const QDateTime &now, const DaySettings &settings)
{
    refreshAll(now);
    const ResumeRows rows = resumeRows(now, settings);
    content.running += rows.running;
    for (const Handoff &handoff : rows.saved)
        content.handoffs.append(HandoffSummary::from(handoff));
    content.writing = int(std::count_if(m_sessions.cbegin(), m_sessions.cend(),
        [](const HandoffSession &session) { return !session.handoff && !session.isLong; }));
}

#include "moc_HandoffCoordinator.cpp"
