#pragma once

// The composition root: creates the long-lived services and models, hands each what it needs,
// owns them for the life of the process, and runs the start-up sequence and the 30-second clock.
// Services that arrive later take their place in `start()` in the fixed order.

#include "launch/TestClock.h"
#include "launch/TestSwitches.h"
#include "model/Enums.h"
#include "model/SidebarEdge.h"
#include "support/Calendar.h"
#include "updates/UpdateFeed.h"

#include <QMap>
#include <QObject>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AmbientPolicy;
class AppBlocker;
class AppState;
class AttachmentActions;
class AttachmentIntake;
class CheckInPresenter;
class ApplicationDirectory;
class AppUpdater;
class DesktopEntryIndex;
class DetailPanelController;
class FeierabendStatus;
class HandoffCoordinator;
class HandoffFlow;
class HandoffWindows;
class ResumeCardModel;
class ResumeCards;
class RunNotifier;
class GoalKeywordAdvisor;
class OverlayController;
class OverlayWindows;
class ToolDetector;
class LoginItem;
class TransitionEngine;
class WindowSystem;
class SidebarUIState;
class StatusPillController;
class WindowReserver;
class SidebarController;
class SidebarControl;
class QQuickWindow;
class Clock;
class CalendarStore;
class DailyBackup;
class EventKitSource;
class JSONStore;
class LLMClient;
class LLMProviders;
class ApplicationIcon;
class MainWindowModel;
class Navigation;
class PlannerService;
class ContactLists;
class LinkedInProgress;
class PortalFileChooser;
class QuickInputEstimator;
class ReminderSheetController;
class Motion;
class PortalMotionSetting;
class QNetworkAccessManager;
class QQmlEngine;
class QSettings;
class SampleInstaller;
class ScreenSaverState;
class SecretStore;
class SettingsServices;
class Texts;
class TimerSource;
class YarvoClient;
class GeoClueLocation;
class LogindWake;
class WeatherService;

class AppServices : public QObject
{
    Q_OBJECT

public:
    struct Config
    {
        QString version; // the release, compared with the update feed
        QString build; // the build number shown beside it
        std::optional<QString> updateFeed; // the appcast address this build was configured with
        // Only tests loosen this, to reach a feed on a loopback server.
        UpdateFeed::Transport updateTransport = UpdateFeed::Transport::HttpsOnly;
        std::function<void(const QUrl &)> openUrl;
        // Where the time comes from; none means the system time plus the test clock. Tests pass a
        // clock they move themselves. It must outlive the services.
        const Clock *clock = nullptr;
        // The zone of the user's days, asked again at each tick so a change of the system's zone
        // is followed while the program runs; tests name theirs.
        std::function<QTimeZone()> timeZone = [] { return QTimeZone::systemTimeZone(); };
        // The desktop's window system; none means the X11 one (which says why it cannot watch
        // other applications in a Wayland session or without a display). It must outlive the
        // services.
        WindowSystem *windowSystem = nullptr;
        // The keyring; none means the desktop's secret service. It must outlive the services.
        SecretStore *secrets = nullptr;
        // Only tests set these, to reach the language models on a loopback server.
        QMap<LLMProvider, QUrl> llmBaseURLs;
    };

    AppServices(TestSwitches switches, Config config, QObject *parent = nullptr);
    ~AppServices() override;

    const TestSwitches &switches() const { return m_switches; }
    const Calendar &calendar() const { return m_calendar; }
    TestClock &testClock() { return m_testClock; }
    QSettings &userDefaults() { return *m_userDefaults; }
    MainWindowModel &windowModel() { return *m_windowModel; }
    Navigation &navigation() { return *m_navigation; }
    AppUpdater &updater() { return *m_updater; }
    WeatherService &weather() { return *m_weather; }
    SecretStore &secrets() { return *m_secretStore; }
    YarvoClient &yarvo() { return *m_yarvo; }
    PlannerService &planner() { return *m_planner; }
    const ApplicationIcon &icon() const { return *m_icon; }
    AppState &state() { return *m_state; }
    Texts &texts() { return *m_texts; }
    Motion &motion() { return *m_motion; }
    AmbientPolicy &ambient() { return *m_ambient; }
    WindowSystem &windowSystem() { return *m_windowSystem; }
    SidebarUIState &sidebarState() { return *m_sidebarState; }
    WindowReserver &reserver() { return *m_reserver; }
    // The sidebar: its controller, its window once started with an engine, and what its
    // settings pane may ask of it.
    SidebarController &sidebar() { return *m_sidebar; }
    QQuickWindow *sidebarPanel() const;
    SidebarControl &sidebarControl() { return *m_sidebarControl; }
    // Docks the sidebar where the settings say, keeps its strip as a dock's strut while
    // reserving, and starts the window reserver when space reservation is on and this is no dry
    // run, else stops it; after every dock drop and every change of the sidebar settings.
    void applySidebarSettings(bool animated);
    OverlayController &overlay() { return *m_overlay; }
    OverlayWindows &overlayWindows() { return *m_overlayWindows; }
    AppBlocker &blocker() { return *m_blocker; }
    FeierabendStatus &feierabendStatus() { return *m_feierabendStatus; }
    // The coding-agent hand-off folder; none in sample mode without a private sample home.
    HandoffCoordinator *handoffs() { return m_handoffs.get(); }
    HandoffWindows *handoffWindows() { return m_handoffWindows.get(); }
    // The 10-second loop of the hand-offs, with the run notifications; none without a coordinator.
    HandoffFlow *handoffFlow() { return m_handoffFlow.get(); }
    TransitionEngine &engine() { return *m_engine; }
    CheckInPresenter &checkInPresenter() { return *m_checkInPresenter; }
    // The floating status pill the transition engine drives.
    StatusPillController &pill() { return *m_pill; }
    DailyBackup &dailyBackup() { return *m_backup; }
    // The sample days of a demonstration; none outside sample mode.
    SampleInstaller *sampleInstaller() { return m_sampleInstaller.get(); }
    AttachmentIntake &attachmentIntake() { return *m_attachmentIntake; }
    ContactLists &contactLists() { return *m_contactLists; }
    LinkedInProgress &linkedInProgress() { return *m_linkedInProgress; }
    // The reminder sheet's owner; none until the views' engine is handed over.
    ReminderSheetController *reminderSheet() { return m_reminderSheet.get(); }
    bool clockRunning() const { return m_clock.isActive(); }
    // The one language-model router every feature asks: the user's providers in the settings'
    // order, each with its key from the keyring.
    std::shared_ptr<LLMClient> llmRouter() const;

    // Hands the objects the views bind to over to the engine, before it loads its first file.
    void handOver(QQmlEngine &engine);
    // Closes the windows the services made in that engine (the sidebar's), before it goes.
    void releaseViews();

    // The start-up sequence, once, when the window is up: the clock first (with one tick at
    // once), the updater, then the watch of the check-in presenter.
    void start();
    // Stops the clock and runs the shutdown steps (saving the state once it exists); safe to
    // call more than once, as the session's save request and the quit both do.
    void shutDown();
    // Work that must run when the session ends or the program quits, in the order added.
    void addShutdownStep(std::function<void()> step);

    // The current time of the program: the real time plus the test clock.
    QDateTime now() const;

    // One clock tick: the state's time, the day's rollover, the daily backup and the icon. The
    // clock runs it every 30 s, just after each half minute turns; tests run it after moving
    // their clock.
    void tick();
    // How long from `now` until the clock's next tick, just past the next whole half minute.
    static std::chrono::milliseconds untilNextTick(const QDateTime &now);

private:
    // The resume card's two placements, day window and sidebar, over the coordinator.
    void makeResumeCards();
    void startClock();
    void scheduleTick();
    // The sample day of a demonstration, written into the in-memory state as if it were 10:40.
    void installSampleDay();
    void makeTransitions();
    void makeHandoffs();
    // The sidebar's block: its controller and hooks, its window and its part of the start.
    void makeSidebar();
    void showSidebar();
    bool reserving() const;
    void reserveStrip();
    void sidebarDocked(SidebarEdge edge, std::optional<quint32> displayId);

    TestSwitches m_switches;
    Config m_config;
    Calendar m_calendar;
    TestClock m_testClock;
    std::unique_ptr<Texts> m_texts;
    std::unique_ptr<Motion> m_motion;
    std::unique_ptr<PortalMotionSetting> m_motionSetting;
    std::unique_ptr<ScreenSaverState> m_screenSaver;
    std::unique_ptr<QSettings> m_userDefaults;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<MainWindowModel> m_windowModel;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<GeoClueLocation> m_location;
    std::unique_ptr<LogindWake> m_wake;
    std::unique_ptr<WeatherService> m_weather;
    std::unique_ptr<SecretStore> m_ownSecrets;
    SecretStore *m_secretStore = nullptr;
    std::unique_ptr<SettingsServices> m_settingsServices;
    std::unique_ptr<YarvoClient> m_yarvo;
    std::unique_ptr<ApplicationIcon> m_icon;
    std::unique_ptr<Clock> m_systemClock;
    std::unique_ptr<Clock> m_programClock;
    const Clock *m_timeSource = nullptr;
    std::unique_ptr<JSONStore> m_store;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<DailyBackup> m_backup;
    std::unique_ptr<SampleInstaller> m_sampleInstaller;
    std::unique_ptr<LLMProviders> m_llmProviders;
    std::unique_ptr<DesktopEntryIndex> m_applications;
    std::unique_ptr<WindowSystem> m_ownWindowSystem;
    WindowSystem *m_windowSystem = nullptr;
    // Asks the window system for the idle time: goes before it.
    std::unique_ptr<AmbientPolicy> m_ambient;
    std::unique_ptr<ToolDetector> m_tools;
    std::unique_ptr<LoginItem> m_loginItem;
    std::unique_ptr<SidebarUIState> m_sidebarState;
    std::unique_ptr<WindowReserver> m_reserver;
    std::unique_ptr<SidebarController> m_sidebar;
    std::unique_ptr<SidebarControl> m_sidebarControl;
    // The engine the views were handed to; the sidebar's window is made in it at the start.
    QQmlEngine *m_viewEngine = nullptr;
    std::unique_ptr<QObject> m_sidebarRoot;
    // The detail card beside the sidebar, made in the same engine as the sidebar's window.
    std::unique_ptr<DetailPanelController> m_detailPanel;
    // The reminder sheet, made in the views' engine.
    std::unique_ptr<ReminderSheetController> m_reminderSheet;
    std::unique_ptr<OverlayWindows> m_overlayWindows;
    std::unique_ptr<OverlayController> m_overlay;
    std::unique_ptr<AppBlocker> m_blocker;
    std::unique_ptr<FeierabendStatus> m_feierabendStatus;
    // Asked by the engine's hooks: goes after it.
    std::unique_ptr<HandoffCoordinator> m_handoffs;
    std::unique_ptr<RunNotifier> m_runNotifier;
    std::unique_ptr<HandoffFlow> m_handoffFlow;
    // Made with the view engine; the flow opens them.
    std::unique_ptr<HandoffWindows> m_handoffWindows;
    std::unique_ptr<ResumeCardModel> m_resumeDay;
    std::unique_ptr<ResumeCardModel> m_resumeSidebar;
    std::unique_ptr<ResumeCards> m_resumeCards;
    std::unique_ptr<TransitionEngine> m_engine;
    std::unique_ptr<CheckInPresenter> m_checkInPresenter;
    std::unique_ptr<TimerSource> m_timers;
    std::unique_ptr<GoalKeywordAdvisor> m_keywordAdvisor;
    std::unique_ptr<PortalFileChooser> m_fileChooser;
    std::unique_ptr<CalendarStore> m_calendarStore;
    std::unique_ptr<EventKitSource> m_eventKit;
    std::unique_ptr<PlannerService> m_planner;
    std::shared_ptr<QuickInputEstimator> m_quickInputEstimator;
    std::unique_ptr<AttachmentIntake> m_attachmentIntake;
    std::unique_ptr<AttachmentActions> m_attachmentActions;
    // The outreach lists the views show and the contacts marked sent.
    std::unique_ptr<ContactLists> m_contactLists;
    std::unique_ptr<LinkedInProgress> m_linkedInProgress;
    // The status pill: made before the engine that drives it, gone after it.
    std::unique_ptr<StatusPillController> m_pill;
    QTimer m_clock;
    QList<std::function<void()>> m_shutdownSteps;
};
