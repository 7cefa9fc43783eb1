#pragma once

// The composition root: creates the long-lived services and models, hands each what it needs,
// owns them for the life of the process, and runs the start-up sequence and the 30-second clock.
// Services that arrive later take their place in `start()` in the fixed order.

#include "model/DaySettings.h"
#include "shell/TestClock.h"
#include "shell/TestSwitches.h"
#include "shell/UpdateFeed.h"
#include "support/Calendar.h"

#include <QObject>
#include <QTimer>

#include <functional>
#include <memory>
#include <optional>

class AppUpdater;
class ApplicationIcon;
class MainWindowModel;
class Navigation;
class QNetworkAccessManager;
class QSettings;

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
        // Work start and end in minutes, for the icon's phase. The state object's settings take
        // this over; until then the settings' defaults stand in.
        std::function<std::pair<int, int>()> workHours = [] {
            const DaySettings defaults;
            return std::pair(defaults.workStart, defaults.workEnd);
        };
        std::function<void(const QUrl &)> openUrl;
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
    const ApplicationIcon &icon() const { return *m_icon; }
    bool clockRunning() const { return m_clock.isActive(); }

    // The start-up sequence, once, when the window is up: the clock first (with one tick at
    // once), the updater last.
    void start();
    // Stops the clock and runs the shutdown steps (saving the state once it exists); safe to
    // call more than once, as the session's save request and the quit both do.
    void shutDown();
    // Work that must run when the session ends or the program quits, in the order added.
    void addShutdownStep(std::function<void()> step);

    // The current time of the program: the real time plus the test clock.
    QDateTime now() const;

private:
    void startClock();
    void tick();

    TestSwitches m_switches;
    Config m_config;
    Calendar m_calendar;
    TestClock m_testClock;
    std::unique_ptr<QSettings> m_userDefaults;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<MainWindowModel> m_windowModel;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<ApplicationIcon> m_icon;
    QTimer m_clock;
    QList<std::function<void()>> m_shutdownSteps;
};
