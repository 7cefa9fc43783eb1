#include "AppServices.h"

#include "ClientWindows.h"
#include "ScreenPixels.h"
#include "checkin/CheckInPresenter.h"
#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"
#include "day/PostponeDecisionModel.h"
#include "dbus/GeoClueLocation.h"
#include "dbus/LogindWake.h"
#include "dbus/PortalFileChooser.h"
#include "dbus/PortalMotionSetting.h"
#include "dbus/ScreenSaverState.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffFlow.h"
#include "handoffs/HandoffWindows.h"
#include "handoffs/HookInstaller.h"
#include "handoffs/ResumeCardModel.h"
#include "handoffs/RunNotifier.h"
#include "handoffs/ToolDetector.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "launch/ShiftedClock.h"
#include "launch/StateOptions.h"
#include "llm/LLMProviders.h"
#include "pill/DetailPanelController.h"
#include "pill/StatusPillController.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/AttachmentIntake.h"
#include "quickadd/QuickInputEstimator.h"
#include "quickadd/ReminderSheetController.h"
#include "reservation/WindowReserver.h"
#include "sample/SampleHomeFolder.h"
#include "sample/SampleInstaller.h"
#include "secrets/Keychain.h"
#include "settings/LanguageChoice.h"
#include "settings/SettingsServices.h"
#include "shell/ApplicationIcon.h"
#include "shell/DockPhase.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "sidebar/SidebarControl.h"
#include "sidebar/SidebarController.h"
#include "sidebar/SidebarUIState.h"
#include "sources/EventKitSource.h"
#include "sources/PlannerService.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "storage/DailyBackup.h"
#include "storage/JSONStore.h"
#include "support/WallTurn.h"
#include "system/DesktopEntryIndex.h"
#include "system/ProcProcessTable.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "system/XdgAutostart.h"
#include "transitions/AppBlocker.h"
#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayController.h"
#include "transitions/OverlayWindows.h"
#include "transitions/TransitionEngine.h"
#include "updates/AppUpdater.h"
#include "vdir/VdirCalendarStore.h"
#include "weather/WeatherService.h"
#include "weekly/GoalKeywordAdvisor.h"
#include "x11/X11WindowSystem.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QTimeZone>

namespace {

using namespace Qt::StringLiterals;

// The clock's period.
constexpr std::chrono::milliseconds tickPeriod { 30'000 };

const QString accessibilityPromptedKey = u"accessibility.prompted"_s;

// What the sidebar's settings pane may ask of the program: whether the window manager lets the
// reserver work (also while reservation is off), and applying changed settings at once.
class AppSidebarControl : public SidebarControl
{
public:
    AppSidebarControl(ClientWindows *windows, std::function<void(bool)> apply)
        : m_windows(windows)
        , m_apply(std::move(apply))
    {
        if (m_windows)
            connect(m_windows, &ClientWindows::availableChanged, this, &SidebarControl::reservationAvailableChanged);
    }
    bool reservationAvailable() const override { return m_windows && m_windows->available(); }
    void applySidebarSettings(bool animated) override { m_apply(animated); }

private:
    ClientWindows *m_windows;
    std::function<void(bool)> m_apply;
};

UiTexts uiTexts(const Texts &source)
{
    UiTexts texts;
    texts.lookup = [&source](const QString &key, const QVariantList &arguments) { return source.L(key, arguments); };
    texts.locale = source.locale();
    return texts;
}

} // namespace

AppServices::AppServices(TestSwitches switches, Config config, QObject *parent)
    : QObject(parent)
    , m_switches(std::move(switches))
    , m_config(std::move(config))
    , m_calendar(m_config.timeZone())
    , m_testClock(TestClock::fromSwitches(m_switches, QDateTime::currentDateTimeUtc(), m_calendar))
    , m_texts(std::make_unique<Texts>(QLocale::system()))
    , m_motion(std::make_unique<Motion>(nullptr))
    , m_motionSetting(std::make_unique<PortalMotionSetting>(QDBusConnection::sessionBus()))
    , m_screenSaver(std::make_unique<ScreenSaverState>(QDBusConnection::sessionBus()))
    , m_userDefaults(std::make_unique<QSettings>())
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_windowModel(std::make_unique<MainWindowModel>(m_userDefaults.get(), m_switches.dryRun()))
    , m_icon(std::make_unique<ApplicationIcon>())
    , m_systemClock(std::make_unique<SystemClock>())
    , m_programClock(std::make_unique<ShiftedClock>(*m_systemClock, m_testClock))
    , m_timeSource(m_config.clock ? m_config.clock : m_programClock.get())
{
    // The language chosen in the settings takes effect here, before any text is looked up.
    m_texts->setLanguage(
        LanguageChoice::fromPreferredLanguages(m_userDefaults->value(QStringLiteral("AppleLanguages")).toStringList()));
    // Sample data lives in memory only: no file is read, and nothing is saved or backed up.
    if (!m_switches.sampleMode()) {
        m_store = std::make_unique<JSONStore>(JSONStore::defaultPath());
        // An agent hook installed by an earlier version runs that version's script until the
        // script is replaced; this never installs one and never touches the agent's settings.
        HookInstaller(QDir::homePath()).refreshInstalledScript();
    }
    const auto plannerText = [texts = m_texts.get()](const QString &key, const QString &germanDefault) {
        return texts->lookup(u"Core"_s, key, {}, germanDefault);
    };
    m_state = std::make_unique<AppState>(m_store.get(), *m_timeSource, m_calendar,
        StateOptions::forSwitches(m_switches), plannerText, uiTexts(*m_texts));
    m_windowModel->setTestTargets(m_switches.dryRunArgument(SwitchName::editGoal).value_or(QString()),
        m_switches.dryRunArgument(SwitchName::scrollTo).value_or(QString()));
    m_navigation = std::make_unique<Navigation>(*m_windowModel, m_state.get());
    // While the state file is kept as it was found, nothing of this run is saved: a daily backup
    // would hold an empty state and rotate a real one out of the folder.
    const bool fileKept = m_store && m_store->keptFileReason();
    if (fileKept)
        qWarning().noquote() << u"Kolvexa: no daily backup in this run: "_s + *m_store->keptFileReason();
    m_backup = std::make_unique<DailyBackup>(
        *m_userDefaults, m_store && !fileKept && !m_switches.dryRun(), m_config.version);
    connect(m_state.get(), &AppState::backupImported, m_backup.get(), &DailyBackup::stateImported);
    if (m_switches.sampleMode()) {
        // The sample days lie on today of the real clock; the test clock does not move them.
        const Clock *realClock = m_config.clock;
        m_sampleInstaller = std::make_unique<SampleInstaller>(*m_state, m_calendar, m_switches,
            [realClock] { return realClock ? realClock->now() : QDateTime::currentDateTimeUtc(); });
    }

    AppUpdater::Options updates;
    updates.feed = m_config.updateFeed;
    updates.transport = m_config.updateTransport;
    updates.dryRun = m_switches.dryRun();
    updates.currentVersion = m_config.version;
    updates.currentBuild = m_config.build;
    updates.network = m_network.get();
    updates.settings = m_userDefaults.get();
    updates.openUrl = m_config.openUrl;
    m_updater = std::make_unique<AppUpdater>(std::move(updates));

    // The weather: GeoClue and logind on the system bus (DBUS_SYSTEM_BUS_ADDRESS points a test
    // at its own), and in a dry run a loopback stand-in for the forecast services.
    m_location = std::make_unique<GeoClueLocation>(GeoClueLocation::Options {});
    WeatherService::Options weather;
    weather.network = m_network.get();
    weather.settings = m_userDefaults.get();
    weather.location = m_location.get();
    weather.sample = m_switches.sampleMode();
    weather.dryRun = m_switches.dryRun();
    if (const auto value = m_switches.dryRunArgument(SwitchName::weatherOrigin)) {
        const WeatherService::StandIn standIn = WeatherService::standInOrigin(*value);
        if (standIn.origin) {
            weather.forecastOrigin = *standIn.origin;
            weather.geocodingOrigin = *standIn.origin;
        } else {
            // The run meant to keep its requests at home: it makes none rather than ask the
            // public services.
            qWarning().noquote() << "Kolvexa: the weather origin" << *value << "is refused:" << standIn.refusal
                                 << "- the weather makes no request";
            weather.refuseRequests = true;
        }
    }
    weather.language = [texts = m_texts.get()] { return texts->effectiveLanguage(); };
    m_weather = std::make_unique<WeatherService>(std::move(weather));
    m_wake = std::make_unique<LogindWake>(QDBusConnection::systemBus());
    connect(m_wake.get(), &LogindWake::woke, m_weather.get(), &WeatherService::wokeUp);

    m_secretStore = m_config.secrets;
    if (!m_secretStore) {
        m_ownSecrets = std::make_unique<Keychain>();
        m_secretStore = m_ownSecrets.get();
    }
    SettingsServices::Options settingsServices;
    settingsServices.secrets = m_secretStore;
    settingsServices.defaults = m_userDefaults.get();
    settingsServices.dailyBackup = m_backup.get();
    settingsServices.version = m_config.version;
    settingsServices.build = m_config.build;
    settingsServices.dryRun = m_switches.dryRun();
    settingsServices.currentDesktops = qEnvironmentVariable("XDG_CURRENT_DESKTOP");
    m_settingsServices = std::make_unique<SettingsServices>(std::move(settingsServices));
    YarvoClient::Options yarvo;
    yarvo.network = m_network.get();
    yarvo.secrets = m_secretStore;
    m_yarvo = std::make_unique<YarvoClient>(std::move(yarvo));
    LLMProviders::Options llm;
    llm.secrets = m_secretStore;
    llm.settings = m_userDefaults.get();
    llm.network = m_network.get();
    llm.order = [state = m_state.get()] { return state->settings().providerOrder; };
    llm.baseURLs = m_config.llmBaseURLs;
    m_llmProviders = std::make_unique<LLMProviders>(std::move(llm));
    // A quick input becomes a task at once; the model's reading of it replaces that task later.
    m_quickInputEstimator
        = std::make_shared<QuickInputEstimator>(m_llmProviders->router(), *m_timeSource, [this] { return m_calendar; });
    m_state->setQuickInputEstimator(
        [estimator = m_quickInputEstimator](QString text) { return estimator->estimate(std::move(text)); });

    m_fileChooser = std::make_unique<PortalFileChooser>(QDBusConnection::sessionBus());
    AttachmentIntake::Options intake;
    intake.files = m_state->attachmentFiles();
    intake.pastedImageName = [texts = m_texts.get()] { return texts->L(u"attachment.pastedImage"_s); };
    intake.openUrl = m_config.openUrl ? m_config.openUrl : [](const QUrl &url) { QDesktopServices::openUrl(url); };
    intake.sessionBus = [] { return QDBusConnection::sessionBus(); };
    intake.chooseFiles = [chooser = m_fileChooser.get(), texts = m_texts.get()](bool images) {
        if (!images)
            return chooser->chooseFiles(texts->L(u"attachment.choose"_s), std::nullopt);
        return chooser->chooseFiles(texts->L(u"attachment.choose.images"_s), texts->L(u"attachment.kind.image"_s));
    };
    intake.fileUnder = [state = m_state.get()](const QString &key, const Attachment &attachment) {
        state->updateExtras(key, [&attachment](ItemExtras &extras) { extras.attachments.append(attachment); });
    };
    m_attachmentIntake = std::make_unique<AttachmentIntake>(std::move(intake), *m_timeSource);
    m_attachmentActions = std::make_unique<AttachmentActions>(*m_attachmentIntake);
    m_contactLists = std::make_unique<ContactLists>();
    m_linkedInProgress = std::make_unique<LinkedInProgress>(*m_userDefaults);

    // The planner pulls and writes back by the plain time: the test clock of a dry run moves the
    // day's views, not the sources.
    const Clock *plainClock = m_config.clock ? m_config.clock : m_systemClock.get();
    m_timers = std::make_unique<QtTimerSource>();
    // The goal fields' keyword chips ask the same router; a dry run never asks a model.
    GoalKeywordAdvisor::Options keywords;
    keywords.client = m_llmProviders->router();
    keywords.timers = m_timers.get();
    keywords.dryRun = m_switches.dryRun();
    m_keywordAdvisor = std::make_unique<GoalKeywordAdvisor>(std::move(keywords));
    m_calendarStore = std::make_unique<VdirCalendarStore>(
        *m_userDefaults, *plainClock, [chooser = m_fileChooser.get(), texts = m_texts.get()](CalendarStore::Kind kind) {
            return chooser->chooseFolder(texts->lookup(u"Sources"_s,
                kind == CalendarStore::Kind::Events ? u"source.choose.events"_s : u"source.choose.todos"_s));
        });
    m_eventKit = std::make_unique<EventKitSource>(*m_calendarStore);
    PlannerService::Options planner;
    planner.state = m_state.get();
    planner.eventKit = m_eventKit.get();
    planner.yarvo = m_yarvo.get();
    planner.clock = plainClock;
    planner.timers = m_timers.get();
    planner.mode = PlannerService::Mode::forSwitches(m_switches);
    planner.sourceTexts = [texts = m_texts.get()](const QString &key, const QVariantList &arguments) {
        return texts->lookup(u"Sources"_s, key, arguments);
    };
    m_planner = std::make_unique<PlannerService>(std::move(planner));
    connect(m_texts.get(), &Texts::languageChanged, m_planner.get(), &PlannerService::retranslate);
    makeTransitions();
    connect(m_windowSystem, &WindowSystem::woke, m_planner.get(), &PlannerService::wake);
    // Away counts the idle time of the whole desktop, not only of our windows.
    m_ambient = std::make_unique<AmbientPolicy>(m_windowSystem, nullptr);

    connect(m_motionSetting.get(), &PortalMotionSetting::animationsEnabledChanged, m_motion.get(),
        [motion = m_motion.get()](bool enabled) { motion->setReduceMotion(!enabled); });
    connect(
        m_screenSaver.get(), &ScreenSaverState::activeChanged, m_ambient.get(), &AmbientPolicy::setScreenSaverActive);

    // A tick every 30 s, on the turn of each half minute: a minute shown anywhere then turns
    // when the wall clock's does, not up to a period late. A precise timer, as a coarse one may
    // fire seconds early at this length.
    m_clock.setSingleShot(true);
    m_clock.setTimerType(Qt::PreciseTimer);
    connect(&m_clock, &QTimer::timeout, this, [this] {
        tick();
        scheduleTick();
    });
    // The timer does not count a suspended machine's sleep: after a wake the time is shown at
    // once and the clock turns with the half minutes again.
    connect(m_windowSystem, &WindowSystem::woke, this, [this] {
        if (!m_clock.isActive())
            return;
        tick();
        scheduleTick();
    });
}

AppServices::~AppServices()
{
    // The sidebar's window goes before the controller and the state it binds to.
    releaseViews();
    PostponeDecisionModel::setAgentHandover({});
    // The engine's screens and the blocker go before the window system they use.
    m_checkInPresenter.reset();
    m_engine.reset();
    m_overlay.reset();
    m_overlayWindows.reset();
    m_blocker.reset();
}

void AppServices::makeTransitions()
{
    // The views draw application icons from the same directory, so it is made even when a test
    // brings its own window system.
    m_applications = std::make_unique<DesktopEntryIndex>();
    m_windowSystem = m_config.windowSystem;
    if (!m_windowSystem) {
        m_ownWindowSystem = std::make_unique<X11WindowSystem>(
            *m_applications, QDBusConnection::systemBus(), QDBusConnection::sessionBus());
        m_windowSystem = m_ownWindowSystem.get();
    }
    m_tools
        = std::make_unique<ToolDetector>(m_applications.get(), *m_windowSystem, std::make_shared<ProcProcessTable>());
    m_loginItem = std::make_unique<XdgAutostart>(
        XdgAutostart::standardFolder(), QCoreApplication::applicationFilePath(), XdgAutostart::builtInEntry());
    m_sidebarState
        = std::make_unique<SidebarUIState>(*m_timers, [this] { return QPointF(m_windowSystem->pointer().position); });
    makeSidebar();
    m_overlayWindows = std::make_unique<OverlayWindows>(*m_windowSystem, m_tools->commandLineScan());
    m_overlay = std::make_unique<OverlayController>(
        *m_overlayWindows, m_switches.dryRun() && m_switches.isOn(SwitchName::suppressOverlays));
    AppBlocker::Options blocker;
    blocker.settings = m_userDefaults.get();
    blocker.clock = m_config.clock ? m_config.clock : m_systemClock.get();
    blocker.dryRun = m_switches.dryRun();
    m_blocker = std::make_unique<AppBlocker>(*m_windowSystem, std::move(blocker));
    m_feierabendStatus = std::make_unique<FeierabendStatus>(nullptr);
    makeHandoffs();

    // The status pill: its panel is made on the first show after the views' engine is handed over.
    StatusPillController::Options pill;
    pill.windowSystem = m_windowSystem;
    pill.timers = m_timers.get();
    pill.clock = m_systemClock.get();
    pill.state = m_state.get();
    pill.texts = m_texts.get();
    m_pill = std::make_unique<StatusPillController>(pill);

    TransitionEngine::Options engine;
    engine.state = m_state.get();
    engine.clock = m_timeSource;
    engine.overlay = m_overlay.get();
    engine.blocker = m_blocker.get();
    engine.windowSystem = m_windowSystem;
    engine.defaults = m_userDefaults.get();
    engine.status = m_feierabendStatus.get();
    engine.pill = m_pill.get();
    engine.dryRun = m_switches.dryRun();
    engine.sampleMode = m_switches.sampleMode();
    engine.llm = m_llmProviders->router();
    ToolDetector *tools = m_tools.get();
    engine.hooks.installedTools = [tools] { return tools->installedBundleIDs(); };
    engine.hooks.detectTools = [tools](const QSet<QString> &runningCLI) { return tools->detect(runningCLI); };
    engine.hooks.appName = [tools, texts = m_texts.get()](
                               const QString &appId) { return tools->displayName(appId, texts->locale().name()); };
    engine.hooks.texts = [texts = m_texts.get()](const QString &key, const QString &germanDefault) {
        return texts->lookup(u"Core"_s, key, {}, germanDefault);
    };
    // While the sidebar shows, it carries the evening lock and the pill stays away.
    engine.hooks.sidebarVisible = [this] {
        const QWindow *panel = m_sidebar ? m_sidebar->panel() : nullptr;
        return panel && panel->isVisible();
    };
    if (HandoffCoordinator *handoffs = m_handoffs.get()) {
        engine.hooks.syncHandoffBlock
            = [handoffs](const std::optional<PlanItem> &block, const QDateTime &now) { handoffs->sync(block, now); };
        engine.hooks.agentRows = [handoffs](FeierabendContent &content, const QDateTime &now,
                                     const DaySettings &settings) { handoffs->fillFeierabend(content, now, settings); };
    }
    // The presenter is made right after the engine that wakes it.
    engine.hooks.userShowedUp = [this] {
        if (m_checkInPresenter)
            m_checkInPresenter->userShowedUp();
    };
    m_engine = std::make_unique<TransitionEngine>(std::move(engine));

    CheckInPresenter::Options presenter;
    presenter.state = m_state.get();
    presenter.clock = m_timeSource;
    presenter.engine = m_engine.get();
    presenter.overlay = m_overlay.get();
    presenter.status = m_feierabendStatus.get();
    presenter.windowModel = m_windowModel.get();
    presenter.navigation = m_navigation.get();
    m_checkInPresenter = std::make_unique<CheckInPresenter>(presenter);
}

void AppServices::makeHandoffs()
{
    // A dry run with sample data reads the sample home and writes nothing there.
    HandoffCoordinator::Options options;
    options.touchesFiles = !m_switches.sampleMode();
    if (m_switches.sampleMode()) {
        const auto sampleHome = SampleHomeFolder::handoffHome(now(), m_calendar);
        if (!sampleHome)
            return;
        options.home = *sampleHome;
    } else {
        options.home = QDir::homePath();
    }
    options.defaults = m_userDefaults.get();
    options.now = [this] { return now(); };
    options.calendar = [this] { return m_calendar; };
    m_handoffs = std::make_unique<HandoffCoordinator>(std::move(options));

    RunNotifier::Options notifier;
    notifier.persists = !m_switches.sampleMode();
    notifier.dryRun = m_switches.dryRun();
    notifier.defaults = m_userDefaults.get();
    notifier.texts = [texts = m_texts.get()](
                         const QString &key, const QVariantList &arguments) { return texts->L(key, arguments); };
    notifier.openToday = [navigation = m_navigation.get()] { navigation->open(u"today"_s); };
    m_runNotifier = std::make_unique<RunNotifier>(std::move(notifier));

    HandoffFlow::Options flow;
    flow.state = m_state.get();
    flow.coordinator = m_handoffs.get();
    flow.notifier = m_runNotifier.get();
    flow.defaults = m_userDefaults.get();
    flow.persists = !m_switches.sampleMode();
    flow.now = [this] { return now(); };
    flow.calendar = [this] { return m_calendar; };
    flow.idleFor = [windows = m_windowSystem](double seconds) { return windows->idleFor(seconds); };
    flow.quiet = [status = m_feierabendStatus.get()] { return status->locked(); };
    flow.showBefore = [this] {
        if (m_handoffWindows)
            m_handoffWindows->showBefore();
    };
    flow.showResume = [this](const QDateTime &since) {
        if (m_handoffWindows)
            m_handoffWindows->showResume(since);
    };
    m_handoffFlow = std::make_unique<HandoffFlow>(std::move(flow));
}

std::shared_ptr<LLMClient> AppServices::llmRouter() const
{
    return m_llmProviders->router();
}

void AppServices::handOver(QQmlEngine &engine)
{
    m_reminderSheet = std::make_unique<ReminderSheetController>(*m_windowSystem, *m_state, engine);
    EngineObjects::of(engine)
        .set(m_state.get())
        .set(m_windowModel.get())
        .set(m_navigation.get())
        .set(m_updater.get())
        .set(m_weather.get())
        .set(m_planner.get())
        .set(m_texts.get())
        .set(m_motion.get())
        .set(m_feierabendStatus.get())
        .set(m_engine.get())
        .set(m_ambient.get())
        .set<ApplicationDirectory>(m_applications.get())
        .set<WindowSystem>(m_windowSystem)
        .set<LoginItem>(m_loginItem.get())
        .set(m_userDefaults.get())
        .set(m_attachmentActions.get())
        .set(m_contactLists.get())
        .set(m_linkedInProgress.get())
        .set(m_settingsServices.get())
        .set(m_keywordAdvisor.get())
        .set(m_sidebarState.get())
        .set(m_sidebar.get())
        .set<SidebarControl>(m_sidebarControl.get())
        .set(m_reminderSheet.get());
    if (m_handoffs) {
        makeResumeCards();
        EngineObjects::of(engine).set(m_resumeCards.get());
    }
    m_overlayWindows->setEngine(&engine);
    m_pill->setEngine(&engine);
    m_viewEngine = &engine;
    // A dry run with sample data opens no hand-off window by itself: it would stand over the day
    // window, in the middle of the screen, at every start.
    if (m_handoffs && !m_switches.sampleMode()) {
        HandoffViewContext context;
        context.coordinator = m_handoffs.get();
        context.texts = m_texts.get();
        context.now = [this] { return now(); };
        context.zone = [this] { return m_calendar.timeZone(); };
        m_handoffWindows = std::make_unique<HandoffWindows>(engine, std::move(context));
    }
}

void AppServices::makeResumeCards()
{
    const auto make = [this](bool compact, const QString &key) {
        ResumeCardModel::Inputs inputs;
        inputs.view.coordinator = m_handoffs.get();
        inputs.view.texts = m_texts.get();
        inputs.view.now = [this] { return now(); };
        inputs.view.zone = [this] { return m_calendar.timeZone(); };
        inputs.compact = compact;
        inputs.defaults = m_userDefaults.get();
        inputs.expandedKey = key;
        inputs.settings = [state = m_state.get()] { return state->health().effective(state->settings()); };
        inputs.release = [status = m_feierabendStatus.get()] {
            return FeierabendHandoffs::Release::from(
                status->lock() ? std::optional<int>(status->lock()->jokersRemaining) : std::nullopt,
                status->hardModeUntil());
        };
        inputs.reopenFeierabend = [engine = m_engine.get()] { engine->reopenFeierabend(); };
        auto card = std::make_unique<ResumeCardModel>(std::move(inputs));
        // The settings, the health, the lock and the minute change what the card shows; a hidden
        // card waits until it is shown again.
        const auto renew = [model = card.get()] {
            if (model->active())
                model->update();
        };
        connect(m_state.get(), &AppState::nowChanged, card.get(), renew);
        connect(m_state.get(), &AppState::settingsChanged, card.get(), renew);
        connect(m_state.get(), &AppState::healthChanged, card.get(), renew);
        connect(m_feierabendStatus.get(), &FeierabendStatus::lockChanged, card.get(), renew);
        connect(m_feierabendStatus.get(), &FeierabendStatus::hardModeUntilChanged, card.get(), renew);
        return card;
    };
    m_resumeDay = make(false, u"resume.expanded.day"_s);
    m_resumeSidebar = make(true, u"resume.expanded.sidebar"_s);
    m_resumeCards = std::make_unique<ResumeCards>(m_resumeDay.get(), m_resumeSidebar.get());
}

QDateTime AppServices::now() const
{
    return m_timeSource->now();
}

// --- The sidebar ---------------------------------------------------------------------------

void AppServices::makeSidebar()
{
    const DaySettings &settings = m_state->settings();
    SidebarController::Options sidebar;
    sidebar.windowSystem = m_windowSystem;
    sidebar.ui = m_sidebarState.get();
    sidebar.defaults = m_userDefaults.get();
    sidebar.timers = m_timers.get();
    sidebar.clock = m_systemClock.get();
    sidebar.motion = m_motion.get();
    sidebar.edge = settings.sidebarEdge;
    sidebar.displayId = settings.sidebarDisplay;
    m_sidebar = std::make_unique<SidebarController>(sidebar);
    // The reserver works in root pixels; the strip is the sidebar's resting frame.
    m_reserver = std::make_unique<WindowReserver>(
        m_windowSystem->clientWindows(), *m_timers, *m_systemClock, [sidebar = m_sidebar.get()] {
            const QScreen *screen = SidebarController::screen(sidebar->displayId());
            const QRect strip = sidebar->restingStrip();
            if (!screen || strip.isEmpty())
                return QRect();
            return ScreenPixels::toNative(strip, screen);
        });
    m_sidebar->onReservedFrameChange = [this] {
        if (const QScreen *screen = SidebarController::screen(m_sidebar->displayId()))
            m_reserver->setDevicePixelRatio(screen->devicePixelRatio());
        reserveStrip();
        m_reserver->applyAll(); // acts only while the reserver is active
    };
    m_sidebar->onDock = [this](SidebarEdge edge, std::optional<quint32> displayId) { sidebarDocked(edge, displayId); };
    m_sidebarControl = std::make_unique<AppSidebarControl>(
        m_windowSystem->clientWindows(), [this](bool animated) { applySidebarSettings(animated); });
}

void AppServices::releaseViews()
{
    m_detailPanel.reset();
    m_reminderSheet.reset();
    m_sidebar->setPanel(nullptr);
    m_sidebarRoot.reset();
    m_viewEngine = nullptr;
}

QQuickWindow *AppServices::sidebarPanel() const
{
    return qobject_cast<QQuickWindow *>(m_sidebarRoot.get());
}

bool AppServices::reserving() const
{
    return m_state->settings().sidebarReserve && !m_switches.dryRun();
}

void AppServices::reserveStrip()
{
    // While reserving, the panel is a dock whose strut keeps maximized windows off the strip;
    // otherwise it floats above them like any panel.
    if (QQuickWindow *panel = sidebarPanel())
        m_windowSystem->setReservedStrip(panel, reserving() ? m_sidebar->restingStrip() : QRect());
}

void AppServices::sidebarDocked(SidebarEdge edge, std::optional<quint32> displayId)
{
    // Straight into the settings: no snapshot, no replan.
    DaySettings settings = m_state->settings();
    settings.sidebarEdge = edge;
    settings.sidebarDisplay = displayId;
    m_state->setSettings(settings);
    m_state->scheduleSave(AppState::saveDelayMs);
    applySidebarSettings(true);
}

void AppServices::applySidebarSettings(bool animated)
{
    const DaySettings &settings = m_state->settings();
    m_sidebar->dock(settings.sidebarEdge, settings.sidebarDisplay, animated);
    reserveStrip();
    if (reserving())
        m_reserver->start();
    else
        m_reserver->stop();
}

void AppServices::showSidebar()
{
    if (!m_viewEngine)
        return; // no views: services alone, as in tests
    QQmlComponent component(m_viewEngine);
    component.setData("import Kolvexa.Sidebar\nSidebarPanel {}\n", QUrl(u"qrc:/kolvexa/SidebarPanelHost.qml"_s));
    m_sidebarRoot.reset(component.create());
    QQuickWindow *panel = sidebarPanel();
    if (!panel) {
        qWarning().noquote() << u"Kolvexa: the sidebar could not be made: "_s + component.errorString();
        m_sidebarRoot.reset();
        return;
    }
    m_windowSystem->makeSidebarPanel(panel);
    m_sidebar->setPanel(panel);
    reserveStrip();
    panel->show();
    m_detailPanel = std::make_unique<DetailPanelController>(*m_sidebarState, *m_state, *m_windowSystem, *m_viewEngine);
}

// ---------------------------------------------------------------------------------------------

void AppServices::start()
{
    startClock();
    // The sidebar, in its order: the window's role (a reserving dock or a floating panel), the
    // pinned-wide switch of a dry run, the window in its place in front, hover, and last the
    // reserver. A dry run never starts the reserver.
    showSidebar();
    m_sidebar->setForceOpen(m_switches.dryRun() && m_switches.isOn(SwitchName::sidebarPinnedWide));
    if (reserving()) {
        // Where the window manager would ask for a permission, availability stands in; the flag
        // still records that the question came up, once, and only after onboarding.
        if (!m_state->needsOnboarding() && !m_userDefaults->value(accessibilityPromptedKey).toBool())
            m_userDefaults->setValue(accessibilityPromptedKey, true);
        m_reserver->start();
    }
    // The transition engine, the hand-off flow, quick add and the weather service after the
    // planner, in this order, as they arrive.
    m_planner->start();
    m_engine->start();
    if (HandoffFlow *flow = m_handoffFlow.get()) {
        flow->start();
        const auto handOver = [flow](const PlanItem &item) { flow->handToAgent(item); };
        m_engine->onHandToAgent = handOver;
        PostponeDecisionModel::setAgentHandover(handOver);
    }
    m_weather->start();
    m_updater->start();
    if (m_switches.sampleMode())
        installSampleDay();
    // Last, so the engine's first tick, which runs at once, brings no ritual into the start.
    m_checkInPresenter->start();
}

void AppServices::installSampleDay()
{
    if (m_sampleInstaller)
        m_sampleInstaller->installBaseDay(640, true);
}

void AppServices::startClock()
{
    if (m_clock.isActive())
        return;
    tick();
    scheduleTick();
}

std::chrono::milliseconds AppServices::untilNextTick(const QDateTime &now)
{
    return WallTurn::untilNext(now, tickPeriod);
}

void AppServices::scheduleTick()
{
    m_clock.start(untilNextTick(now()));
}

void AppServices::tick()
{
    AppState &state = *m_state;
    state.setNow(now());
    if (const QTimeZone zone = m_config.timeZone(); zone.isValid() && zone != m_calendar.timeZone()) {
        m_calendar = Calendar(zone);
        state.setCalendar(m_calendar); // replans on the new zone's day
    }
    // A replan is due only when the day changed; within the day the planner service replans.
    if (state.applyRollover())
        state.replan();
    m_backup->backUpIfDue(state.now(), m_calendar, [&state] { return state.snapshot(); });
    // The plain working hours, not those of a sick day: the icon shows the day's shape.
    const DaySettings &settings = state.settings();
    m_icon->show(dockPhaseAt(state.now(), settings.workStart, settings.workEnd, m_calendar));
}

void AppServices::shutDown()
{
    m_clock.stop();
    for (const auto &step : std::as_const(m_shutdownSteps))
        step();
    // A change still waiting for its delayed save is written now, before the process ends.
    m_state->saveNow();
    m_userDefaults->sync();
}

void AppServices::addShutdownStep(std::function<void()> step)
{
    m_shutdownSteps.append(std::move(step));
}

#include "moc_AppServices.cpp"
