#pragma once

// The day window's content over a real state object in memory, filled with the sample days:
// rendered offscreen with the software backend, with its view models reachable by name.

#include "ApplicationDirectory.h"
#include "FakeCalendarStore.h"
#include "FakeSecretStore.h"
#include "LoginItem.h"
#include "ObjectSearch.h"
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "TestPaths.h"
#include "WindowSystem.h"
#include "WindowSystemWaits.h"
#include "contacts/ContactLists.h"
#include "contacts/LinkedInProgress.h"
#include "kit/AmbientPolicy.h"
#include "kit/DaySurfaceModel.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "kit/TimeText.h"
#include "launch/StateOptions.h"
#include "model/DayKey.h"
#include "planner/TextLookup.h"
#include "sample/SampleInstaller.h"
#include "settings/SettingsServices.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "sidebar/SidebarControl.h"
#include "sidebar/SidebarController.h"
#include "sidebar/SidebarUIState.h"
#include "sources/EventKitSource.h"
#include "sources/PlannerService.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"
#include "transitions/FeierabendStatus.h"
#include "updates/AppUpdater.h"
#include "weather/WeatherService.h"
#include "weekly/GoalKeywordAdvisor.h"

#include <QDir>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace DayWindowFixture {

using namespace Qt::StringLiterals;

enum class SampleDay { Morning, Afternoon, Dense, DenseLate, Sick, Empty };

inline Calendar berlin()
{
    return Calendar(QTimeZone("Europe/Berlin"));
}

// A Monday, so the sample is a work day.
inline QDate sampleDate()
{
    return QDate(2026, 3, 2);
}

// Where the pictures of a test run go: kept after the run so they can be looked at.
inline QString pictureFolder()
{
    const QString folder = testScreensFolder();
    QDir().mkpath(folder);
    return folder;
}

class DayWindowScene
{
public:
    DayWindowScene()
        : m_clock(berlin().instant(sampleDate(), 8 * 60))
        , m_calendar(berlin())
        , m_switches(TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s }))
        , m_settings(m_dir.filePath(u"defaults.ini"_s), QSettings::IniFormat)
        , m_linkedInProgress(m_settings)
    {
        UiTexts texts;
        texts.lookup = [this](const QString &key, const QVariantList &arguments) { return m_texts.L(key, arguments); };
        texts.locale = m_texts.locale();
        m_state = std::make_unique<AppState>(
            nullptr, m_clock, m_calendar, StateOptions::forSwitches(m_switches), CoreTexts::germanDefault, texts);
        // The sample days lie on the day the clock shows, the fixture's date. The installer gets no
        // sample-mode switches, so it writes no files into the machine's runtime folder and the
        // days carry no attachments or reminders.
        m_installer
            = std::make_unique<SampleInstaller>(*m_state, m_calendar, TestSwitches(), [this] { return m_clock.now(); });
        m_windowModel = std::make_unique<MainWindowModel>(&m_settings, true);
        m_navigation = std::make_unique<Navigation>(*m_windowModel);
        // A planner over calendars in memory and a task service without a token; it is never
        // started, so it pulls only when a test asks, and writes nothing back.
        YarvoClient::Options yarvo;
        yarvo.network = &m_network;
        yarvo.secrets = &m_secrets;
        m_yarvo = std::make_unique<YarvoClient>(std::move(yarvo));
        PlannerService::Options planner;
        planner.state = m_state.get();
        planner.eventKit = &m_eventKit;
        planner.yarvo = m_yarvo.get();
        planner.clock = &m_clock;
        planner.timers = &m_timers;
        planner.mode = PlannerService::Mode { false, true };
        planner.sourceTexts = [this](const QString &key, const QVariantList &arguments) {
            return m_texts.lookup(u"Sources"_s, key, arguments);
        };
        m_planner = std::make_unique<PlannerService>(std::move(planner));
        // No feed: the updates pane shows its off state and nothing goes to the network.
        AppUpdater::Options updates;
        updates.dryRun = true;
        updates.currentVersion = u"1.0"_s;
        updates.currentBuild = u"1"_s;
        updates.network = &m_network;
        updates.settings = &m_settings;
        updates.now = [this] { return m_clock.now(); };
        updates.openUrl = [](const QUrl &) {};
        m_updater = std::make_unique<AppUpdater>(std::move(updates));
        // The scenes are looked at still; a scene that measures motion turns it back on.
        m_motion.setReduceMotion(true);
    }

    ~DayWindowScene()
    {
        m_root.reset();
        m_window.reset();
        m_engine.reset();
    }

    AppState &state() { return *m_state; }
    SimulatedClock &clock() { return m_clock; }
    // The one-shot waits of the views and the planner; they fire as a test moves them.
    SimulatedTimers &timers() { return m_timers; }
    const Calendar &calendar() const { return m_calendar; }
    MainWindowModel &windowModel() { return *m_windowModel; }
    Texts &texts() { return m_texts; }
    Motion &motion() { return m_motion; }
    FeierabendStatus &feierabendStatus() { return m_feierabendStatus; }
    FakeCalendarStore &calendarStore() { return m_calendarStore; }
    PlannerService &planner() { return *m_planner; }
    // The user defaults the views write, in a file of the scene's own folder.
    QSettings &userDefaults() { return m_settings; }
    QDateTime at(int hour, int minute) const { return m_calendar.instant(sampleDate(), hour * 60 + minute); }

    // Writes a sample day into the state with the sample installer; the clock shows the sample's
    // time afterwards, and already while the installer runs, so a replan dates its note by it.
    void install(SampleDay day)
    {
        const QMetaObject::Connection follow
            = QObject::connect(m_state.get(), &AppState::nowChanged, [this] { m_clock.set(m_state->now()); });
        switch (day) {
        case SampleDay::Morning:
            m_installer->installBaseDay(10 * 60 + 40, true);
            break;
        case SampleDay::Afternoon:
            m_installer->installBaseDay(15 * 60 + 20, true);
            break;
        case SampleDay::Dense:
        case SampleDay::DenseLate:
            m_installer->installBaseDay(10 * 60 + 40, true);
            m_installer->installDenseDay(day == SampleDay::DenseLate);
            break;
        case SampleDay::Sick:
            m_installer->installBaseDay(10 * 60 + 40, true);
            m_installer->installSickDay(SickSeverity::Light, true);
            break;
        case SampleDay::Empty: {
            StoredState empty = m_state->snapshot();
            empty.plan.day = DayKey::string(m_calendar.startOfDay(sampleDate()), m_calendar);
            m_state->setNow(at(9, 0));
            m_state->setSnapshot(empty);
            break;
        }
        }
        QObject::disconnect(follow);
        m_clock.set(m_state->now());
    }

    // Loads a component of the module into a window of the given size and shows it.
    bool show(const QString &type = u"DayView"_s, QSize size = { 1440, 900 })
    {
        return showQml(type.toUtf8() + " {}\n", size);
    }

    // The same for a whole QML object that uses the module's types.
    bool showQml(const QByteArray &object, QSize size)
    {
        m_engine = std::make_unique<QQmlEngine>();
        EngineObjects::of(*m_engine)
            .set(m_state.get())
            .set(m_windowModel.get())
            .set(m_navigation.get())
            .set(m_planner.get())
            .set(m_updater.get())
            .set(&m_settings)
            .set(&m_texts)
            .set(&m_motion)
            .set(&m_ambient)
            .set(&m_feierabendStatus)
            .set<WindowSystem>(windowSystem)
            .set<ApplicationDirectory>(applications)
            .set<LoginItem>(loginItem)
            .set(settingsServices)
            .set(keywordAdvisor)
            .set(sidebarControl)
            .set(&m_contactLists)
            .set(&m_linkedInProgress);
        if (sidebarState)
            EngineObjects::of(*m_engine).set(sidebarState);
        if (weather)
            EngineObjects::of(*m_engine).set(weather);
        if (sidebar)
            EngineObjects::of(*m_engine).set(sidebar);
        m_engine->addImportPath(u"qrc:/qt/qml"_s);
        QQmlComponent component(m_engine.get());
        component.setData("import QtQuick\nimport Kolvexa.Day\nimport Kolvexa.CheckIn\n" + object,
            QUrl(u"qrc:/kolvexa/TestRoot.qml"_s));
        QObject *made = component.create();
        if (!made) {
            qWarning("%s", qPrintable(component.errorString()));
            return false;
        }
        if (auto *window = qobject_cast<QQuickWindow *>(made)) {
            m_window.reset(window);
        } else {
            m_window = std::make_unique<QQuickWindow>();
            m_window->setColor(QColor(0x0B, 0x0D, 0x14));
            m_root.reset(qobject_cast<QQuickItem *>(made));
            m_root->setParentItem(m_window->contentItem());
            m_root->setSize(size);
        }
        m_window->resize(size);
        m_window->show();
        if (!QTest::qWaitForWindowExposed(m_window.get(), windowSystemWaitMs))
            return false;
        settle();
        return true;
    }

    // Handed to the engine when set before `show`; none by default.
    WindowSystem *windowSystem = nullptr;
    ApplicationDirectory *applications = nullptr;
    LoginItem *loginItem = nullptr;
    // The settings panes' keyring, defaults and daily backup; none leaves them without.
    SettingsServices *settingsServices = nullptr;
    SidebarUIState *sidebarState = nullptr;
    // The weather of the badges and the settings card; without one they show nothing.
    WeatherService *weather = nullptr;
    SidebarControl *sidebarControl = nullptr;
    // What the goal fields' keyword chips ask a model through; none offers the tables' words only.
    GoalKeywordAdvisor *keywordAdvisor = nullptr;
    SidebarController *sidebar = nullptr;

    QQuickWindow *window() const { return m_window.get(); }
    ContactLists &contactLists() { return m_contactLists; }
    LinkedInProgress &linkedInProgress() { return m_linkedInProgress; }
    // A folder of the fixture's own, gone with it.
    QString folder() const { return m_dir.path(); }
    QQmlEngine *engine() const { return m_engine.get(); }

    // Lets the queued recomputations and the layout run.
    void settle()
    {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    template<typename T = QObject> static T *findIn(QObject *root, const QString &name)
    {
        return ObjectSearch::find<T>(root, name);
    }

    template<typename T = QObject> T *find(const QString &name) const
    {
        return findIn<T>(m_window->contentItem(), name);
    }

    template<typename T> T *model(const QString &name) const { return find<T>(name); }

    QImage grab(const QString &name) const
    {
        QImage image = m_window->grabWindow();
        image.save(QDir(pictureFolder()).filePath(name + u".png"_s));
        return image;
    }

    // The centre of an item, in window coordinates.
    static QPoint centreOf(const QQuickItem *item)
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

    // Scrolls the views that hold the item until it is in sight.
    void bringIntoView(QQuickItem *item)
    {
        for (QQuickItem *up = item ? item->parentItem() : nullptr; up; up = up->parentItem()) {
            if (!up->inherits("QQuickFlickable"))
                continue;
            auto *content = up->property("contentItem").value<QQuickItem *>();
            const double top = item->mapToItem(content, QPointF(0, 0)).y();
            const double room = up->property("contentHeight").toDouble() - up->height();
            up->setProperty("contentY", std::clamp(top - 20, 0.0, std::max(room, 0.0)));
        }
        settle();
    }

    bool click(QQuickItem *item)
    {
        if (!item || !item->isVisible())
            return false;
        bringIntoView(item);
        QTest::mouseClick(m_window.get(), Qt::LeftButton, {}, centreOf(item));
        settle();
        return true;
    }

private:
    Texts m_texts { QLocale::system() };
    Motion m_motion { nullptr };
    AmbientPolicy m_ambient { nullptr, nullptr };
    // What the engine locks: nothing, unless a test sets it.
    FeierabendStatus m_feierabendStatus { nullptr };
    QTemporaryDir m_dir;
    SimulatedClock m_clock;
    Calendar m_calendar;
    TestSwitches m_switches;
    QSettings m_settings;
    ContactLists m_contactLists;
    LinkedInProgress m_linkedInProgress;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<SampleInstaller> m_installer;
    std::unique_ptr<MainWindowModel> m_windowModel;
    std::unique_ptr<Navigation> m_navigation;
    FakeCalendarStore m_calendarStore;
    EventKitSource m_eventKit { m_calendarStore };
    QNetworkAccessManager m_network;
    FakeSecretStore m_secrets;
    std::unique_ptr<YarvoClient> m_yarvo;
    SimulatedTimers m_timers { m_clock };
    std::unique_ptr<PlannerService> m_planner;
    std::unique_ptr<AppUpdater> m_updater;
    std::unique_ptr<QQmlEngine> m_engine;
    std::unique_ptr<QQuickWindow> m_window;
    std::unique_ptr<QQuickItem> m_root;
};

} // namespace DayWindowFixture
