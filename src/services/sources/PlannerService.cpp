/*
 * Pulls calendars, to-do lists and Yarvo agendas into AppState, has it replan, and carries
 * completed and reopened tasks back to their sources. The timer loop, calendar changes and direct
 * requests all end in refresh(), which lets one pass run at a time. A pass waits for both pulls
 * before it merges anything. In the other direction, a change of plan, open tasks or time queues
 * one syncWriteBack(), which derives the due writes from the write-back queue and passes them to
 * write(). Neither direction runs by itself until start() has connected it.
 */
#include "sources/PlannerService.h"

#include "Clock.h"
#include "sources/PulledTaskMerge.h"
#include "sources/SourceMerge.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "support/Json.h"

#include <QLoggingCategory>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

Q_LOGGING_CATEGORY(lcPlanner, "com.zelmo.kolvexa.planner")

QSet<ItemSource> switchedOff(const DaySettings &settings)
{
    // Yarvo has no switch here, so it never counts as off: when it gives no answer, its items stay
    // as the last pull left them.
    QSet<ItemSource> off;
    if (!settings.appleCalendarEnabled)
        off.insert(ItemSource::AppleCalendar);
    if (!settings.remindersEnabled)
        off.insert(ItemSource::AppleReminders);
    return off;
}

// Works for whatever type has a QDebug operator. The temporary QDebug ends with its statement, so
// the text is complete when it is returned.
template<typename T> QString described(const T &value)
{
    QString text;
    QDebug(&text).noquote().nospace() << value;
    return text;
}

// Failures on the way, which a later attempt may not meet again.
bool isTransient(const YarvoFailure &failure)
{
    // An HTTP 503 or an unreachable server counts as transient. A 404 does not, nor does a failure
    // that is no YarvoError at all.
    const auto *error = std::get_if<YarvoError>(&failure);
    return error
        && (error->kind == YarvoError::Kind::Unreachable
            || (error->kind == YarvoError::Kind::Http && error->status >= 500));
}

QLatin1StringView failureName(EventKitSource::Failure failure)
{
    switch (failure) {
    case EventKitSource::Failure::Denied:
        return "denied"_L1;
    case EventKitSource::Failure::NotFound:
        return "not found"_L1;
    case EventKitSource::Failure::Io:
        return "input/output error"_L1;
    }
    return {};
}

// A finished task, for a queued write whose service has gone before its turn.
QCoro::Task<void> nothing()
{
    co_return;
}

} // namespace

PlannerService::Mode PlannerService::Mode::forSwitches(const TestSwitches &switches)
{
    return { !switches.dryRun(), !switches.sampleMode() };
}

PlannerService::PlannerService(Options options, QObject *parent)
    : QObject(parent)
    , m_state(*options.state)
    , m_eventKit(*options.eventKit)
    , m_yarvo(*options.yarvo)
    , m_clock(*options.clock)
    , m_timers(*options.timers)
    , m_mode(options.mode)
    , m_sourceTexts(std::move(options.sourceTexts))
{ }

PlannerService::~PlannerService()
{
    // The handler captures this, while the source is only borrowed and may live on, so it must not
    // keep the handler.
    m_eventKit.onChange = {};
}

QString PlannerService::calendarText() const
{
    return m_status.appleCalendar.text(m_sourceTexts);
}

QString PlannerService::yarvoText() const
{
    return m_status.yarvo.text(m_sourceTexts);
}

QString PlannerService::calendarProblem() const
{
    return m_status.appleCalendar.isProblem() ? calendarText() : QString();
}

QString PlannerService::yarvoProblem() const
{
    return m_status.yarvo.isProblem() ? yarvoText() : QString();
}

void PlannerService::retranslate()
{
    // calendarText() and yarvoText() build their text at each read, so announcing a change is
    // enough to have them read again in the new language.
    Q_EMIT statusChanged();
}

void PlannerService::setStatus(const Status &status)
{
    // Callers copy m_status, change their part and hand it back with no co_await in between. The
    // two pulls run side by side, and a copy held across a wait would overwrite what the other has
    // reported.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void PlannerService::start()
{
    if (m_started)
        return;
    m_started = true;
    connect(&m_state, &AppState::planChanged, this, &PlannerService::queueSync);
    connect(&m_state, &AppState::openTasksChanged, this, &PlannerService::queueSync);
    connect(&m_state, &AppState::nowChanged, this, &PlannerService::queueSync);
    // Sends again the reopenings still in the stored queue. This comes before the mode check
    // because write-back does not depend on pulling.
    replayReopenings();
    if (!m_mode.pullsSources)
        return;
    m_eventKit.onChange = [this] { scheduleRefresh(); };
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // handle.
    runLoop();
}

void PlannerService::runNow()
{
    refresh();
}

void PlannerService::wake()
{
    // Without an armed wait a pass is under way, or the loop has not begun: it arms the wait
    // itself when it ends.
    if (!m_loop)
        return;
    // Drops the remaining wait, so the old timer cannot start a pass of its own. The new pass arms
    // the next wait, and the interval counts afresh from there.
    m_loop.reset();
    loopPass();
}

void PlannerService::requestAccess()
{
    // One question at a time: while an answer is awaited, further requests from here or from
    // chooseAgain() are ignored.
    if (m_askingAccess)
        return;
    askForAccess();
}

void PlannerService::chooseAgain(CalendarStore::Kind kind)
{
    if (m_askingAccess)
        return;
    askForAccess(kind);
}

QCoro::Task<void> PlannerService::askForAccess(std::optional<CalendarStore::Kind> again)
{
    // The service can be destroyed while a coroutine is suspended. Each coroutine here that uses
    // members after a co_await therefore holds such a pointer and checks it before it touches
    // them.
    const QPointer<PlannerService> self(this);
    m_askingAccess = true;
    if (again)
        co_await m_eventKit.chooseAgain(*again);
    else
        co_await m_eventKit.requestAccessIfNeeded({});
    if (!self)
        co_return;
    m_askingAccess = false;
    // Pulls at once with whatever access was given. The pass is not awaited, so accessAsked may
    // come before its results.
    runNow();
    Q_EMIT accessAsked();
}

void PlannerService::scheduleRefresh()
{
    // Replacing the timer cancels only the wait; a pass that an earlier timer started goes on,
    // and this request folds into it when it is still running a second from now.
    m_debounce = m_timers.singleShot(debounceDelay, [this] {
        m_debounce.reset();
        refresh();
    });
}

QCoro::Task<void> PlannerService::runLoop()
{
    const QPointer<PlannerService> self(this);
    // During onboarding the loop starts without asking for access; the question then waits for
    // requestAccess().
    if (!m_state.needsOnboarding()) {
        co_await m_eventKit.requestAccessIfNeeded(switchedOff(m_state.settings()));
        if (!self)
            co_return;
    }
    co_await loopPass();
}

QCoro::Task<void> PlannerService::loopPass()
{
    const QPointer<PlannerService> self(this);
    co_await refresh();
    if (self)
        armLoop();
}

// A setting of 0 or less still waits one minute, as passes would otherwise follow each other
// without a pause.
void PlannerService::armLoop()
{
    // The interval is read after each pass, so a change counts from the next wait on.
    const int minutes = std::max(1, m_state.settings().plannerIntervalMinutes);
    m_loop = m_timers.singleShot(std::chrono::minutes(minutes), [this] { loopPass(); });
}

QCoro::Task<void> PlannerService::refresh()
{
    if (!m_mode.pullsSources)
        co_return;
    if (m_status.running) {
        // Requests during a pass fold into one flag: three of them lead to one more pull after the
        // current one, not three. That extra pull is needed because the current one may have read
        // its source before the change.
        m_rerun = true;
        co_return;
    }
    const QPointer<PlannerService> self(this);
    Status status = m_status;
    status.running = true;
    // Set before the first co_await, so a call that arrives while this one is suspended finds the
    // pass running.
    setStatus(status);
    m_rerun = false;
    co_await pullAndReplan();
    while (self && m_rerun) {
        m_rerun = false;
        co_await pullAndReplan();
    }
    if (!self)
        co_return;
    // Read anew, because the pulls have changed m_status since the first copy; handing that copy
    // back would undo their results.
    status = m_status;
    status.running = false;
    setStatus(status);
    // The stamp the plan is saved with: whoever reads the log can tell when the file holds it.
    qCDebug(lcPlanner).noquote() << "pass done, the plan checked at"
                                 << (m_state.plan().checkedAt ? Json::formatInstant(*m_state.plan().checkedAt)
                                                              : u"never"_s);
}

QCoro::Task<void> PlannerService::pullAndReplan()
{
    const QPointer<PlannerService> self(this);
    // Taken once, so both pulls work with the same moment and calendar even if the settings change
    // while they run.
    const QDateTime now = m_clock.now();
    const Calendar calendar = m_state.calendar();
    const QSet<ItemSource> disabled = switchedOff(m_state.settings());

    // Both pulls run side by side; nothing is merged before both have ended.
    QCoro::Task<std::optional<YarvoMapper::Agenda>> yarvoPull = pullYarvo(now, calendar);
    // The Yarvo task has been running since the call that made it, so awaiting the calendars first
    // does not hold it up. An empty result on either side means failure and leaves that source out
    // of the answered set.
    const std::optional<EventKitSource::Pull> calendars = co_await pullCalendars(now, calendar, disabled);
    const std::optional<YarvoMapper::Agenda> agenda = co_await yarvoPull;
    if (!self)
        co_return;

    QList<PlanItem> events;
    QList<OpenTask> tasks;
    QSet<ItemSource> answered;
    if (calendars) {
        events = calendars->events;
        tasks = calendars->tasks;
        answered = calendars->answered;
    }
    if (agenda) {
        events.append(agenda->events);
        tasks.append(agenda->tasks);
        answered.insert(ItemSource::Yarvo);
    }
    // Checked before the switched-off sources join the set: a pass in which every source failed or
    // was off must not renew the time of the last fetch.
    if (!answered.isEmpty())
        m_state.setFixedEventsFetchedAt(now);
    // A switched-off source answers with nothing, so its items leave the state; a failed one
    // keeps those of its last pull.
    answered.unite(disabled);
    m_state.setFixedEvents(SourceMerge::fixedEvents(m_state.fixedEvents(), events, answered));
    // Snapshot, merge and write-back of the whole document run without a co_await, so no other
    // change to the state can slip in between and be overwritten.
    StoredState document = m_state.snapshot();
    PulledTaskMerge::apply(document, tasks, answered, m_state.calendar());
    m_state.setSnapshot(document);
    m_state.replan(false, {});

    Status status = m_status;
    // The time the pass began, not when it ended. It is set even when both pulls failed.
    status.lastRun = now;
    setStatus(status);
}

// All or nothing: if either day fails, the result is empty and Yarvo counts as unanswered. Today's
// items alone would pass for the complete list, and the merge would drop those of tomorrow.
QCoro::Task<std::optional<YarvoMapper::Agenda>> PlannerService::pullYarvo(QDateTime now, Calendar calendar)
{
    const QPointer<PlannerService> self(this);
    const QDateTime tomorrow = calendar.addDays(now, 1);
    auto today = co_await m_yarvo.agenda(now, calendar);
    if (!self)
        co_return std::nullopt;
    if (const auto *failure = std::get_if<YarvoFailure>(&today)) {
        setYarvoFailure(*failure);
        co_return std::nullopt;
    }
    // Should the calendar give no valid next day, today is asked for a second time.
    auto next = co_await m_yarvo.agenda(tomorrow.isValid() ? tomorrow : now, calendar);
    if (!self)
        co_return std::nullopt;
    if (const auto *failure = std::get_if<YarvoFailure>(&next)) {
        setYarvoFailure(*failure);
        co_return std::nullopt;
    }
    YarvoMapper::Agenda agenda = std::get<YarvoMapper::Agenda>(std::move(today));
    const YarvoMapper::Agenda &second = std::get<YarvoMapper::Agenda>(next);
    agenda.events.append(second.events);
    agenda.tasks.append(second.tasks);
    // A task on both days' agendas is one task.
    QSet<QString> taskIDs;
    for (const OpenTask &task : std::as_const(agenda.tasks))
        taskIDs.insert(task.id);
    // Only the count leaves out duplicates. With 5 tasks today and 4 tomorrow, 2 of them the same,
    // the status says 7 while the agenda still carries 9 entries.
    Status status = m_status;
    status.yarvo = SourceState::ok(agenda.events.size(), taskIDs.size());
    setStatus(status);
    co_return agenda;
}

void PlannerService::setYarvoFailure(const YarvoFailure &failure)
{
    // The three expected conditions get a state of their own and no log entry. Whatever else
    // comes, such as an HTTP error or a failure of the other type, is logged in full, while the
    // status shows only a short name.
    Status status = m_status;
    const auto *error = std::get_if<YarvoError>(&failure);
    if (error && error->kind == YarvoError::Kind::NotConnected) {
        status.yarvo = SourceState::of(SourceState::Kind::NotConnected);
    } else if (error && error->kind == YarvoError::Kind::Unauthorized) {
        status.yarvo = SourceState::of(SourceState::Kind::TokenRejected);
    } else if (error && error->kind == YarvoError::Kind::Unreachable) {
        status.yarvo = SourceState::of(SourceState::Kind::Unreachable);
    } else {
        qCCritical(lcPlanner, "yarvo pull failed: %s", qUtf8Printable(described(failure)));
        status.yarvo = SourceState::failed(error ? u"YarvoError"_s : u"MCPError"_s);
    }
    setStatus(status);
}

QCoro::Task<std::optional<EventKitSource::Pull>> PlannerService::pullCalendars(
    QDateTime now, Calendar calendar, QSet<ItemSource> disabled)
{
    const QPointer<PlannerService> self(this);
    auto result = co_await m_eventKit.pull(now, calendar, disabled);
    if (!self)
        co_return std::nullopt;
    Status status = m_status;
    std::optional<EventKitSource::Pull> pulled;
    // Without a text function the bare key stands in for the message.
    const auto failedWith
        = [this](const QString &key) { return SourceState::failed(m_sourceTexts ? m_sourceTexts(key, {}) : key); };
    // Failed kinds are checked first, so one failure shows even if the other kind was read.
    // Neither failed nor answered means both kinds are switched off, hence idle.
    if (auto *pull = std::get_if<EventKitSource::Pull>(&result)) {
        // What was read is merged; a kind that failed is still a problem to tell, not a count of 0.
        if (!pull->failed.isEmpty())
            status.appleCalendar = failedWith(u"source.error.io"_s);
        else if (pull->answered.isEmpty())
            status.appleCalendar = SourceState::of(SourceState::Kind::Idle);
        else
            status.appleCalendar = SourceState::ok(pull->events.size(), pull->tasks.size(), pull->partial,
                pull->unreadable.size(), pull->unreadable.value(0));
        pulled = std::move(*pull);
    } else if (const auto failure = std::get<EventKitSource::Failure>(result);
               failure == EventKitSource::Failure::Denied) {
        // Here and in the branch below the result stays empty, so the merge keeps the calendar
        // items of the last pull.
        status.appleCalendar = SourceState::of(SourceState::Kind::Denied);
    } else {
        status.appleCalendar = failedWith(
            failure == EventKitSource::Failure::NotFound ? u"source.error.notFound"_s : u"source.error.io"_s);
    }
    setStatus(status);
    co_return pulled;
}

// ---- Write-back ------------------------------------------------------------------------------

void PlannerService::queueSync()
{
    // A replan changes the plan and the open tasks in one go: one sync follows them both.
    if (m_syncQueued)
        return;
    m_syncQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the sync runs, so a change that the sync itself sets off queues
            // another one instead of being swallowed.
            m_syncQueued = false;
            syncWriteBack();
        },
        Qt::QueuedConnection);
}

WriteBackQueue PlannerService::workingQueue() const
{
    // A dry run keeps its own queue in memory, which starts out from the stored one and takes its
    // place after the first sync.
    return m_dryRunQueue ? *m_dryRunQueue : m_state.writeBack();
}

void PlannerService::syncWriteBack()
{
    const QDateTime now = m_clock.now();
    StoredState document = m_state.snapshot();
    document.writeBack = workingQueue();
    // Works on a copy of the state; only the resulting queue is taken over, and in a dry run not
    // even that reaches the stored state.
    const WriteBackQueue::Actions actions = document.syncWriteBack(now);
    if (!m_mode.writesToSources) {
        m_dryRunQueue = document.writeBack;
    } else if (document.writeBack != m_state.writeBack()) {
        // Stored before any write starts. A write edits the stored queue when it ends, and storing
        // this copy afterwards would undo that edit.
        m_state.setWriteBack(document.writeBack);
        m_state.scheduleSave();
    }
    for (const QString &key : actions.complete)
        enqueueWrite(key, true);
    for (const QString &key : actions.reopen)
        enqueueWrite(key, false);
    retryReopenings(now, document.writeBack, document.plan.day);
}

void PlannerService::retryReopenings(const QDateTime &now, const WriteBackQueue &queue, const QString &planDay)
{
    // Runs with each sync, and the sync on nowChanged is what lets a retry come due without any
    // change to the plan. A reopening that failed at 10:00:00 is passed over at 10:00:40 and sent
    // at 10:01:05.
    for (auto it = m_reopenRetries.begin(); it != m_reopenRetries.end();) {
        // A copy, since the key is still needed after erase() has removed its entry.
        const QString key = it.key();
        if (!queue.reopening.contains(key)) {
            it = m_reopenRetries.erase(it);
        } else if (it->day != planDay) {
            // The item's day is over: its reopening no longer matters to the source.
            it = m_reopenRetries.erase(it);
            forgetReopening(key);
        } else if (it->notBefore <= now && !m_reopensUnderWay.contains(key)) {
            // The entry goes before the write is queued; if that fails too, write() enters the key
            // again with a later time.
            it = m_reopenRetries.erase(it);
            enqueueWrite(key, false);
        } else {
            ++it;
        }
    }
}

void PlannerService::replayReopenings()
{
    QStringList keys = m_state.writeBack().reopening.values();
    // The set has no fixed order, so sorting makes the writes and log lines come out the same way
    // each time.
    keys.sort();
    for (const QString &key : std::as_const(keys)) {
        if (m_mode.writesToSources)
            enqueueWrite(key, false);
        else
            qCInfo(lcPlanner, "dry run: would reopen %s again", qUtf8Printable(key));
    }
}

void PlannerService::enqueueWrite(const QString &key, bool completed)
{
    // Marked when queued, not when the write begins, so retryReopenings() does not send the same
    // key again while it waits its turn.
    if (!completed)
        m_reopensUnderWay.insert(key);
    m_writes.run(key, [self = QPointer<PlannerService>(this), key, completed]() -> QCoro::Task<void> {
        return self ? self->write(key, completed) : nothing();
    });
}

// The key is taken by value because it is still used after the co_await, when a caller's reference
// could be gone.
QCoro::Task<void> PlannerService::write(QString key, bool completed)
{
    const QPointer<PlannerService> self(this);
    bool retry = false;
    // Checked when the write runs, so a source switched off after queueing is left alone. A
    // reopening skipped here is still taken off the queue below.
    if (m_state.settings().isDisabled(key)) {
        qCInfo(lcPlanner, "source is off: not writing %s back", qUtf8Printable(key));
    } else if (m_mode.writesToSources) {
        std::optional<QString> failure;
        // The prefix before the colon picks the source. A key with neither prefix is written
        // nowhere and ends as if it had succeeded.
        if (key.startsWith(Json::rawValue(ItemSource::AppleReminders) + u':')) {
            if (const auto failed = m_eventKit.setCompleted(key, completed)) {
                failure = failureName(*failed);
                // Only an input/output error is worth another attempt; a to-do that was not found
                // will not turn up by repeating the write.
                retry = *failed == EventKitSource::Failure::Io;
            }
        } else if (key.startsWith(Json::rawValue(ItemSource::Yarvo) + u':')) {
            const auto failed = co_await m_yarvo.setCompleted(key, completed);
            if (!self)
                co_return;
            if (failed) {
                failure = described(*failed);
                retry = isTransient(*failed);
            }
        }
        if (failure) {
            // The source never took the completion, so the queue must not go on listing the key as
            // written.
            if (completed)
                forgetWritten(key);
            qCCritical(lcPlanner, "write-back (completed: %d) failed for %s: %s", int(completed), qUtf8Printable(key),
                qUtf8Printable(*failure));
        } else {
            retry = false;
        }
    } else {
        qCInfo(lcPlanner, "dry run: would %s %s at the source", completed ? "complete" : "reopen", qUtf8Printable(key));
    }
    // Retries are for reopenings alone; a completion has nothing more to clear.
    if (completed)
        co_return;
    // Must go in either case: a key left here would be passed over by each later retry.
    m_reopensUnderWay.remove(key);
    if (retry) {
        // The key stays in the queue, so pulls keep the task the user reopened, and the syncs
        // try it again a minute from now, on the same plan day.
        m_reopenRetries.insert(key, Retry { m_clock.now().addSecs(reopenRetryDelay.count()), m_state.plan().day });
        co_return;
    }
    // Reached by a reopening that succeeded, failed for good, was skipped or was only a dry run.
    // In each case there is nothing left to send.
    forgetReopening(key);
}

void PlannerService::forgetWritten(const QString &key)
{
    // Starts from the queue as it is now, not as it was when the write began, so changes made
    // meanwhile survive. Only a real write leads here, which is why the dry-run queue plays no
    // part.
    WriteBackQueue queue = m_state.writeBack();
    if (queue.written.remove(key) == 0)
        return;
    m_state.setWriteBack(queue);
    m_state.scheduleSave();
}

void PlannerService::forgetReopening(const QString &key)
{
    // A dry run drops the key from its own queue only, so the stored reopening is still there for
    // a later start that does write.
    if (!m_mode.writesToSources) {
        WriteBackQueue queue = workingQueue();
        queue.reopening.remove(key);
        m_dryRunQueue = queue;
        return;
    }
    WriteBackQueue queue = m_state.writeBack();
    // Nothing is stored or saved when the key had already left the queue.
    if (!queue.reopening.remove(key))
        return;
    m_state.setWriteBack(queue);
    m_state.scheduleSave();
}

#include "moc_PlannerService.cpp"
