#include "AppServices.h"

#include "shell/DockIcon.h"
#include "shell/DockPhase.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "updates/AppUpdater.h"

#include <QNetworkAccessManager>
#include <QSettings>
#include <QTimeZone>

namespace {

constexpr auto clockInterval = std::chrono::seconds(30);

} // namespace

AppServices::AppServices(TestSwitches switches, Config config, QObject *parent)
    : QObject(parent)
    , m_switches(std::move(switches))
    , m_config(std::move(config))
    , m_calendar(QTimeZone::systemTimeZone())
    , m_testClock(TestClock::fromSwitches(m_switches, QDateTime::currentDateTimeUtc(), m_calendar))
    , m_userDefaults(std::make_unique<QSettings>())
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_windowModel(std::make_unique<MainWindowModel>(m_userDefaults.get(), m_switches.dryRun()))
    , m_navigation(std::make_unique<Navigation>(*m_windowModel))
    , m_icon(std::make_unique<ApplicationIcon>())
{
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

    m_clock.setInterval(clockInterval);
    m_clock.setTimerType(Qt::CoarseTimer);
    connect(&m_clock, &QTimer::timeout, this, &AppServices::tick);
}

AppServices::~AppServices() = default;

QDateTime AppServices::now() const
{
    return m_testClock.now();
}

void AppServices::start()
{
    startClock();
    // The sidebar, the window reserver, the planner, the transition engine, the hand-off flow,
    // quick add and the weather service start here, in this order, as they arrive.
    m_updater->start();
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
    const QDateTime current = now();
    const auto [workStart, workEnd] = m_config.workHours();
    m_icon->show(dockPhaseAt(current, workStart, workEnd, m_calendar));
}

void AppServices::shutDown()
{
    m_clock.stop();
    for (const auto &step : std::as_const(m_shutdownSteps))
        step();
    m_userDefaults->sync();
}

void AppServices::addShutdownStep(std::function<void()> step)
{
    m_shutdownSteps.append(std::move(step));
}
