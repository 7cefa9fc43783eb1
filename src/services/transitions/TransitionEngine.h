#pragma once

// The one long-lived service that guides the user between the blocks of the day. Every five
// seconds it samples the clock, the plan, the application in front, the idle time and the
// working time, lets the pure policy decide, and carries the decision out: the status pill, the
// full-screen screen, the hiding of the user's work applications and the Feierabend status. It
// owns the memory of the day (kept in the user defaults), the sitting tracker and the screen
// time, and the actions behind the screens' buttons, which change that memory and take effect
// on a tick run at once. Main thread only.

#include "pill/StatusPill.h"
#include "planner/TextLookup.h"
#include "transitions/FeierabendBlockCache.h"
#include "transitions/OverlayRequest.h"
#include "transitions/ScreenContent.h"
#include "transitions/ScreenTimeAccumulator.h"
#include "transitions/SittingTracker.h"
#include "transitions/TransitionDecision.h"
#include "transitions/TransitionJournal.h"
#include "transitions/TransitionMemory.h"

#include <QFuture>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class ActivityMonitor;
class AppBlocker;
class AppState;
class Clock;
class FeierabendStatus;
class LLMClient;
class OverlayController;
class QSettings;
class WindowSystem;
struct DaySettings;

class TransitionEngine : public QObject
{
    Q_OBJECT

public:
    static constexpr auto memoryKey = "transition.memory";
    static constexpr int tickSeconds = 5;
    static constexpr double idleThreshold = 120;
    static constexpr int blockerSeconds = 20;
    // The longest wait for the model's judgement of a reason.
    static constexpr std::chrono::seconds whyTimeout { 20 };

    // What the engine asks of parts of the program that arrive later; each has a stand-in.
    struct Hooks
    {
        // The catalogue's coding tools installed here; none installed without it.
        std::function<QStringList()> installedTools;
        // One row per coding tool that is installed, running, or set up in the home folder.
        std::function<QList<DetectedTool>(const QSet<QString> &runningCLI)> detectTools;
        // The display name of an application; the last part of the identifier without it.
        std::function<QString(const QString &appId)> appName;
        // Whether the sidebar is on screen, which then carries the evening lock instead of the pill.
        std::function<bool()> sidebarVisible;
        // The check-in presenter: the user is at the computer.
        std::function<void()> userShowedUp;
        // The hand-off coordinator: the break block that runs now or comes next.
        std::function<void(const std::optional<PlanItem> &block, const QDateTime &now)> syncHandoffBlock;
        // The hand-off coordinator: the Feierabend screen's rows of agent runs and hand-offs.
        std::function<void(FeierabendContent &content, const QDateTime &now, const DaySettings &settings)> agentRows;
        // Shows a screen in the preview window of a dry run.
        std::function<void(const ScreenContent &screen)> showPreview;
        TextLookup texts = CoreTexts::germanDefault;
    };

    struct Options
    {
        AppState *state = nullptr;
        // The engine's time: the system's plus the test clock.
        const Clock *clock = nullptr;
        OverlayController *overlay = nullptr;
        AppBlocker *blocker = nullptr;
        WindowSystem *windowSystem = nullptr;
        // Where the memory of the day is kept.
        QSettings *defaults = nullptr;
        FeierabendStatus *status = nullptr;
        // The pill, which must outlive the engine; none: a windowless one of the engine's own.
        StatusPill *pill = nullptr;
        // The unlock journal's file; none: the standard one, or in sample mode one in a private
        // folder of the runtime folder.
        std::optional<QString> journalPath;
        // The language-model router that judges a typed reason; none: no provider to ask.
        std::shared_ptr<LLMClient> llm;
        std::chrono::milliseconds whyTimeout = TransitionEngine::whyTimeout;
        bool dryRun = false;
        // Sample mode neither reads nor writes the memory.
        bool sampleMode = false;
        Hooks hooks;
    };

    // The screen the engine has up: its kind, the priority it was shown with, and the one showing.
    struct Presented
    {
        OverlayRequest::Kind kind = OverlayRequest::Kind::CheckIn;
        int priority = 0;
        quint64 token = 0;
    };

    explicit TransitionEngine(Options options, QObject *parent = nullptr);
    ~TransitionEngine() override;

    // Starts the loop once: a tick at once, then one every five seconds, and one at once after
    // the computer wakes.
    void start();
    void tick();
    void persist();

    // The status pill's away action: the user leaves during the running block.
    void imAway();
    void away(const QString &itemID);
    // Shows the daily check-in, unless a screen of the engine is up or the evening lock holds.
    void presentCheckIn(PlainAction escape, PlainAction onEnd, ScreenContent content);
    // Lets the closed Feierabend screen come back on the next tick.
    Q_INVOKABLE void reopenFeierabend();

    // The screens' actions.
    void checkOut();
    void extendWorkday();
    bool useJoker(const QString &reason);
    bool useEmergency(const QString &reason);
    // `minutes` none: the configured joker minutes.
    void unlock(
        TransitionJournal::Entry::Kind kind, const QString &reason, const QDateTime &now, std::optional<int> minutes);
    // Asks the model whether the reason is worth an unlock; the prompt's text is built on a
    // worker thread, and the answer comes within `whyTimeout`. Changes nothing itself.
    QCoro::Task<WhyOutcome> judgeWhy(QString reason);
    // An outcome known at once.
    static QCoro::Task<WhyOutcome> answered(WhyOutcome outcome);
    void startBreak();
    void snoozeSitting();
    void closeFeierabendScreen();
    FeierabendContent feierabendContent(const QSet<QString> &runningCLI) const;

    // Scenes of a dry run.
    void simulateReturn() { m_simulateReturn = true; }
    void closeLock();
    void demoRitual(Screen::Ritual::Kind kind, bool canExtend = true);
    void previewCheckout();
    void previewFeierabend(bool showSaved);
    // Where the previews are shown; the views set it once they exist.
    void setShowPreview(std::function<void(const ScreenContent &screen)> show)
    {
        m_hooks.showPreview = std::move(show);
    }

    // The hand-off flow's answer to the postpone-limit screen's hand-over.
    std::function<void(const PlanItem &)> onHandToAgent;

    const Hooks &hooks() const { return m_hooks; }
    const TransitionMemory &memory() const { return m_memory; }
    const SittingTracker &tracker() const { return m_tracker; }
    const std::optional<Presented> &presented() const { return m_presented; }
    StatusPill &pill() const { return *m_pill; }
    const std::optional<TransitionJournal> &journal() const { return m_journal; }
    bool isRunning() const { return m_loop.isActive(); }

    // A private folder of the runtime folder for the sample mode's journal; none when there is no
    // private runtime folder.
    static std::optional<QString> sampleJournalPath();

private:
    // Starts the wait for the loop's next tick.
    void scheduleTick();
    static QCoro::Task<WhyOutcome> judged(QFuture<QString> userText, std::shared_ptr<LLMClient> llm,
        std::chrono::milliseconds timeout, QPointer<TransitionEngine> self);
    void apply(const TransitionDecision &decision, const DaySettings &settings);
    void present(const OverlayRequest &request);
    void show(OverlayRequest::Kind kind, int priority, std::optional<int> seconds, PlainAction escape,
        PlainAction onEnd, ScreenContent screen);
    ScreenContent blockStartScreen(const BlockStartInfo &info);
    ScreenContent sittingGuardScreen(const SittingInfo &info);
    ScreenContent checkoutScreen(bool canExtend);
    ScreenContent feierabendScreen(const FeierabendInfo &info);
    ScreenContent whyPromptScreen();
    FeierabendActions feierabendActions();
    // Hides the screen, keeps the memory and decides again at once.
    void closeAndTick();
    void loadMemory();
    int jokersUsed(const QDateTime &now) const;
    QString appName(const QString &appId) const;

    AppState &m_state;
    const Clock &m_clock;
    OverlayController &m_overlay;
    AppBlocker &m_blocker;
    WindowSystem &m_windowSystem;
    QSettings *m_defaults;
    FeierabendStatus &m_status;
    std::unique_ptr<StatusPill> m_ownPill;
    StatusPill *m_pill = nullptr;
    std::unique_ptr<ActivityMonitor> m_activity;
    std::optional<TransitionJournal> m_journal;
    const bool m_dryRun;
    const bool m_persists;
    Hooks m_hooks;
    std::shared_ptr<LLMClient> m_llm;
    std::chrono::milliseconds m_whyTimeout;

    TransitionMemory m_memory;
    FeierabendBlockCache m_evenings;
    SittingTracker m_tracker;
    ScreenTimeAccumulator m_screenTime;
    QTimer m_loop;
    bool m_blockerOwned = false;
    std::optional<QStringList> m_toolBundleIDs;
    std::optional<Presented> m_presented;
    quint64 m_lastToken = 0;
    double m_lastIdle = 0;
    std::optional<QDateTime> m_seenBlockedActivation;
    bool m_simulateReturn = false;
};
