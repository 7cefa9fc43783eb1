#include "Shell.h"

#include "SceneRunner.h"
#include "SingleInstance.h"
#include "TestHook.h"
#include "kit/Texts.h"
#include "quickadd/QuickAddController.h"
#include "review/ToolWindow.h"
#include "screens/ScreenViews.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "state/AppState.h"
#include "system/ResidentPages.h"
#include "transitions/OverlayWindows.h"
#include "transitions/TransitionEngine.h"
#include "updates/AppUpdater.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QLoggingCategory>
#include <QPixmapCache>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QScreen>
#include <QSessionManager>
#include <QThreadPool>
#include <QTimer>

#include <malloc.h>
#include <utility>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcStartup, "com.zelmo.kolvexa.startup", QtWarningMsg)

namespace {

const QUrl dayWindowUrl(u"qrc:/kolvexa/DayRoot.qml"_s);
// Long enough for the window's items to be deleted, which happens after the close.
constexpr auto releaseDelay = std::chrono::milliseconds(500);
// Past the start-up's own work: the services' first steps run after the first frame.
constexpr auto startUpDelay = std::chrono::seconds(5);
// Giving pages back costs the reading of those that the program still uses at rest (some
// milliseconds); a window opened again soon after its close would waste that and read its own.
constexpr auto closedPagesDelay = std::chrono::minutes(1);

const QUrl updateMessageUrl(u"qrc:/qt/qml/Kolvexa/Shell/UpdateAlert.qml"_s);

// The day window's sizes are made for a large screen; on a smaller work area (1280×720, or a
// laptop with a panel) its minimum gives way to the work area, and a window larger than the
// work area is made to fit it, centred, so that no edge, maximised or not, lies off screen.
void fitDayWindowIntoWorkArea(QWindow *window)
{
    const QScreen *screen = window->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    window->setMinimumSize(window->minimumSize().boundedTo(area.size()));
    const QSize size = window->size().boundedTo(area.size());
    if (size == window->size() && area.contains(window->geometry()))
        return;
    const QRect fitted(
        area.topLeft() + QPoint((area.width() - size.width()) / 2, (area.height() - size.height()) / 2), size);
    window->setGeometry(fitted);
}

} // namespace

Shell::Shell(QGuiApplication &app, Options options, QObject *parent)
    : QObject(parent)
    , m_app(app)
    , m_options(std::move(options))
{
    m_sinceStart.start();
    m_closedPagesRelease.setSingleShot(true);
    m_closedPagesRelease.setInterval(closedPagesDelay);
    connect(&m_closedPagesRelease, &QTimer::timeout, this, &Shell::releaseFilePages);
}

Shell::~Shell()
{
    // The services close their screens as they end, after the windows here are gone.
    if (m_services)
        disconnect(&m_services->overlayWindows(), nullptr, this, nullptr);
    // The windows go before the models and services they bind to.
    m_testHook.reset();
    m_sceneRunner.reset();
    m_updateMessage.reset();
    m_quickAdd.reset();
    m_dayWindowRoot.reset();
    if (m_services)
        m_services->releaseViews();
    m_engine.reset();
}

std::optional<int> Shell::start()
{
    m_services = std::make_unique<AppServices>(m_options.switches, m_options.config);
    // A plain engine, not the application engine: that one brings a file selector that looks for
    // "+selector" variants beside every file and module it loads. We ship none, and each look is
    // a search of the compiled-in resources that grows with every QML module, so start-up would
    // pay for nothing.
    m_engine = std::make_unique<QQmlEngine>();
    m_services->handOver(*m_engine);
    // Qt 6.4 neither looks for modules under the resource prefix they are compiled into nor loads
    // a type from a module by name. A file inside the module's folder would see the module only
    // as a folder, without its C++ types, so the window is made by a line that imports the module.
    m_engine->addImportPath(u"qrc:/qt/qml"_s);
    if (!makeDayWindow())
        return 1;

    Navigation &navigation = m_services->navigation();
    navigation.setOpenWindow([this] { openDayWindow(); });
    connect(&m_services->overlayWindows(), &OverlayWindows::coversDesktopChanged, this, &Shell::followOverlayCover);

    connect(
        m_dayWindow, &QQuickWindow::frameSwapped, this,
        [this] {
            qCInfo(lcStartup) << "first frame of the day window after" << m_sinceStart.elapsed() << "ms";
            Q_EMIT firstFrame();
            // Much of the code that start-up ran (reading the state, compiling and registering
            // the views, starting the services) runs once. Its pages would stay all day.
            QTimer::singleShot(startUpDelay, this, &Shell::releaseFilePages);
        },
        Qt::SingleShotConnection);

    applyFirstNavigation();
    // A test driver takes the day window's appearance as the sign that it may speak. The hook's
    // signals reach this thread only through the event loop, after this start-up has run.
    listenForTestScenes();
    m_dayWindow->show();

    m_updateMessage = std::make_unique<ToolWindow>(
        *m_engine, [&texts = m_services->texts()] { return texts.LS(u"settings.updates.title"_s); }, QSizeF(420, 200),
        false, false);
    connect(m_updateMessage.get(), &ToolWindow::closeRequested, m_updateMessage.get(), &ToolWindow::close);
    connect(&m_services->updater(), &AppUpdater::checkFinished, this,
        [this](AppUpdater::Trigger trigger, AppUpdater::Outcome outcome) {
            // The user hears about every check they started, and about every release found.
            if (trigger == AppUpdater::Trigger::User || outcome == AppUpdater::Outcome::UpdateAvailable)
                showUpdateMessage();
        });

    m_quickAdd = std::make_unique<QuickAddController>(
        m_services->windowSystem(), *m_engine, QByteArray("import Kolvexa.QuickAdd\nQuickAddPanel {}\n"));
    connect(m_quickAdd.get(), &QuickAddController::hotKeyRegisteredChanged, this,
        [this] { m_services->windowModel().setHotKey(m_quickAdd->hotKey()); });

    // Logging out asks to save first; quitting (also on a termination signal) ends in order.
    connect(&m_app, &QGuiApplication::commitDataRequest, this, [this](QSessionManager &) { m_services->shutDown(); });
    connect(&m_app, &QCoreApplication::aboutToQuit, this, [this] { m_services->shutDown(); });

    m_services->start();
    // After the services' own start-up steps, as the hot key's place in the sequence asks.
    m_quickAdd->start();
    if (m_options.quickAdd) {
        // Over the day window, which the window manager gives the keyboard as it maps it: the panel
        // comes once the window has drawn, and takes the keyboard from it.
        connect(
            this, &Shell::firstFrame, this, [this] { m_quickAdd->open(); }, Qt::SingleShotConnection);
    }
    // Later starts' requests, and those that came while this one started, are answered from here.
    if (m_options.instance) {
        m_options.instance->answer(
            [&navigation] { navigation.showWindow(); }, [this](const QString &name) { runAction(name); });
    }
    runStartScenes();
    return std::nullopt;
}

bool Shell::makeDayWindow()
{
    QQmlComponent dayWindow(m_engine.get());
    dayWindow.setData("import Kolvexa.Day\nDayWindow {}\n", dayWindowUrl);
    m_dayWindowRoot.reset(dayWindow.create());
    m_dayWindow = qobject_cast<QQuickWindow *>(m_dayWindowRoot.get());
    if (!m_dayWindow) {
        qCCritical(lcStartup) << "Kolvexa: the day window could not be made";
        for (const QQmlError &error : dayWindow.errors())
            qCCritical(lcStartup).noquote() << error.toString();
        m_dayWindowRoot.reset();
        return false;
    }
    fitDayWindowIntoWorkArea(m_dayWindow);
    connect(m_dayWindow, &QWindow::screenChanged, this, [this] { fitDayWindowIntoWorkArea(m_dayWindow); });
    // A closed day window holds no scene; what its scene used goes back to the system, since the
    // program stays open all day beside the user's work.
    connect(m_dayWindow, &QWindow::visibleChanged, this, [this](bool visible) {
        if (visible) {
            m_closedPagesRelease.stop();
        } else {
            QTimer::singleShot(releaseDelay, this, &Shell::releaseMemory);
            // The code and data that only the window used.
            m_closedPagesRelease.start();
        }
    });
    return true;
}

void Shell::openDayWindow()
{
    // Asked for while a screen covers the desktop: it stays open after the screen.
    m_dayWindowCovered = false;
    if (!m_dayWindow) {
        if (!makeDayWindow())
            return;
        if (m_dayWindowGeometry)
            m_dayWindow->setGeometry(*m_dayWindowGeometry);
        m_dayWindow->setWindowStates(m_dayWindowStates & ~Qt::WindowMinimized);
    }
    m_dayWindow->show();
    m_dayWindow->raise();
    m_dayWindow->requestActivate();
}

void Shell::followOverlayCover()
{
    if (m_services->overlayWindows().coversDesktop()) {
        if (!m_dayWindow || !m_dayWindow->isVisible())
            return;
        // Nobody sees it under the screen, yet it would keep its full-size backing store and its
        // scene (some megabytes) for as long as the screen stays up.
        m_dayWindowCovered = true;
        m_dayWindowActiveBeforeCover = m_dayWindow->isActive();
        m_dayWindow->hide();
        return;
    }
    if (!std::exchange(m_dayWindowCovered, false))
        return;
    if (!m_dayWindow) {
        if (!makeDayWindow())
            return;
        if (m_dayWindowGeometry)
            m_dayWindow->setGeometry(*m_dayWindowGeometry);
        m_dayWindow->setWindowStates(m_dayWindowStates);
    }
    // Back as it was: the window the user worked in keeps the keyboard.
    m_dayWindow->setProperty("_q_showWithoutActivating", !m_dayWindowActiveBeforeCover);
    m_dayWindow->show();
    m_dayWindow->setProperty("_q_showWithoutActivating", QVariant());
    if (m_dayWindowActiveBeforeCover)
        m_dayWindow->requestActivate();
}

void Shell::releaseMemory()
{
    if (m_dayWindow && m_dayWindow->isVisible())
        return;
    if (m_dayWindow) {
        // The window itself goes too: a hidden window keeps its backing store (a full-size image)
        // and the scene graph's nodes until it draws again.
        m_dayWindowGeometry = m_dayWindow->geometry();
        m_dayWindowStates = m_dayWindow->windowStates();
        m_dayWindowRoot.reset();
    }
    m_engine->collectGarbage();
    m_engine->trimComponentCache();
    QPixmapCache::clear();
    // The allocator keeps freed pages for reuse; hand the free ones back.
    malloc_trim(0);
}

void Shell::releaseFilePages()
{
    // Off this thread: the walk over every mapping takes some milliseconds, a frame's time.
    QThreadPool::globalInstance()->start([] { ResidentPages::releaseFilePages(); });
}

void Shell::listenForTestScenes()
{
    if (!m_services->switches().dryRun())
        return;
    m_preview = std::make_unique<ToolWindow>(
        *m_engine, [&texts = m_services->texts()] { return texts.L(u"engines.preview.window"_s); }, QSizeF(1440, 900),
        false, false);
    m_services->engine().setShowPreview([this](const ScreenContent &screen) { showPreview(screen); });
    m_sceneRunner = std::make_unique<SceneRunner>(*m_services);
    TestHook::Handlers handlers;
    handlers.pane = [this](const std::optional<QString> &pane) {
        // The window stays where it is: a test switching panes must not steal the focus.
        if (const auto destination = pane ? Json::fromRawValue<DayView::Destination>(*pane) : std::nullopt)
            m_services->windowModel().setPane(*destination);
    };
    handlers.clock = [this](const std::optional<QString> &clock) { setTestClock(clock); };
    handlers.scene = [this](const std::optional<QString> &word) { m_sceneRunner->run(word.value_or(QString())); };
    m_testHook = std::make_unique<TestHook>(QDBusConnection::sessionBus(), std::move(handlers));
    if (!m_testHook->install())
        qCWarning(lcStartup) << "Kolvexa: the interface-test hook could not listen on the session bus";
}

void Shell::runStartScenes()
{
    if (!m_sceneRunner)
        return;
    // One after another in this turn; a delayed part of an early word ends after the later words.
    const QStringList words = m_services->switches().sceneWords();
    for (const QString &word : words)
        m_sceneRunner->run(word);
}

void Shell::setTestClock(const std::optional<QString> &clock)
{
    const auto offset = TestSwitches::offsetToClock(clock, QDateTime::currentDateTimeUtc(), m_services->calendar());
    if (!offset)
        return;
    m_services->testClock().setOffset(*offset);
    // Only the time moves now; the rollover, a replan and the icon wait for the next tick.
    m_services->state().setNow(m_services->now());
}

void Shell::showPreview(const ScreenContent &screen)
{
    if (m_previewScreen)
        m_previewScreen->deleteLater();
    // The screen's own view, without a countdown.
    const ScreenView view = ScreenViews::make(screen, nullptr, *m_engine, false, {}, m_preview.get());
    QObject *model = view.model;
    const QUrl url(u"qrc:/qt/qml/Kolvexa/Screens/"_s + view.component + u".qml"_s);
    m_previewScreen = model;
    m_preview->show(false, true, [model, url] {
        return ToolWindow::Root { url, { { u"screenModel"_s, QVariant::fromValue(model) } } };
    });
}

void Shell::applyFirstNavigation()
{
    // The onboarding pane comes first when the state asks for it; the first-pane switch of a dry
    // run wins over it.
    if (m_services->state().needsOnboarding())
        m_services->windowModel().setPane(DayView::Destination::Onboarding);
    m_services->windowModel().setOnboardingStep(
        m_services->switches().dryRunArgument(SwitchName::showOnboarding).value_or(QString()));
    const auto initial = m_services->switches().dryRunArgument(SwitchName::initialPane);
    if (!initial)
        return;
    if (const auto destination = Json::fromRawValue<DayView::Destination>(*initial))
        m_services->windowModel().setPane(*destination);
}

void Shell::runAction(const QString &name)
{
    if (name == QLatin1StringView(SingleInstance::quickAddAction) && m_quickAdd) {
        // A desktop shortcut that runs "kolvexa --quick-add" opens the panel: pressed again, it
        // keeps the panel open and gives it the keyboard, so the user is never left without one.
        m_quickAdd->open();
        return;
    }
    qCWarning(lcStartup) << "Kolvexa: a later start asked for an unknown action:" << name;
}

QQuickWindow *Shell::updateMessageWindow() const
{
    return m_updateMessage ? m_updateMessage->window() : nullptr;
}

void Shell::showUpdateMessage()
{
    m_updateMessage->show(true, true, [] { return ToolWindow::Root { updateMessageUrl, {} }; });
}

#include "moc_Shell.cpp"
