#pragma once

// Keeps the plan's outside inputs in step with their sources. At start, on the user's interval,
// one second after the last of a burst of calendar changes and on request, it pulls the calendars
// and to-do lists and the task service, merges what came back into the state without losing
// local changes, and replans; it reports per source how its last pull went. It also writes
// completions of pulled tasks back to their sources (after the queue's wait) and reopenings of
// written ones, one write at a time per source key.
//
// Passes never overlap: a request during a pass folds into one more pass after it. The debounce
// restarts only its waiting timer; a pass it has started runs to its end, so the task service's
// requests of that pass are never cut off.
//
// Main thread only. The state, the sources, the clock and the timers must outlive the service.

#include "TimerSource.h"
#include "launch/TestSwitches.h"
#include "model/WriteBackQueue.h"
#include "sources/EventKitSource.h"
#include "sources/SourceState.h"
#include "sources/YarvoError.h"
#include "sources/YarvoMapper.h"
#include "support/KeyedTaskChain.h"

#include <QCoroTask>
#include <QDateTime>
#include <QHash>
#include <QObject>

#include <memory>
#include <optional>

class AppState;
class Clock;
class YarvoClient;

class PlannerService : public QObject
{
    Q_OBJECT
    // The start time of the last finished pass; invalid before the first.
    Q_PROPERTY(QDateTime lastRun READ lastRunTime NOTIFY statusChanged)
    Q_PROPERTY(bool running READ running NOTIFY statusChanged)
    // The state lines of the two sources, and the same lines only while they tell of a problem.
    Q_PROPERTY(QString calendarText READ calendarText NOTIFY statusChanged)
    Q_PROPERTY(QString yarvoText READ yarvoText NOTIFY statusChanged)
    Q_PROPERTY(QString calendarProblem READ calendarProblem NOTIFY statusChanged)
    Q_PROPERTY(QString yarvoProblem READ yarvoProblem NOTIFY statusChanged)

public:
    struct Status
    {
        std::optional<QDateTime> lastRun;
        bool running = false; // a pass, with the passes folded into it, is under way
        SourceState appleCalendar; // calendars and to-do lists together
        SourceState yarvo;
        friend bool operator==(const Status &, const Status &) = default;
    };

    // What this process may do, decided once from the launch switches.
    struct Mode
    {
        bool writesToSources = true; // off in a dry run: writes are only logged
        bool pullsSources = true; // off with sample data: nothing is ever pulled
        static Mode forSwitches(const TestSwitches &switches);
    };

    struct Options
    {
        AppState *state = nullptr;
        EventKitSource *eventKit = nullptr;
        YarvoClient *yarvo = nullptr;
        const Clock *clock = nullptr; // the plain time, without the test clock's shift
        TimerSource *timers = nullptr;
        Mode mode;
        SourceState::Lookup sourceTexts; // the table "Sources"
    };

    static constexpr std::chrono::seconds debounceDelay { 1 };
    // The shortest wait before a reopening that failed on the way is tried again.
    static constexpr std::chrono::seconds reopenRetryDelay { 60 };

    explicit PlannerService(Options options, QObject *parent = nullptr);
    ~PlannerService() override;

    // Once: the write-back starts following the plan, reopenings left from the last run are
    // written, and (unless sample data) the calendars' changes are followed and the loop starts.
    void start();
    // Starts a pass and returns at once.
    Q_INVOKABLE void runNow();
    // The computer woke: the loop's timer stood still during the sleep, so a pass runs at once
    // and the next wait counts from it.
    void wake();
    // One pass, or, during a pass, a request for one more after it (returning at once).
    QCoro::Task<void> refresh();
    // The calendar store's access per kind, read anew on each call.
    CalendarStore::Access access(CalendarStore::Kind kind) const { return m_eventKit.access(kind); }
    // Asks for each kind whose access is not determined (events first), then pulls and replans
    // as `runNow` does; `accessAsked` follows once the asking is over. A request while one is
    // asking does nothing, so one folder chooser shows at a time.
    Q_INVOKABLE void requestAccess();
    // Asks for that kind again whatever the last answer was (another folder), then as above.
    void chooseAgain(CalendarStore::Kind kind);
    bool askingAccess() const { return m_askingAccess; }

    const Status &status() const { return m_status; }
    QDateTime lastRunTime() const { return m_status.lastRun.value_or(QDateTime()); }
    bool running() const { return m_status.running; }
    QString calendarText() const;
    QString yarvoText() const;
    QString calendarProblem() const;
    QString yarvoProblem() const;

    // After the language changed: the texts are read again.
    void retranslate();

Q_SIGNALS:
    void statusChanged();
    void accessAsked();

private:
    void scheduleRefresh();
    QCoro::Task<void> runLoop();
    QCoro::Task<void> loopPass();
    QCoro::Task<void> askForAccess(std::optional<CalendarStore::Kind> again = std::nullopt);
    void armLoop();
    QCoro::Task<void> pullAndReplan();
    QCoro::Task<std::optional<YarvoMapper::Agenda>> pullYarvo(QDateTime now, Calendar calendar);
    QCoro::Task<std::optional<EventKitSource::Pull>> pullCalendars(
        QDateTime now, Calendar calendar, QSet<ItemSource> disabled);
    void setStatus(const Status &status);
    void setYarvoFailure(const YarvoFailure &failure);

    // Write-back.
    void queueSync();
    void syncWriteBack();
    void retryReopenings(const QDateTime &now, const WriteBackQueue &queue, const QString &planDay);
    void replayReopenings();
    void enqueueWrite(const QString &key, bool completed);
    QCoro::Task<void> write(QString key, bool completed);
    void forgetWritten(const QString &key);
    void forgetReopening(const QString &key);
    WriteBackQueue workingQueue() const;

    AppState &m_state;
    EventKitSource &m_eventKit;
    YarvoClient &m_yarvo;
    const Clock &m_clock;
    TimerSource &m_timers;
    const Mode m_mode;
    const SourceState::Lookup m_sourceTexts;

    Status m_status;
    bool m_started = false;
    bool m_rerun = false;
    bool m_askingAccess = false;
    std::unique_ptr<TimerSource::Timer> m_loop;
    std::unique_ptr<TimerSource::Timer> m_debounce;

    KeyedTaskChain m_writes;
    std::optional<WriteBackQueue> m_dryRunQueue;
    bool m_syncQueued = false;
    // Reopenings that failed on the way: not before when they are tried again, and the plan day
    // they belong to (a new plan day drops them).
    struct Retry
    {
        QDateTime notBefore;
        QString day;
    };
    QHash<QString, Retry> m_reopenRetries;
    QSet<QString> m_reopensUnderWay;
};
