#include "AppServices.h"

#include "dbus/PortalMotionSetting.h"
#include "dbus/ScreenSaverState.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "launch/ShiftedClock.h"
#include "launch/StateOptions.h"
#include "llm/LLMProviders.h"
#include "sample/SampleInstaller.h"
#include "secrets/Keychain.h"
#include "shell/ApplicationIcon.h"
#include "shell/DockPhase.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "storage/DailyBackup.h"
#include "storage/JSONStore.h"
#include "system/SystemClock.h"
#include "updates/AppUpdater.h"

#include <QDBusConnection>
#include <QNetworkAccessManager>
#include <QQmlEngine>
#include <QSettings>
#include <QTimeZone>

namespace {

using namespace Qt::StringLiterals;

constexpr auto clockInterval = std::chrono::seconds(30);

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
    // No window system here yet: away then means the screen saver alone.
    , m_ambient(std::make_unique<AmbientPolicy>(nullptr, nullptr))
    , m_userDefaults(std::make_unique<QSettings>())
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_windowModel(std::make_unique<MainWindowModel>(m_userDefaults.get(), m_switches.dryRun()))
    , m_icon(std::make_unique<ApplicationIcon>())
    , m_systemClock(std::make_unique<SystemClock>())
    , m_programClock(std::make_unique<ShiftedClock>(*m_systemClock, m_testClock))
    , m_timeSource(m_config.clock ? m_config.clock : m_programClock.get())
{
    // Sample data lives in memory only: no file is read, and nothing is saved or backed up.
    if (!m_switches.sampleMode())
        m_store = std::make_unique<JSONStore>(JSONStore::defaultPath());
    const auto plannerText = [texts = m_texts.get()](const QString &key, const QString &germanDefault) {
        return texts->lookup(u"Core"_s, key, {}, germanDefault);
    };
    m_state = std::make_unique<AppState>(m_store.get(), *m_timeSource, m_calendar,
        StateOptions::forSwitches(m_switches), plannerText, uiTexts(*m_texts));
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

    m_secrets = std::make_unique<Keychain>();
    YarvoClient::Options yarvo;
    yarvo.network = m_network.get();
    yarvo.secrets = m_secrets.get();
    m_yarvo = std::make_unique<YarvoClient>(std::move(yarvo));
    LLMProviders::Options llm;
    llm.secrets = m_secrets.get();
    llm.settings = m_userDefaults.get();
    llm.network = m_network.get();
    llm.order = [state = m_state.get()] { return state->settings().providerOrder; };
    m_llmProviders = std::make_unique<LLMProviders>(std::move(llm));

    connect(m_motionSetting.get(), &PortalMotionSetting::animationsEnabledChanged, m_motion.get(),
        [motion = m_motion.get()](bool enabled) { motion->setReduceMotion(!enabled); });
    connect(
        m_screenSaver.get(), &ScreenSaverState::activeChanged, m_ambient.get(), &AmbientPolicy::setScreenSaverActive);

    m_clock.setInterval(clockInterval);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &AppServices::tick);
}

AppServices::~AppServices() = default;

std::shared_ptr<LLMClient> AppServices::llmRouter() const
{
    return m_llmProviders->router();
}

void AppServices::handOver(QQmlEngine &engine)
{
    EngineObjects::of(engine)
        .set(m_state.get())
        .set(m_windowModel.get())
        .set(m_navigation.get())
        .set(m_updater.get())
        .set(m_texts.get())
        .set(m_motion.get())
        .set(m_ambient.get());
}

QDateTime AppServices::now() const
{
    return m_timeSource->now();
}

void AppServices::start()
{
    startClock();
    // The sidebar, the window reserver, the planner, the transition engine, the hand-off flow,
    // quick add and the weather service start here, in this order, as they arrive.
    m_updater->start();
    if (m_switches.sampleMode())
        installSampleDay();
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
    m_clock.start();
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
