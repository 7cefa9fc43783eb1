#include "DayFixture.h"
#include "DayWindowFixture.h"
#include "FakeWindowSystem.h"
#include "OverdueListModel.h"
#include "SidebarController.h"
#include "SidebarNarrowModel.h"
#include "SidebarTimelineModel.h"
#include "SidebarWideModel.h"
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "kit/Motion.h"
#include "kit/ReplanNoteWatch.h"
#include "kit/WeatherBadgeModel.h"
#include "quickadd/AttachmentActions.h"
#include "quickadd/AttachmentIntake.h"
#include "quickadd/ReminderSheetController.h"
#include "sidebar/SidebarUIState.h"
#include "weather/WeatherService.h"
#include "weekly/GoalMatch.h"

#include <QBuffer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMimeData>
#include <QNetworkAccessManager>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QWindow>

#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace tst_sidebar {

using namespace std::string_view_literals;

// A weather service for the badges: the sample day, or a stored report that is never refreshed.
struct SidebarWeather
{
    QTemporaryDir dir;
    QNetworkAccessManager network;
    std::unique_ptr<QSettings> defaults;
    std::unique_ptr<WeatherService> service;

    explicit SidebarWeather(bool sample)
    {
        defaults = std::make_unique<QSettings>(dir.filePath(u"weather.ini"_s), QSettings::IniFormat);
        WeatherService::Options options;
        options.network = &network;
        options.settings = defaults.get();
        options.sample = sample;
        options.dryRun = true;
        // Nothing listens there: a refresh fails at once and keeps the stored report.
        options.forecastOrigin = u"http://127.0.0.1:9"_s;
        service = std::make_unique<WeatherService>(std::move(options));
    }
    // A refresh that a test started ends before the service goes.
    ~SidebarWeather()
    {
        if (!QTest::qWaitFor([this] { return !service->isRefreshing(); }, 10'000))
            qWarning("a weather refresh outlived its test");
    }
    SidebarWeather(const SidebarWeather &) = delete;
    SidebarWeather &operator=(const SidebarWeather &) = delete;
};

class TestSidebar : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_folder;
    SimulatedClock m_clock { QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC) };
    SimulatedTimers m_timers { m_clock };
    FakeWindowSystem m_windows;
    QScreen *m_screen = nullptr;
    // The usable area of the one display: a panel of 30 at the top.
    QRect m_usable;

    struct Setup
    {
        std::unique_ptr<QSettings> defaults;
        std::unique_ptr<SidebarUIState> ui;
        std::unique_ptr<SidebarController> controller;
        QWindow panel;
        int reports = 0;
    };

    std::unique_ptr<Setup> make(const QVariant &storedWidth = {}, const Motion *motion = nullptr)
    {
        auto setup = std::make_unique<Setup>();
        setup->defaults = std::make_unique<QSettings>(m_folder.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        setup->defaults->clear();
        if (storedWidth.isValid())
            setup->defaults->setValue(u"sidebar.restingWidth"_s, storedWidth);
        setup->ui = std::make_unique<SidebarUIState>(m_timers, [] { return QPointF(); });
        SidebarController::Options options;
        options.windowSystem = &m_windows;
        options.ui = setup->ui.get();
        options.defaults = setup->defaults.get();
        options.timers = &m_timers;
        options.clock = &m_clock;
        options.motion = motion;
        setup->controller = std::make_unique<SidebarController>(options);
        setup->controller->onReservedFrameChange = [raw = setup.get()] { ++raw->reports; };
        setup->controller->setPanel(&setup->panel);
        return setup;
    }

    // The program's panel over a late, busy sample day, placed by the setup's controller.
    static bool showPanel(DayWindowFixture::DayWindowScene &scene, Setup &setup)
    {
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        scene.sidebarState = setup.ui.get();
        scene.sidebar = setup.controller.get();
        if (!scene.showQml("import Kolvexa.Sidebar\nSidebarPanel {}\n", { 80, 900 }))
            return false;
        setup.controller->setPanel(scene.window());
        return true;
    }

    void pointAt(QPoint position, Qt::MouseButtons buttons = Qt::NoButton)
    {
        m_windows.pointerState.position = position;
        m_windows.pointerState.buttons = buttons;
    }

    // The timeline card's model on the scene's day, 300 points wide.
    static void startTimeline(
        SidebarTimelineModel &model, DayWindowFixture::DayWindowScene &scene, SidebarUIState &ui, double height)
    {
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.setSidebar(&ui);
        model.setWidth(300);
        model.setHeight(height);
        model.componentComplete();
        model.refresh();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_folder.isValid());
        m_screen = QGuiApplication::primaryScreen();
        QVERIFY(m_screen);
        const QRect whole = m_screen->geometry();
        m_usable = whole.adjusted(0, 30, 0, 0);
        m_windows.usableAreas.insert(m_screen, m_usable);
    }

    void readsTheRestingWidth_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<double>("width");
        QTest::newRow("missing") << QVariant() << 80.0;
        QTest::newRow("zero") << QVariant(0.0) << 80.0;
        QTest::newRow("not a number") << QVariant(std::nan("")) << 80.0;
        QTest::newRow("text") << QVariant(u"wide"_s) << 80.0;
        QTest::newRow("too narrow") << QVariant(50) << 80.0;
        QTest::newRow("too wide") << QVariant(500) << 360.0;
        QTest::newRow("kept") << QVariant(227.5) << 227.5;
    }

    void readsTheRestingWidth()
    {
        QFETCH(QVariant, stored);
        QFETCH(double, width);
        auto setup = make(stored);
        QCOMPARE(setup->controller->restingWidth(), width);
        QCOMPARE(setup->controller->wide(), width >= SidebarController::wideFrom);
    }

    void sitsAtItsEdgeOfTheUsableArea()
    {
        auto setup = make();
        const QRect right(m_usable.right() + 1 - 80, m_usable.top(), 80, m_usable.height());
        QCOMPARE(setup->controller->restingStrip(), right);
        QCOMPARE(setup->panel.geometry(), right);

        setup->controller->dock(SidebarEdge::Right, std::nullopt);
        QCOMPARE(setup->reports, 0);
        setup->controller->dock(SidebarEdge::Left, std::nullopt);
        QCOMPARE(setup->reports, 1);
        QVERIFY(setup->ui->dockedLeft());
        QCOMPARE(setup->panel.geometry(), QRect(m_usable.left(), m_usable.top(), 80, m_usable.height()));
        QCOMPARE(setup->controller->hover().mustLeaveStrip, true);
    }

    void resizesWithinItsRange()
    {
        auto setup = make();
        setup->controller->beginResize();
        setup->controller->resizeTo(m_usable.right() + 1 - 250);
        QCOMPARE(setup->controller->restingWidth(), 250.0);
        QVERIFY(setup->controller->wide());
        setup->controller->resizeTo(m_usable.left());
        QCOMPARE(setup->controller->restingWidth(), 360.0);
        setup->controller->resizeTo(m_usable.right() + 50);
        QCOMPARE(setup->controller->restingWidth(), 80.0);
        QCOMPARE(setup->reports, 0);
        setup->controller->endResize();
        QCOMPARE(setup->reports, 1);
        QCOMPARE(setup->defaults->value(u"sidebar.restingWidth"_s).toDouble(), 80.0);
    }

    void widensUnderAPointerThatRests()
    {
        auto setup = make();
        const QRect strip = setup->controller->restingStrip();
        pointAt(strip.center());
        setup->controller->sample();
        QCOMPARE(m_timers.nextIn(), 120);
        m_timers.advance(100);
        QVERIFY(!setup->controller->expanded());
        m_timers.advance(20);
        QVERIFY(setup->controller->expanded());
        QTRY_COMPARE(setup->panel.width(), 360);
        QCOMPARE(m_timers.pending(), 0); // resting under the pointer wakes nothing

        // Away for 0.2 s and back: stays; away for 0.3 s: narrows.
        pointAt(QPoint(m_usable.left() + 5, m_usable.top() + 5));
        setup->controller->sample();
        m_timers.advance(200);
        pointAt(strip.center());
        setup->controller->sample();
        m_timers.advance(500);
        QVERIFY(setup->controller->expanded());
        pointAt(QPoint(m_usable.left() + 5, m_usable.top() + 5));
        setup->controller->sample();
        m_timers.advance(300);
        QVERIFY(!setup->controller->expanded());
        QTRY_COMPARE(setup->panel.geometry(), strip);
    }

    // A pinned card holds the sidebar wide. Closed by a click in another application, with the
    // pointer far away, it lets the sidebar narrow though the panel hears no leave.
    void narrowsWhenTheCardsHoldEndsElsewhere()
    {
        auto setup = make();
        const QRect strip = setup->controller->restingStrip();
        pointAt(strip.center());
        setup->controller->sample();
        m_timers.advance(120);
        QVERIFY(setup->controller->expanded());
        setup->ui->detail()->pin(u"item"_s, false);
        pointAt(QPoint(m_usable.left() + 5, m_usable.top() + 5));
        setup->controller->sample();
        m_timers.advance(1000);
        QVERIFY(setup->controller->expanded());

        setup->ui->detail()->close();
        QTRY_VERIFY(m_timers.pending() > 0);
        m_timers.advance(300);

        QVERIFY(!setup->controller->expanded());
    }

    void aHeldPressPicksTheSidebarUp()
    {
        auto setup = make();
        const QRect strip = setup->controller->restingStrip();
        const QPoint grab = strip.center();
        pointAt(grab, Qt::LeftButton);
        setup->controller->pressed(grab, 1000);
        m_timers.advance(400);
        QCOMPARE(setup->controller->press().phase, DockPress::Phase::Dragging);
        QCOMPARE(setup->panel.opacity(), SidebarController::draggedOpacity);

        // Nobody takes the drop at the other edge: the panel goes home, fully opaque.
        const QPoint other(m_usable.left() + 10, grab.y());
        setup->controller->moved(other);
        QCOMPARE(setup->panel.x(), m_usable.left());
        setup->controller->released(other);
        QTRY_VERIFY(!setup->controller->animating());
        QCOMPARE(setup->panel.geometry(), strip);
        QCOMPARE(setup->panel.opacity(), 1.0);

        // With the hub listening, the drop docks at the left edge.
        std::optional<SidebarEdge> docked;
        setup->controller->onDock = [&](SidebarEdge edge, std::optional<quint32>) { docked = edge; };
        setup->controller->pressed(grab, 5000);
        m_timers.advance(400);
        setup->controller->released(other);
        QCOMPARE(docked, SidebarEdge::Left);
    }

    void docksWithOrWithoutMotion_data()
    {
        QTest::addColumn<bool>("animated");
        QTest::addColumn<bool>("reduceMotion");
        QTest::addColumn<bool>("flies");
        QTest::newRow("animated") << true << false << true;
        QTest::newRow("less motion") << true << true << false;
        QTest::newRow("not animated") << false << false << false;
    }

    void docksWithOrWithoutMotion()
    {
        QFETCH(bool, animated);
        QFETCH(bool, reduceMotion);
        QFETCH(bool, flies);
        Motion motion(nullptr);
        motion.setReduceMotion(reduceMotion);
        auto setup = make({}, &motion);
        setup->panel.setOpacity(SidebarController::draggedOpacity);
        setup->controller->dock(SidebarEdge::Left, std::nullopt, animated);
        // The reserver hears of the new strip at once, not after the flight.
        QCOMPARE(setup->reports, 1);
        QCOMPARE(setup->controller->animating(), flies);
        const QRect left(m_usable.left(), m_usable.top(), 80, m_usable.height());
        QTRY_VERIFY(!setup->controller->animating());
        QCOMPARE(setup->panel.geometry(), left);
        QCOMPARE(setup->panel.opacity(), 1.0);
    }

    void onlyTheLastAnimationCompletes()
    {
        auto setup = make();
        const QRect strip = setup->controller->restingStrip();
        bool narrowHidden = false;
        connect(setup->controller.get(), &SidebarController::layoutChanged, this,
            [&] { narrowHidden = narrowHidden || !setup->controller->narrowShown(); });
        // Quick add widens the sidebar; the pointer is elsewhere and the panel never takes the
        // keyboard, so 0.3 s later it narrows again, long before the widening has ended.
        pointAt(QPoint(m_usable.left() + 5, m_usable.top() + 5));
        setup->ui->requestQuickAdd();
        QVERIFY(setup->controller->animating());
        QVERIFY(setup->controller->wideShown());
        QCOMPARE(setup->controller->cornerRadius(), SidebarController::wideRadius);
        m_timers.advance(300);
        QVERIFY(!setup->controller->expanded());
        QTRY_VERIFY(!setup->controller->animating());
        // The widening's end never hid the narrow view; the narrowing's end laid the sidebar out
        // at rest.
        QVERIFY(!narrowHidden);
        QCOMPARE(setup->panel.geometry(), strip);
        QVERIFY(setup->controller->narrowShown());
        QCOMPARE(setup->controller->narrowOpacity(), 1.0);
        QVERIFY(!setup->controller->wideShown());
        QCOMPARE(setup->controller->wideOpacity(), 0.0);
        QCOMPARE(setup->controller->cornerRadius(), SidebarController::narrowRadius);

        // Left to run, a widening ends with the narrow view hidden.
        setup->controller->setForceOpen(true);
        QTRY_VERIFY(!setup->controller->animating());
        QVERIFY(!setup->controller->narrowShown());
        QCOMPARE(setup->controller->wideOpacity(), 1.0);
        QCOMPARE(setup->panel.width(), 360);
    }

    void aPressOnATextFieldSelectsText_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("picksUp");
        QTest::newRow("field") << QPoint(20, 110) << false;
        QTest::newRow("field's hint") << QPoint(60, 110) << false;
        QTest::newRow("elsewhere") << QPoint(20, 20) << true;
    }

    void aPressOnATextFieldSelectsText()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, picksUp);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow { width: 80; height: 200; visible: true\n"
                          "  TextInput { y: 100; width: 80; height: 20\n"
                          "    Text { x: 50; text: 'hint' } } }\n",
            QUrl(u"qrc:/tst/Panel.qml"_s));
        std::unique_ptr<QObject> root(component.create());
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        QCOMPARE(SidebarController::hitsTextField(window, at), !picksUp);

        auto setup = make();
        setup->controller->setPanel(window);
        QTest::mousePress(window, Qt::LeftButton, {}, at);
        QCOMPARE(setup->controller->press().phase == DockPress::Phase::Pressed, picksUp);
        QTest::mouseRelease(window, Qt::LeftButton, {}, at);
        setup->controller->setPanel(nullptr);
    }

    // The wide view exists from a widening until a while after the narrowing; what was typed
    // into its quick-add field is there again in the next one.
    void makesTheWideViewOnlyWhileItIsWanted()
    {
        DayWindowFixture::DayWindowScene scene;
        auto setup = make();
        QVERIFY(showPanel(scene, *setup));
        QQuickWindow *window = scene.window();
        const auto find = [window](const QString &name) {
            return DayWindowFixture::DayWindowScene::findIn<QQuickItem>(window->contentItem(), name);
        };
        QVERIFY(find(u"wideHost"_s));
        find(u"wideHost"_s)->setProperty("releaseAfter", 50);
        QVERIFY(!find(u"sidebarWideView"_s));

        setup->ui->requestQuickAdd();
        QVERIFY(find(u"sidebarWideView"_s));
        QTRY_VERIFY(find(u"wideQuickAddInput"_s)->hasActiveFocus());
        for (const char key : "Call the bank"sv)
            QTest::keyClick(window, key);
        QCOMPARE(find(u"wideQuickAddInput"_s)->property("text").toString(), u"Call the bank"_s);
        QTRY_VERIFY(!setup->controller->animating());

        // Narrowed (moving it to the other edge narrows it at once), the view stays for the
        // wait, then goes.
        setup->controller->dock(SidebarEdge::Left, std::nullopt);
        QTRY_VERIFY(!setup->controller->animating());
        QVERIFY(!setup->controller->expanded());
        QVERIFY(find(u"sidebarWideView"_s));
        QTRY_VERIFY(!find(u"sidebarWideView"_s));

        setup->ui->requestQuickAdd();
        QCOMPARE(find(u"wideQuickAddInput"_s)->property("text").toString(), u"Call the bank"_s);
    }

    void panelHostsBothViewsAndTheHandle()
    {
        DayWindowFixture::DayWindowScene scene;
        // No compositor: an opaque, square panel.
        m_windows.composited = false;
        auto setup = make();
        QVERIFY(showPanel(scene, *setup));
        QQuickWindow *window = scene.window();
        const QRect strip = setup->controller->restingStrip();
        QCOMPARE(window->geometry(), strip);
        QCOMPARE(window->color().alpha(), 255);
        auto *narrow = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(window->contentItem(), u"narrowHost"_s);
        auto *wide = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(window->contentItem(), u"wideHost"_s);
        auto *handle = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(window->contentItem(), u"resizeHandle"_s);
        QVERIFY(narrow && wide && handle);
        QVERIFY(narrow->isVisible());
        QVERIFY(!wide->isVisible());
        QCOMPARE(handle->x(), 0.0); // on the inner edge of a right-hand sidebar

        // The add button widens it and asks for the keyboard.
        auto *add = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(window->contentItem(), u"addButton"_s);
        QVERIFY(add);
        pointAt(QPoint(m_usable.left() + 5, m_usable.top() + 5));
        const qsizetype activations = m_windows.activations.size();
        QVERIFY(scene.click(add));
        QCOMPARE(m_windows.activations.size(), activations + 1);
        QTRY_VERIFY(!setup->controller->animating());
        QCOMPARE(window->width(), 360);
        QVERIFY(wide->isVisible());
        QCOMPARE(wide->width(), 360.0);
        QVERIFY(!narrow->isVisible());

        // The wide view's new-reminder button opens the reminder sheet.
        ReminderSheetController sheet(m_windows, scene.state(), *scene.engine());
        EngineObjects::of(*scene.engine()).set(&sheet);
        QVERIFY(scene.click(scene.find<QQuickItem>(u"newReminderButton"_s)));
        QVERIFY(sheet.panel());
        QVERIFY(QMetaObject::invokeMethod(sheet.panel(), "closeRequested", Q_ARG(QVariant, QVariantList())));
        QTRY_VERIFY(!sheet.panel());

        // The handle, dragged from there towards the outer edge, sets a resting width of 250,
        // stored on release.
        const QPoint grip(0, 400);
        QTest::mousePress(window, Qt::LeftButton, {}, grip);
        QTest::mouseMove(window, grip + QPoint(110, 0));
        // The panel moved with the handle: the pointer is on the handle again.
        QCOMPARE(window->x(), m_usable.right() + 1 - 250);
        QTest::mouseRelease(window, Qt::LeftButton, {}, grip);
        QCOMPARE(setup->controller->restingWidth(), 250.0);
        QCOMPARE(setup->defaults->value(u"sidebar.restingWidth"_s).toDouble(), 250.0);
        QCOMPARE(setup->reports, 1);
        QVERIFY(!setup->controller->expanded());
        // From 228 on the wide view shows at rest.
        QVERIFY(wide->isVisible());
        QVERIFY(!narrow->isVisible());
        QCOMPARE(window->width(), 250);
        setup->controller->setPanel(nullptr);
        m_windows.composited = true;
    }

    void aPressThatMovesStaysAClick()
    {
        auto setup = make();
        const QPoint grab = setup->controller->restingStrip().center();
        pointAt(grab, Qt::LeftButton);
        setup->controller->pressed(grab, 1000);
        setup->controller->moved(grab + QPoint(6, 0));
        m_timers.advance(400);
        QCOMPARE(setup->controller->press().phase, DockPress::Phase::Idle);
        QCOMPARE(setup->panel.opacity(), 1.0);
    }

    void listsOverdueWorkWithItsDecisions()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        auto ui = std::make_unique<SidebarUIState>(m_timers, [] { return QPointF(); });
        ui->setOverdueListOpen(true);
        OverdueListModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.setSidebar(ui.get());
        model.componentComplete();

        const qsizetype overdue
            = scene.state().view().overdueItems().size() + scene.state().view().missedDeadlineTasks().size();
        QVERIFY(overdue > 0);
        QCOMPARE(model.total(), int(overdue));
        QCOMPARE(model.rows()->rowCount(), int(std::min<qsizetype>(overdue, 4)));
        QCOMPARE(model.more().isEmpty(), overdue <= 4);

        const QStringList keys = model.rows()->keys();
        model.pickStart(keys.first());
        QVERIFY(model.rows()->value(keys.first(), u"picking"_s).toBool());
        if (keys.size() > 1) {
            model.pickStart(keys.at(1));
            QVERIFY(!model.rows()->value(keys.first(), u"picking"_s).toBool());
            QVERIFY(model.rows()->value(keys.at(1), u"picking"_s).toBool());
        }
        model.cancelPick();
        QCOMPARE(model.picking(), QString());

        // The undated kind lists the open tasks that are not overdue.
        model.setUndated(true);
        model.refresh();
        QCOMPARE(model.total(), int(scene.state().view().undatedTasks().size()));

        model.tidyUp();
        QVERIFY(!ui->overdueListOpen());
    }

    void replanNoteShowsSixSecondsAtMost_data()
    {
        QTest::addColumn<int>("ageMs");
        QTest::addColumn<qint64>("left");
        QTest::newRow("just made") << 0 << qint64(6000);
        QTest::newRow("two seconds old") << 2000 << qint64(4000);
        QTest::newRow("exactly six") << 6000 << qint64(0);
        QTest::newRow("ten seconds old") << 10000 << qint64(0);
        // The wall clock went back an hour after the replan: still six seconds, not an hour more.
        QTest::newRow("clock set back") << -3600 * 1000 << qint64(6000);
    }

    void replanNoteShowsSixSecondsAtMost()
    {
        QFETCH(int, ageMs);
        QFETCH(qint64, left);
        const QDateTime at(QDate(2026, 3, 2), QTime(10, 0), Qt::UTC);
        const QDateTime now = at.addMSecs(ageMs);
        QCOMPARE(ReplanNoteWatch::msLeft(at, now), left);

        ReplanNoteWatch watch;
        ReplanNote note;
        note.at = at;
        watch.update(note, u"placed"_s, now);
        QCOMPARE(watch.shown(), left > 0);
        // The same note seen again later changes nothing; a newer one shows again.
        watch.update(note, u"placed"_s, now.addSecs(1));
        QCOMPARE(watch.shown(), left > 0);
        note.at = now;
        watch.update(note, u"again"_s, now);
        QVERIFY(watch.shown());
        QCOMPARE(watch.text(), u"again"_s);
        watch.update(std::nullopt, {}, now);
        QVERIFY(!watch.shown());
    }

    void wideViewShowsTheDay_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<QString>("picture");
        QTest::newRow("dense late") << int(DayWindowFixture::SampleDay::DenseLate) << u"sidebar-wide-dense"_s;
        QTest::newRow("empty") << int(DayWindowFixture::SampleDay::Empty) << u"sidebar-wide-empty"_s;
    }

    void wideViewShowsTheDay()
    {
        QFETCH(int, day);
        QFETCH(QString, picture);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay(day));
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        // Left open from before: without any work to list, there is still neither chip nor list.
        ui.setOverdueListOpen(true);
        scene.sidebarState = &ui;
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarWideView {}\n", { 360, 1000 }));
        auto *model = scene.find<SidebarWideModel>(u"sidebarWideModel"_s);
        QVERIFY(model);
        const StateView view = scene.state().view();
        QCOMPARE(model->overdueCount(), int(view.overdueItems().size() + view.missedDeadlineTasks().size()));
        QCOMPARE(model->undatedCount(), int(view.undatedTasks().size()));
        QCOMPARE(model->segments().size(), view.timelineItems().size());
        QCOMPARE(model->feierabendText().isEmpty(), !view.isWorkday());
        QVERIFY(!model->plannerText().isEmpty());

        auto *overdueChip = scene.find<QQuickItem>(u"overdueChip"_s);
        auto *undatedChip = scene.find<QQuickItem>(u"undatedChip"_s);
        auto *loader = scene.find<QQuickItem>(u"listLoader"_s);
        QVERIFY(overdueChip && undatedChip && loader);
        QCOMPARE(overdueChip->isVisible(), model->overdueCount() > 0);
        QCOMPARE(undatedChip->isVisible(), model->undatedCount() > 0);
        const auto listShown = [&] { return loader->property("item").value<QQuickItem *>() != nullptr; };
        QCOMPARE(listShown(), model->overdueCount() > 0);

        if (model->overdueCount() > 0) {
            auto *list = scene.find<QQuickItem>(u"overdueList"_s);
            QVERIFY(list);
            auto *rowsModel = scene.find<OverdueListModel>(u"overdueListModel"_s);
            QVERIFY(rowsModel);
            const QString first = rowsModel->rows()->keys().first();
            auto *row = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(list, u"overdueRow-"_s + first);
            QVERIFY(row);
            QVERIFY(scene.click(DayWindowFixture::DayWindowScene::findIn<QQuickItem>(row, u"startNow"_s)));
            auto *twenty = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(row, u"minutes-20"_s);
            QVERIFY(twenty && twenty->isVisible());
            scene.grab(picture + u"-list"_s);
            QVERIFY(scene.click(DayWindowFixture::DayWindowScene::findIn<QQuickItem>(row, u"cancelPick"_s)));
            QCOMPARE(rowsModel->picking(), QString());

            // Clicked again, the chip closes the list; the undated chip switches it.
            QVERIFY(scene.click(overdueChip));
            QVERIFY(!ui.overdueListOpen());
            QVERIFY(!listShown());
            QVERIFY(scene.click(overdueChip));
            QVERIFY(listShown());
            if (undatedChip->isVisible()) {
                QVERIFY(scene.click(undatedChip));
                QVERIFY(ui.overdueListOpen());
                QVERIFY(ui.listShowsUndated());
            }
            ui.setOverdueListOpen(false);
            scene.settle();
        }
        scene.grab(picture);

        // The pointer resting on a timeline item opens its detail card, placed by the item.
        auto *timeline = scene.find<SidebarTimelineModel>(u"sidebarTimelineModel"_s);
        QVERIFY(timeline);
        if (timeline->items()->count() > 0) {
            const QString id = timeline->items()->keys().constLast();
            auto *item = scene.find<QQuickItem>(u"timelineItem-"_s + id);
            QVERIFY(item);
            const QSizeF size(item->width(), item->height());
            QTest::mouseMove(scene.window(), DayWindowFixture::DayWindowScene::centreOf(item));
            m_timers.advance(300);
            scene.settle();
            QCOMPARE(ui.detail()->shownID(), id);
            QVERIFY(ui.detail()->anchor().has_value());
            QCOMPARE(ui.detail()->anchorRect().size(), size);
        }
    }

    // On a screen 720 points high, with the check-in, the postpone decision and the now card up,
    // the cards scroll in what the day card, the timeline, the chips and the quick-add row leave:
    // those stay on screen.
    void wideViewKeepsTheDayOnAShortScreen()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        StoredState doc = scene.state().snapshot();
        doc.checkIn.reset();
        doc.settings.dailyCheckIn = true;
        scene.state().setSnapshot(doc);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        const QSize size(360, 720);
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarWideView {}\n", size));
        scene.settle();
        scene.grab(u"sidebar-wide-720"_s);

        auto *model = scene.find<SidebarWideModel>(u"sidebarWideModel"_s);
        QVERIFY(model && model->needsCheckIn());
        QVERIFY(scene.find<QQuickItem>(u"decisionCard"_s)->isVisible());
        const auto bounds = [&scene](const QString &name) {
            auto *item = scene.find<QQuickItem>(name);
            return item ? item->mapRectToScene(QRectF(0, 0, item->width(), item->height())) : QRectF();
        };
        const QRectF day = bounds(u"dayCard"_s);
        const QRectF timeline = bounds(u"sidebarTimeline"_s);
        const QRectF quickAdd = bounds(u"wideQuickAddInput"_s);
        const QRectF cards = bounds(u"wideTopCards"_s);
        QVERIFY(!day.isEmpty() && !timeline.isEmpty() && !quickAdd.isEmpty() && !cards.isEmpty());
        for (const QRectF &part : { day, timeline, quickAdd })
            QVERIFY2(part.top() >= 0 && part.bottom() <= size.height(), qPrintable(QDebug::toString(part)));
        QVERIFY(timeline.height() >= 120);
        QVERIFY(cards.bottom() <= day.top());
        // The cards that do not fit scroll.
        auto *flick = scene.find<QQuickItem>(u"wideTopCards"_s);
        QVERIFY(flick->property("contentHeight").toDouble() > flick->height());
        QVERIFY(flick->property("interactive").toBool());
    }

    void wideQuickAddTakesTrimmedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("blanks and line breaks") << u"  \n \t"_s << u"  \n \t"_s;
        QTest::newRow("surrounded by blanks") << u"  Call the bank \n"_s << QString();
    }

    void wideQuickAddTakesTrimmedText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarWideView {}\n", { 360, 1000 }));
        QQuickItem *wide = scene.find<QQuickItem>(u"sidebarWideView"_s);
        auto *input = scene.find<QQuickItem>(u"wideQuickAddInput"_s);
        QVERIFY(wide && input);

        // Every request for quick add puts the keyboard into the field.
        QVERIFY(!input->hasActiveFocus());
        ui.requestQuickAdd();
        scene.settle();
        QVERIFY(input->hasActiveFocus());

        const qsizetype tasks = scene.state().openTasks().size();
        wide->setProperty("quickText", typed);
        QVERIFY(QMetaObject::invokeMethod(wide, "submitQuickAdd"));
        scene.settle();
        QCOMPARE(wide->property("quickText").toString(), left);
        QCOMPARE(scene.state().openTasks().size(), tasks + (left.isEmpty() ? 1 : 0));
        if (left.isEmpty())
            QCOMPARE(scene.state().openTasks().last().title, u"Call the bank"_s);
    }

    void restingPanelTakesEveryDroppedFile_data()
    {
        QTest::addColumn<int>("offered");
        QTest::addColumn<int>("files"); // dropped as files; none: a picture as image data
        QTest::addColumn<int>("attached");
        QTest::newRow("two files") << int(Qt::CopyAction | Qt::MoveAction) << 2 << 2;
        QTest::newRow("move only") << int(Qt::MoveAction) << 2 << 0;
        QTest::newRow("image data") << int(Qt::CopyAction) << 0 << 1;
    }

    void restingPanelTakesEveryDroppedFile()
    {
        QFETCH(int, offered);
        QFETCH(int, files);
        QFETCH(int, attached);
        DayWindowFixture::DayWindowScene scene;
        auto setup = make();
        QVERIFY(showPanel(scene, *setup));
        QQuickWindow *window = scene.window();
        QCOMPARE(window->width(), 80);
        AttachmentIntake::Options options;
        options.files = AttachmentFiles { m_folder.filePath(u"attachments"_s) };
        options.pastedImageName = [] { return u"Picture"_s; };
        AttachmentIntake intake(options, m_clock);
        AttachmentActions actions(intake);
        ReminderSheetController sheet(m_windows, scene.state(), *scene.engine());
        EngineObjects::of(*scene.engine()).set(&actions).set(&sheet);

        QMimeData data;
        QList<QUrl> urls;
        for (int i = 0; i < files; ++i) {
            const QString path = m_folder.filePath(u"dropped-%1.txt"_s.arg(i));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("notes");
            urls.append(QUrl::fromLocalFile(path));
        }
        if (files > 0) {
            data.setUrls(urls);
        } else {
            // As another application offers a picture: encoded bytes under an image type.
            QImage picture(8, 8, QImage::Format_RGB32);
            picture.fill(Qt::red);
            QBuffer png;
            QVERIFY(png.open(QIODevice::WriteOnly));
            QVERIFY(picture.save(&png, "PNG"));
            data.setData(u"image/png"_s, png.data());
        }
        // A drag brings no enter: the drag's own entering widens the resting panel.
        const QPoint at(40, 400);
        QDragEnterEvent enter(at, Qt::DropActions(offered), &data, Qt::LeftButton, {});
        QGuiApplication::sendEvent(window, &enter);
        QVERIFY(setup->controller->expanded());
        QCOMPARE(enter.isAccepted(), attached > 0);
        QDropEvent drop(at, Qt::DropActions(offered), &data, Qt::LeftButton, {});
        QGuiApplication::sendEvent(window, &drop);
        if (attached == 0) {
            QCoreApplication::processEvents();
            QVERIFY(!sheet.panel());
            return;
        }
        QTRY_VERIFY(sheet.panel());
        QCOMPARE(sheet.panel()->property("initialAttachments").toList().size(), attached);
        QVERIFY(QMetaObject::invokeMethod(sheet.panel(), "closeRequested", Q_ARG(QVariant, QVariantList())));
        QTRY_VERIFY(!sheet.panel());
        setup->controller->setPanel(nullptr);
    }

    // A file the panel cannot take opens no reminder: the panel says why, in the detail card's
    // words, and the words go again by themselves.
    void restingPanelSaysWhyAFileWasNotTaken_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("a pipe named like a picture") << u"pipe.png"_s << u"notFile"_s;
        QTest::newRow("more than 100 MiB") << u"huge.png"_s << u"tooLarge"_s;
    }

    void restingPanelSaysWhyAFileWasNotTaken()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        DayWindowFixture::DayWindowScene scene;
        auto setup = make();
        QVERIFY(showPanel(scene, *setup));
        QQuickWindow *window = scene.window();
        QTemporaryDir sources;
        const QString source = sources.filePath(name);
        if (name == u"pipe.png"_s) {
            QCOMPARE(::mkfifo(QFile::encodeName(source).constData(), 0600), 0);
        } else {
            QFile huge(source);
            QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(AttachmentFiles::maxCopyBytes + 1));
        }
        AttachmentIntake::Options options;
        options.files = AttachmentFiles { sources.filePath(u"attachments"_s) };
        options.pastedImageName = [] { return u"Picture"_s; };
        AttachmentIntake intake(options, m_clock);
        AttachmentActions actions(intake);
        ReminderSheetController sheet(m_windows, scene.state(), *scene.engine());
        EngineObjects::of(*scene.engine()).set(&actions).set(&sheet);
        auto *note = scene.find<QQuickItem>(u"sidebarRefusal"_s);
        auto *text = scene.find<QQuickItem>(u"sidebarRefusalText"_s);
        QVERIFY(note && text);
        QVERIFY(!note->isVisible());

        QMimeData data;
        data.setUrls({ QUrl::fromLocalFile(source) });
        const QPoint at(40, 400);
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QGuiApplication::sendEvent(window, &enter);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, {});
        QGuiApplication::sendEvent(window, &drop);

        QTRY_VERIFY(note->isVisible());
        QCOMPARE(text->property("text").toString(), scene.texts().L(u"attachment.refused."_s + reason, { name }));
        QVERIFY(!sheet.panel());
        // Inside the panel, whatever its width.
        const QRectF inPanel = note->mapRectToScene(QRectF(0, 0, note->width(), note->height()));
        QVERIFY(inPanel.left() >= 0 && inPanel.right() <= window->width());
        QVERIFY(inPanel.bottom() <= window->height());
        scene.grab(u"sidebar-refused-"_s + reason);
        // The words go again by themselves.
        QTRY_VERIFY_WITH_TIMEOUT(!note->isVisible(), 20000);
        setup->controller->setPanel(nullptr);
    }

    void timelinePlacesItemsAndMovesByWholeHours()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        SidebarTimelineModel model;
        startTimeline(model, scene, ui, 216);

        QVERIFY(!model.hours().isEmpty());
        QCOMPARE(model.hours().first().toMap().value(u"y"_s).toDouble(), 0.0);
        QVERIFY(model.nowY() >= 0);
        const QList<QVariantHash> items = model.items()->rows();
        QVERIFY(!items.isEmpty());
        for (const QVariantHash &item : items) {
            QVERIFY(item.value(u"boxX"_s).toDouble() >= 46 + 4);
            QVERIFY(item.value(u"boxHeight"_s).toDouble() >= 22);
            QVERIFY(!item.value(u"dimmed"_s).toBool());
        }

        // The pointer over an item hands it to the detail card, which then dims the others.
        const QVariantHash first = items.first();
        const QString firstId = first.value(u"key"_s).toString();
        const double x = first.value(u"boxX"_s).toDouble() + 5;
        const double y = first.value(u"boxY"_s).toDouble() + 5;
        model.track(x, y, true);
        m_timers.advance(300);
        model.refresh();
        QCOMPARE(ui.detail()->shownID(), firstId);
        QCOMPARE(model.focusedRect(),
            QRectF(x - 5, y - 5, first.value(u"boxWidth"_s).toDouble(), first.value(u"boxHeight"_s).toDouble()));
        if (items.size() > 1)
            QVERIFY(model.items()->rows().at(1).value(u"dimmed"_s).toBool());
        // With the overdue list open, the pointer shows no card.
        ui.setOverdueListOpen(true);
        model.track(x, y, true);
        m_timers.advance(300);
        QCOMPARE(ui.detail()->hoverID(), std::nullopt);
        ui.setOverdueListOpen(false);

        // Half a notch moves nothing, the second half one hour earlier; at a bound nothing more.
        const QString range = model.rangeText();
        model.wheel(60);
        QCOMPARE(model.offsetHours(), 0);
        model.wheel(60);
        for (int i = 0; i < 30 && model.offsetHours() != 0; ++i)
            model.wheel(120);
        for (int i = 0; i < 30; ++i)
            model.wheel(-120);
        const int latest = model.offsetHours();
        QVERIFY(latest >= 0);
        model.wheel(-120);
        QCOMPARE(model.offsetHours(), latest);

        // Pinned, then scrolled out of the window: the card closes.
        model.returnToDefault();
        QCOMPARE(model.offsetHours(), 0);
        QCOMPARE(model.rangeText(), range);
        model.pin(firstId);
        QCOMPARE(ui.detail()->pinnedIDText(), firstId);
        for (int i = 0; i < 30; ++i)
            model.wheel(-120);
        model.refresh();
        const bool stillVisible = model.items()->keys().contains(firstId);
        QCOMPARE(ui.detail()->pinnedID().has_value(), stillVisible);
    }

    // A crowd of overlapping events leaves no room for their cards: none gets a delegate, the item
    // beside the crowd does, and the pointer still finds a crowded event by its rectangle.
    void timelineBuildsOnlyTheCardsWithRoom()
    {
        DayWindowFixture::DayWindowScene scene;
        const DayFixture::LocalDay day(DayWindowFixture::sampleDate(), "Europe/Berlin");
        StoredState doc = scene.state().snapshot();
        doc.settings.onboardingDone = true;
        doc.plan = DayPlan();
        doc.plan.day = day.key();
        doc.plan.items.append(DayFixture::block(day, u"alone"_s, u"11:00", 30));
        for (int i = 0; i < 300; ++i)
            doc.plan.items.append(DayFixture::block(day, u"crowd%1"_s.arg(i), u"09:00", 60, ItemStatus::Open, true));
        scene.state().setNow(day.at(u"08:30"));
        scene.state().setSnapshot(doc);

        SidebarUIState ui(m_timers, [] { return QPointF(); });
        SidebarTimelineModel model;
        startTimeline(model, scene, ui, 400);

        QCOMPARE(model.items()->keys(), QStringList { u"alone"_s });
        model.track(100, model.nowY() + 60, true);
        m_timers.advance(300);
        QVERIFY(ui.detail()->shownID().startsWith(u"crowd"_s));
    }

    void narrowViewFollowsTheDay()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        SidebarNarrowModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.componentComplete();
        const StateView day = scene.state().view();
        QCOMPARE(model.overdue(), int(day.overdueItems().size() + day.missedDeadlineTasks().size()));
        QCOMPARE(model.time().size(), 5);
        QVERIFY(!model.date().isEmpty());
        const auto next = day.nextItem();
        QCOMPARE(model.nextStart().isEmpty(), !next.has_value());
        QCOMPARE(model.segments().size(), day.timelineItems().size());
        QCOMPARE(model.endMarker().isValid(), day.isWorkday());
        if (model.card() == u"running"_s || model.card() == u"upcoming"_s)
            QVERIFY(!model.itemId().isEmpty());

        // Half a minute later only the clock and the countdown move: the card, the bar and the
        // counts keep their bindings untouched.
        QSignalSpy clock(&model, &SidebarNarrowModel::clockChanged);
        QSignalSpy rest(&model, &SidebarNarrowModel::viewChanged);
        scene.state().setNow(scene.state().now().addSecs(30));
        model.refresh();
        QCOMPARE(clock.count(), 1);
        QCOMPARE(rest.count(), 0);

        // The end-of-work lock turns anything but a running block into the evening.
        const bool running = model.card() == u"running"_s;
        model.setLockActive(true);
        model.refresh();
        if (!running && model.card() != u"checkIn"_s) {
            QCOMPARE(model.card(), u"evening"_s);
            QVERIFY(model.jokers());
        }
    }

    // The segments of both bars carry the goal each block counts for, which their hover card
    // names; a block of another category counts for none.
    void segmentsNameTheGoalTheirBlockCountsFor()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        const QList<PlanItem> items = scene.state().view().timelineItems();
        const auto block = std::find_if(
            items.cbegin(), items.cend(), [](const PlanItem &item) { return !item.id.startsWith(u"reminder:"_s); });
        QVERIFY(block != items.cend());
        StoredState doc = scene.state().snapshot();
        Goal goal;
        goal.id = u"G1"_s;
        goal.title = u"Buch schreiben"_s;
        goal.category = block->category;
        goal.percent = 35;
        doc.goals = { goal };
        scene.state().setSnapshot(doc);

        SidebarWideModel wide;
        wide.setState(&scene.state());
        wide.setTexts(&scene.texts());
        wide.componentComplete();
        SidebarNarrowModel narrow;
        narrow.setState(&scene.state());
        narrow.setTexts(&scene.texts());
        narrow.componentComplete();
        for (const QVariantList &segments : { wide.segments(), narrow.segments() }) {
            QCOMPARE(segments.size(), items.size());
            for (const QVariant &segment : segments) {
                const QVariantMap map = segment.toMap();
                const auto item = std::find_if(items.cbegin(), items.cend(),
                    [&](const PlanItem &each) { return each.id == map.value(u"id"_s).toString(); });
                QVERIFY(item != items.cend());
                const bool counts = GoalMatch::goal(*item, { goal }, doc.blockPurposes).has_value();
                QCOMPARE(map.value(u"goalTitle"_s).toString(), counts ? goal.title : QString());
                QCOMPARE(map.value(u"goalPercent"_s).toInt(), counts ? 35 : 0);
            }
            QCOMPARE(segments.at(items.indexOf(*block)).toMap().value(u"goalTitle"_s).toString(), goal.title);
        }
    }

    void narrowViewShowsTheStrip()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::DenseLate);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarNarrowView {}\n", { 80, 900 }));
        auto *model = DayWindowFixture::DayWindowScene::findIn<SidebarNarrowModel>(
            scene.window()->contentItem(), u"sidebarNarrowModel"_s);
        QVERIFY(model);
        auto *badge
            = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(scene.window()->contentItem(), u"overdueBadge"_s);
        QVERIFY(badge);
        QCOMPARE(badge->isVisible(), model->overdue() >= 1);
        auto *add = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(scene.window()->contentItem(), u"addButton"_s);
        QVERIFY(add);
        QVERIFY(scene.click(add));
        QCOMPARE(ui.quickAddRequests(), 1);
        QVERIFY(scene.find<QQuickItem>(u"narrowDayBar"_s));
        scene.grab(u"sidebar-narrow"_s);
    }

    void weatherBadgeShowsTheDayAndItsDetails()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        scene.state().setNow(scene.at(10, 40));
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        SidebarWeather weather(true);
        weather.service->start();
        scene.weather = weather.service.get();
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarWideView {}\n", { 360, 1000 }));
        auto *badge = scene.find<QQuickItem>(u"weatherBadge"_s);
        auto *model = DayWindowFixture::DayWindowScene::findIn<WeatherBadgeModel>(badge, u"weatherBadgeModel"_s);
        QVERIFY(badge && model);
        const auto details = [&scene] {
            return DayWindowFixture::DayWindowScene::findIn<QQuickItem>(
                scene.window()->contentItem(), u"weatherDetails"_s);
        };
        // The sample day: rain at 5° until 15:00, then cloudy.
        QVERIFY(badge->isVisible());
        QCOMPARE(scene.find<QQuickItem>(u"weatherBadgeTemperature"_s)->property("text").toString(), u"5°"_s);
        const QString rain = scene.texts().LW(u"weather.condition.rain"_s);
        QCOMPARE(model->accessibleName(), scene.texts().LW(u"weather.accessibility"_s, { rain, u"5°"_s }));
        QVERIFY(!details());

        // Pinned by the test word, the details open and show the day.
        weather.service->handleTestWord(u"weather:details"_s);
        scene.settle();
        QVERIFY(details());
        QCOMPARE(model->header(), u"5° "_s + rain);
        QCOMPARE(model->placeLine(), u"Berlin, Deutschland"_s);
        QCOMPARE(model->range(), scene.texts().LW(u"weather.range"_s, { u"1°"_s, u"7°"_s }));
        QCOMPARE(model->hours().size(), 5);
        QCOMPARE(model->hours().first().toMap().value(u"hour"_s), u"11"_s);
        QCOMPARE(model->hours().first().toMap().value(u"chance"_s), u"80%"_s);
        QCOMPARE(model->hours().last().toMap().value(u"chance"_s), u"10%"_s);
        QVERIFY(!model->outlook().isEmpty());
        scene.grab(u"sidebar-weather-details"_s);

        // Escape dismisses them and clears every reason to show them.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        scene.settle();
        QVERIFY(!weather.service->detailsPinned());
        QTRY_VERIFY(!details());

        // A click keeps them open, a second click closes them.
        QVERIFY(scene.click(badge));
        QVERIFY(details());
        QVERIFY(scene.click(badge));
        // Still open while the pointer rests on the badge; leaving closes them.
        QTest::mouseMove(scene.window(), QPoint(5, 990));
        QTRY_VERIFY(!details());

        // Two hours old: dimmed, with the line that says when it was fetched.
        weather.service->handleTestWord(u"weather:stale"_s);
        QVERIFY(model->stale());
        QCOMPARE(model->staleLine(), scene.texts().LW(u"weather.stale"_s, { u"08:40"_s }));

        // Without a place: nothing, and no details even when pinned.
        weather.service->clearPlace();
        weather.service->setDetailsPinned(true);
        scene.settle();
        QVERIFY(!badge->isVisible());
        QCOMPARE(badge->implicitWidth(), 0.0);
        QVERIFY(!details());
    }

    // The details popover is 240 points of content with 14 of padding on each side, and its
    // hours share the whole width, each in a column of its own; held open it asks for the keyboard.
    void weatherDetailsShouldSpreadTheHoursOverTheirWidth()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        scene.state().setNow(scene.at(18, 40));
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        SidebarWeather weather(true);
        weather.service->start();
        scene.weather = weather.service.get();
        // In the evening: the hours from 19 to 23.
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarWideView {}\n", { 360, 1000 }));
        auto *wide = scene.find<QQuickItem>(u"sidebarWideView"_s);
        QVERIFY(wide);
        QSignalSpy keyboard(wide, SIGNAL(keyboardWanted()));

        weather.service->handleTestWord(u"weather:details"_s);
        scene.settle();
        auto *details = scene.find<QQuickItem>(u"weatherDetails"_s);
        QVERIFY(details);
        QCOMPARE(keyboard.size(), 1);
        QCOMPARE(details->width(), 240.0);
        QCOMPARE(details->parentItem()->width(), 268.0);
        auto *hours = scene.find<QQuickItem>(u"weatherHours"_s);
        QVERIFY(hours && hours->isVisible());
        QCOMPARE(hours->width(), 240.0);
        QList<QQuickItem *> columns;
        for (QQuickItem *child : hours->childItems()) {
            if (child->isVisible() && child->width() > 0)
                columns.append(child);
        }
        QCOMPARE(columns.size(), 5);
        for (int i = 0; i < columns.size(); ++i) {
            QCOMPARE(columns.at(i)->width(), 48.0);
            QCOMPARE(columns.at(i)->x(), 48.0 * i);
        }
        scene.grab(u"sidebar-weather-popover"_s);

        // A hover alone asks for nothing: the pointer passing by must not take the keyboard.
        QTest::keyClick(scene.window(), Qt::Key_Escape);
        scene.settle();
        QTRY_VERIFY(!scene.find<QQuickItem>(u"weatherDetails"_s));
        QTest::mouseMove(
            scene.window(), DayWindowFixture::DayWindowScene::centreOf(scene.find<QQuickItem>(u"weatherBadge"_s)));
        QTRY_VERIFY(scene.find<QQuickItem>(u"weatherDetails"_s));
        QCOMPARE(keyboard.size(), 1);
    }

    void narrowWeatherBadgeOpensNothing()
    {
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        SidebarWeather weather(true);
        weather.service->start();
        weather.service->setDetailsPinned(true);
        scene.weather = weather.service.get();
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarNarrowView {}\n", { 80, 900 }));
        auto *mini = scene.find<QQuickItem>(u"weatherBadgeMini"_s);
        QVERIFY(mini && mini->isVisible());
        QVERIFY(
            !DayWindowFixture::DayWindowScene::findIn<QQuickItem>(scene.window()->contentItem(), u"weatherDetails"_s));
        scene.grab(u"sidebar-narrow-weather"_s);
    }

    void weatherBadgeFollowsTheReportsAge_data()
    {
        QTest::addColumn<int>("age");
        QTest::addColumn<int>("laterHours");
        QTest::addColumn<bool>("stale");
        QTest::newRow("40 minutes, three later hours") << 2400 << 3 << false;
        QTest::newRow("40 minutes and a second") << 2401 << 3 << true;
        QTest::newRow("no later hour today") << 600 << 0 << false;
    }
    void weatherBadgeFollowsTheReportsAge()
    {
        QFETCH(int, age);
        QFETCH(int, laterHours);
        QFETCH(bool, stale);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Empty);
        const QDateTime now = scene.at(laterHours > 0 ? 20 : 23, 30);
        scene.state().setNow(now);
        SidebarWeather weather(false);
        WeatherReport report;
        report.fetchedAt = now.addSecs(-age);
        report.temperature = -0.4;
        report.code = 0;
        report.low = -2.5;
        report.high = 2.5;
        for (int hour = 0; hour < 24; ++hour)
            report.hours.append({ scene.at(hour, 0), 3, double(hour), std::nullopt });
        weather.defaults->setValue(QLatin1StringView(WeatherService::placeKey),
            QJsonDocument(WeatherPlace { QString(), 52.5, 13.4 }.toJson().toObject()).toJson());
        weather.defaults->setValue(
            QLatin1StringView(WeatherService::reportKey), QJsonDocument(report.toJson().toObject()).toJson());
        weather.service->start();
        WeatherBadgeModel model;
        model.setTexts(&scene.texts());
        model.setState(&scene.state());
        model.setService(weather.service.get());
        QVERIFY(model.shown());
        QCOMPARE(model.temperature(), u"0°"_s);
        QCOMPARE(model.range(), scene.texts().LW(u"weather.range"_s, { u"-3°"_s, u"3°"_s }));
        QCOMPARE(model.placeLine(), scene.texts().LW(u"weather.place.current"_s));
        QCOMPARE(model.stale(), stale);
        QCOMPARE(model.staleLine().isEmpty(), !stale);
        QCOMPARE(model.hours().size(), laterHours);
        for (const QVariant &hour : model.hours())
            QCOMPARE(hour.toMap().value(u"chance"_s), u" "_s);
    }

    void narrowCardTitleStaysReadable_data()
    {
        QTest::addColumn<QString>("title");
        // The titles of the sample day, and one word that no card holds.
        for (const QString &title : { u"Dehnen & 100 Pushups"_s, u"Buch lesen"_s, u"Deep Work: Fendro"_s,
                 u"Weiterbildung: Vertrieb & Verkauf"_s, u"Content-Ideen sammeln"_s, u"Gym Time"_s,
                 u"Mittagessen & Powernap"_s, u"LinkedIn-Networking"_s, u"Quesk überarbeiten · Teil 1/12"_s,
                 u"Tagesabschluss & morgen planen"_s, u"Spaziergang mit der Familie"_s,
                 u"Lesen, Erfolgstagebuch, Danksagungen"_s, u"Donaudampfschifffahrtsgesellschaft"_s })
            QTest::newRow(qPrintable(title)) << title;
    }

    void narrowCardTitleStaysReadable()
    {
        QFETCH(QString, title);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        // Checked in: the card shows the block of the moment.
        scene.state().checkInNow();
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarNarrowView {}\n", { 80, 900 }));
        auto *model = DayWindowFixture::DayWindowScene::findIn<SidebarNarrowModel>(
            scene.window()->contentItem(), u"sidebarNarrowModel"_s);
        QVERIFY(model);
        QVERIFY2(model->card() == u"running"_s || model->card() == u"upcoming"_s, qPrintable(model->card()));
        // The block of the card takes the row's title.
        StoredState doc = scene.state().snapshot();
        const auto shown = std::find_if(doc.plan.items.begin(), doc.plan.items.end(),
            [model](const PlanItem &item) { return item.id == model->itemId(); });
        QVERIFY(shown != doc.plan.items.end());
        shown->title = title;
        scene.state().setSnapshot(doc);
        model->refresh();
        scene.settle();
        QCOMPARE(model->title(), title);

        auto *card = scene.find<QQuickItem>(u"narrowCard"_s);
        auto *label = scene.find<QQuickItem>(u"narrowCardLabel"_s);
        QVERIFY(card && label);
        const QString text = label->property("text").toString();
        const int size = label->property("font").value<QFont>().pixelSize();
        // 11 semibold, shrunk to no less than 0.65 of that (whole pixels: 8).
        QVERIFY2(size >= 8 && size <= 11, qPrintable(QString::number(size)));
        QCOMPARE(label->property("font").value<QFont>().weight(), QFont::DemiBold);
        QVERIFY(label->property("lineCount").toInt() <= 3);
        // Nothing is drawn past the label, nor the label past the card.
        QVERIFY2(label->property("contentWidth").toDouble() <= label->width(),
            qPrintable(u"%1 > %2"_s.arg(label->property("contentWidth").toDouble()).arg(label->width())));
        const QRectF inCard = label->mapRectToItem(card, QRectF(0, 0, label->width(), label->height()));
        QVERIFY(inCard.left() >= 0 && inCard.right() <= card->width());
        QVERIFY(inCard.top() >= 0 && inCard.bottom() <= card->height());
        // Words are shown whole or cut with an ellipsis, never split over lines; a title is cut
        // only once it has shrunk all the way.
        const QStringList words = title.split(u' ', Qt::SkipEmptyParts);
        const QStringList shownWords = text.split(u' ', Qt::SkipEmptyParts);
        QCOMPARE(shownWords.size(), words.size());
        for (qsizetype i = 0; i < words.size(); ++i) {
            const QString &word = shownWords.at(i);
            QVERIFY2(word == words.at(i) || (word.endsWith(u'…') && words.at(i).startsWith(word.chopped(1))),
                qPrintable(word));
        }
        if (text != title)
            QCOMPARE(size, 8);
        if (title == u"Donaudampfschifffahrtsgesellschaft"_s)
            QVERIFY(text.endsWith(u'…'));
        scene.grab(u"sidebar-narrow-title-"_s + QString(title.left(14)).replace(QRegularExpression(u"\\W"_s), u"_"_s));
    }

    void narrowTextsFitTheStrip_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("card");
        QTest::newRow("de evening") << u"de"_s << u"evening"_s;
        QTest::newRow("de check-in") << u"de"_s << u"checkIn"_s;
        QTest::newRow("en evening") << u"en"_s << u"evening"_s;
        QTest::newRow("en check-in") << u"en"_s << u"checkIn"_s;
    }

    void narrowTextsFitTheStrip()
    {
        QFETCH(QString, language);
        QFETCH(QString, card);
        DayWindowFixture::DayWindowScene scene;
        scene.install(card == u"checkIn"_s ? DayWindowFixture::SampleDay::Empty : DayWindowFixture::SampleDay::Dense);
        scene.state().setNow(scene.at(22, 46));
        scene.texts().setLanguage(language);
        SidebarUIState ui(m_timers, [] { return QPointF(); });
        scene.sidebarState = &ui;
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarNarrowView {}\n", { 80, 900 }));
        auto *model = DayWindowFixture::DayWindowScene::findIn<SidebarNarrowModel>(
            scene.window()->contentItem(), u"sidebarNarrowModel"_s);
        QVERIFY(model);
        model->setLockActive(card == u"evening"_s);
        model->refresh();
        QCOMPARE(model->card(), card);
        QCOMPARE(model->time(), u"22:46"_s);
        scene.settle();

        auto *view = scene.window()->contentItem();
        const auto inside = [view](const QQuickItem *text) {
            const QRectF drawn = text->mapRectToItem(view,
                QRectF(text->property("contentWidth").toDouble() > text->width()
                        ? 0
                        : (text->width() - text->property("contentWidth").toDouble()) / 2,
                    0, text->property("contentWidth").toDouble(), text->height()));
            return drawn.left() >= 0 && drawn.right() <= view->width();
        };
        auto *clock = scene.find<QQuickItem>(u"narrowClock"_s);
        QVERIFY(clock);
        QCOMPARE(clock->property("text").toString(), u"22:46"_s);
        QVERIFY(clock->property("contentWidth").toDouble() <= clock->width());
        QVERIFY(inside(clock));

        // Every word of the label on one line: as many lines as a word-wise layout needs, and
        // none wider than the label.
        auto *label = scene.find<QQuickItem>(u"narrowCardLabel"_s);
        QVERIFY(label);
        QVERIFY(!label->property("text").toString().isEmpty());
        QVERIFY(label->property("contentWidth").toDouble() <= label->width());
        QVERIFY(!label->property("truncated").toBool());
        QVERIFY(label->property("lineCount").toInt()
            <= int(label->property("text").toString().split(QRegularExpression(u"[\\s-]+"_s)).size()));
        QVERIFY(inside(label));
        scene.grab(u"sidebar-narrow-%1-%2"_s.arg(language, card));
    }
};

} // namespace tst_sidebar

QTEST_MAIN(tst_sidebar::TestSidebar)
#include "tst_sidebar.moc"
