#include "DayWindowFixture.h"
#include "DesktopTools.h"
#include "XServer.h"
#include "kit/Motion.h"
#include "quickadd/QuickAddController.h"
#include "reservation/WindowReserver.h"
#include "sidebar/DisplayId.h"
#include "sidebar/SidebarController.h"
#include "sidebar/SidebarUIState.h"
#include "system/DesktopEntryIndex.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "x11/X11ClientWindows.h"
#include "x11/X11WindowSystem.h"
#include "x11/XcbConnection.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_windowreserver {

using namespace DesktopTools;

namespace {

// Two monitors of 1280 × 1080 side by side; the strip lies at the outer edge of the right one.
const QString LeftHalf = u"1280/338x1080/285+0+0"_s;
const QString RightHalf = u"1280/338x1080/285+1280+0"_s;
const QRect Strip(2480, 0, 80, 1080);

void moveWindow(quint32 window, int x, int y)
{
    run(u"xdotool"_s, { u"windowmove"_s, QString::number(window), QString::number(x), QString::number(y) });
}

bool inStrip(quint32 window)
{
    return rootGeometry(window).intersects(Strip);
}

int count(const QSignalSpy &spy, quint32 window)
{
    int n = 0;
    for (const QList<QVariant> &arguments : spy)
        n += int(arguments.at(0).value<QList<quint32>>().count(window));
    return n;
}

// The colour of the screen at a point of the root, as the server shows it.
QColor rootPixel(int x, int y)
{
    xcb_connection_t *c = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()->connection();
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_get_image_reply_t *image = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, root, qint16(x), qint16(y), 1, 1, ~0u), nullptr);
    QColor colour;
    if (image && xcb_get_image_data_length(image) >= 4) {
        // 24 bits a pixel, stored as 32 in the server's order: blue, green, red.
        const quint8 *bgr = xcb_get_image_data(image);
        colour = QColor(bgr[2], bgr[1], bgr[0]);
    }
    std::free(image);
    return colour;
}

} // namespace

class TestWindowReserver : public QObject
{
    Q_OBJECT

private:
    // The reserver as the program builds it, on a connection of its own.
    struct Setup
    {
        XcbConnection connection;
        X11ClientWindows windows { connection };
        QtTimerSource timers;
        SystemClock clock;
        WindowReserver reserver { &windows, timers, clock, [] { return Strip; } };
    };

    // The sidebar as the program builds it on the desktop: its controller on the real window
    // system and its panel. With `standIn`, a Quick window with a text field that has the focus
    // within it stands in for the panel; else the caller attaches the program's own panel.
    struct Sidebar
    {
        explicit Sidebar(bool standIn = true)
        {
            SidebarController::Options options;
            options.windowSystem = &system;
            options.ui = &ui;
            options.defaults = &defaults;
            options.timers = &timers;
            options.clock = &clock;
            if (!standIn) {
                motion.setReduceMotion(true);
                options.motion = &motion;
            }
            controller = std::make_unique<SidebarController>(options);
            if (!standIn)
                return;
            QQmlComponent component(&engine);
            component.setData("import QtQuick\nWindow { color: 'black'\n"
                              "  TextInput { objectName: 'field'; width: 60; height: 20; y: 300; focus: true;"
                              "    color: 'white' } }\n",
                QUrl(u"qrc:/tst/Panel.qml"_s));
            root.reset(component.create());
            if (auto *window = qobject_cast<QQuickWindow *>(root.get()))
                attach(window);
        }
        ~Sidebar() { controller->setPanel(nullptr); }

        // Gives the window the panel's role before it is mapped, as the program does.
        void attach(QQuickWindow *window)
        {
            panel = window;
            panel->hide();
            system.makeSidebarPanel(panel);
            controller->setPanel(panel);
            panel->show();
        }

        QTemporaryDir folder;
        DesktopEntryIndex directory;
        X11WindowSystem system { directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus() };
        QtTimerSource timers;
        SystemClock clock;
        SidebarUIState ui { timers, [this] { return QPointF(system.pointer().position); } };
        QSettings defaults { folder.filePath(u"defaults.ini"_s), QSettings::IniFormat };
        Motion motion { nullptr };
        QQmlEngine engine;
        std::unique_ptr<QObject> root;
        QQuickWindow *panel = nullptr;
        std::unique_ptr<SidebarController> controller;
    };

private Q_SLOTS:
    void initTestCase()
    {
        qRegisterMetaType<QList<quint32>>();
        setMonitors({ LeftHalf, RightHalf });
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
    }

    void waitsForAWindowManager()
    {
        Setup setup;
        setup.reserver.start();
        QCOMPARE(setup.reserver.state(), WindowReserver::State::Unavailable);
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        QTRY_COMPARE(setup.reserver.state(), WindowReserver::State::Active);
    }

    void movesStandardWindowsOnly()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Terminal plain({ u"-class"_s, u"Plain"_s, u"-geometry"_s, u"80x24+2200+100"_s });
        Terminal dialog({ u"-class"_s, u"Dialog"_s, u"-geometry"_s, u"80x24+2200+500"_s });
        QVERIFY(plain.waitForWindow(u"Plain"_s));
        QVERIFY(dialog.waitForWindow(u"Dialog"_s));
        run(u"xprop"_s,
            { u"-id"_s, QString::number(dialog.window()), u"-f"_s, u"_NET_WM_WINDOW_TYPE"_s, u"32a"_s, u"-set"_s,
                u"_NET_WM_WINDOW_TYPE"_s, u"_NET_WM_WINDOW_TYPE_DIALOG"_s });
        Terminal minimized({ u"-class"_s, u"Minimized"_s, u"-geometry"_s, u"80x24+2200+300"_s });
        QVERIFY(minimized.waitForWindow(u"Minimized"_s));
        run(u"xdotool"_s, { u"windowminimize"_s, QString::number(minimized.window()) });
        Terminal full({ u"-class"_s, u"Full"_s, u"-geometry"_s, u"80x24+2200+700"_s });
        QVERIFY(full.waitForWindow(u"Full"_s));
        run(u"wmctrl"_s, { u"-i"_s, u"-r"_s, QString::number(full.window()), u"-b"_s, u"add,fullscreen"_s });
        QTRY_VERIFY(windowProperty(full.window(), u"_NET_WM_STATE"_s).contains(u"FULLSCREEN"_s));
        QTRY_VERIFY(windowProperty(minimized.window(), u"_NET_WM_STATE"_s).contains(u"HIDDEN"_s));
        QVERIFY(inStrip(plain.window()));
        QVERIFY(inStrip(dialog.window()));

        Setup setup;
        QSignalSpy moved(&setup.reserver, &WindowReserver::moved);
        setup.reserver.start();
        QCOMPARE(setup.reserver.state(), WindowReserver::State::Active);
        QTRY_VERIFY(!inStrip(plain.window()));
        // Pushed left until its frame, border included, touches the strip.
        const QStringList extents
            = windowProperty(plain.window(), u"_NET_FRAME_EXTENTS"_s).section(u'=', 1).split(u',');
        QCOMPARE(extents.size(), 4);
        QTRY_COMPARE(rootGeometry(plain.window()).right() + 1 + extents[1].trimmed().toInt(), Strip.left());
        QVERIFY(inStrip(dialog.window()));
        QCOMPARE(count(moved, dialog.window()), 0);
        QCOMPARE(count(moved, minimized.window()), 0);
        QCOMPARE(count(moved, full.window()), 0);
    }

    void leavesAHeldWindowUntilRelease()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Terminal terminal({ u"-class"_s, u"Held"_s, u"-geometry"_s, u"80x24+900+100"_s });
        QVERIFY(terminal.waitForWindow(u"Held"_s));
        Setup setup;
        setup.reserver.start();
        QSignalSpy moved(&setup.reserver, &WindowReserver::moved);
        // The button goes down on the left monitor's empty desktop and stays down.
        run(u"xdotool"_s, { u"mousemove"_s, u"100"_s, u"900"_s, u"mousedown"_s, u"1"_s });
        moveWindow(terminal.window(), 2300, 100);
        QTRY_VERIFY(inStrip(terminal.window()));
        QTest::qWait(3 * int(WindowReserver::quietTime.count()));
        QVERIFY(inStrip(terminal.window()));
        QCOMPARE(moved.count(), 0);
        run(u"xdotool"_s, { u"mouseup"_s, u"1"_s });
        QTRY_VERIFY(!inStrip(terminal.window()));
    }

    void givesUpOnAWindowThatSnapsBack()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Terminal terminal({ u"-class"_s, u"Snapper"_s, u"-geometry"_s, u"80x24+900+100"_s });
        QVERIFY(terminal.waitForWindow(u"Snapper"_s));
        Setup setup;
        setup.reserver.start();
        QSignalSpy moved(&setup.reserver, &WindowReserver::moved);
        // Well within ten seconds, the application puts its window back five times.
        for (int i = 0; i < 5; ++i) {
            moveWindow(terminal.window(), 2300, 100);
            QTRY_VERIFY(!inStrip(terminal.window()) || count(moved, terminal.window()) >= 3);
            QTest::qWait(3 * int(WindowReserver::quietTime.count()));
        }
        QCOMPARE(count(moved, terminal.window()), 3);
        QVERIFY(inStrip(terminal.window()));
    }

    void aHeldDragDocksOnTheOtherMonitor()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Sidebar sidebar;
        QVERIFY(sidebar.panel);
        QVERIFY(QTest::qWaitForWindowExposed(sidebar.panel, windowSystemWaitMs));
        std::optional<std::pair<SidebarEdge, std::optional<quint32>>> docked;
        sidebar.controller->onDock = [&](SidebarEdge edge, std::optional<quint32> display) {
            docked = { edge, display };
            sidebar.controller->dock(edge, display, true);
        };
        // At rest at the right edge of the first monitor.
        const QRect home(1200, 0, 80, 1080);
        QTRY_COMPARE_WITH_TIMEOUT(rootGeometry(quint32(sidebar.panel->winId())), home, 20000);

        // Held for 0.4 s, then carried to the left half of the other monitor and let go.
        run(u"xdotool"_s, { u"mousemove"_s, u"1240"_s, u"800"_s, u"mousedown"_s, u"1"_s });
        QTRY_COMPARE(sidebar.controller->press().phase, DockPress::Phase::Dragging);
        QCOMPARE(sidebar.panel->opacity(), SidebarController::draggedOpacity);
        run(u"xdotool"_s, { u"mousemove"_s, u"1500"_s, u"800"_s });
        QTRY_COMPARE(sidebar.panel->x(), 1500 - 40);
        run(u"xdotool"_s, { u"mousemove"_s, u"1600"_s, u"800"_s, u"mouseup"_s, u"1"_s });

        QTRY_VERIFY(docked.has_value());
        QScreen *other = QGuiApplication::screenAt(QPoint(2000, 10));
        QVERIFY(other);
        QCOMPARE(docked->first, SidebarEdge::Left);
        QCOMPARE(docked->second, std::optional(DisplayId::of(other->name())));
        const QRect place(1280, 0, 80, 1080);
        QTRY_COMPARE(sidebar.panel->geometry(), place);
        QTRY_COMPARE_WITH_TIMEOUT(rootGeometry(quint32(sidebar.panel->winId())), place, 20000);
        QCOMPARE(sidebar.panel->opacity(), 1.0);
        QVERIFY(sidebar.ui.dockedLeft());
    }

    void keysReachQuickAdd()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Terminal terminal({ u"-class"_s, u"Typing"_s, u"-geometry"_s, u"80x24+100+100"_s });
        QVERIFY(terminal.waitForWindow(u"Typing"_s));
        activate(terminal.window());
        QTRY_COMPARE(activeWindow(), terminal.window());

        // The program's own panel and wide view over a sample morning, on the real window system;
        // the views go before the sidebar's services.
        Sidebar sidebar(false);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        scene.windowSystem = &sidebar.system;
        scene.sidebarState = &sidebar.ui;
        scene.sidebar = sidebar.controller.get();
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarPanel {}\n", { 80, 1080 }));
        sidebar.attach(scene.window());
        QQuickWindow *panel = sidebar.panel;
        SidebarController &controller = *sidebar.controller;
        SidebarUIState &ui = sidebar.ui;
        X11WindowSystem &system = sidebar.system;
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));

        // Reserving at the outer edge of the right monitor: the panel is a dock, which window
        // managers keep out of the focus order.
        QScreen *right = QGuiApplication::screenAt(QPoint(2000, 10));
        QVERIFY(right);
        controller.dock(SidebarEdge::Right, DisplayId::of(right->name()));
        QVERIFY(system.setReservedStrip(panel, controller.restingStrip()));
        QTRY_VERIFY(windowProperty(quint32(panel->winId()), u"_NET_WM_WINDOW_TYPE"_s).contains(u"DOCK"_s));
        // A dock needs a new map, sent right after the first one here: both must reach the
        // window manager, and the focus the first one took goes back to the terminal.
        QTRY_VERIFY(run(u"xwininfo"_s, { u"-id"_s, QString::number(panel->winId()) }).contains(u"IsViewable"_s));
        QTRY_COMPARE(activeWindow(), terminal.window());
        QTRY_VERIFY(!panel->isActive());

        ui.requestQuickAdd();
        QVERIFY(controller.expanded());
        QTRY_COMPARE(activeWindow(), quint32(panel->winId()));
        QTRY_VERIFY(panel->isActive());
        auto *field = scene.find<QQuickItem>(u"wideQuickAddInput"_s);
        QVERIFY(field);
        QTRY_VERIFY(field->hasActiveFocus());
        const qsizetype tasks = scene.state().openTasks().size();
        run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"20"_s, u"Call the bank"_s });
        QTRY_COMPARE(field->property("text").toString(), u"Call the bank"_s);
        run(u"xdotool"_s, { u"key"_s, u"Return"_s });
        QTRY_COMPARE(scene.state().openTasks().size(), tasks + 1);
        QCOMPARE(scene.state().openTasks().last().title, u"Call the bank"_s);
        QTRY_COMPARE(field->property("text").toString(), QString());
    }

    void aClickIntoTheQuickAddFieldTakesTheKeyboardUntilTheUserLeaves()
    {
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        Terminal terminal({ u"-class"_s, u"Behind"_s, u"-geometry"_s, u"80x24+100+100"_s });
        QVERIFY(terminal.waitForWindow(u"Behind"_s));
        activate(terminal.window());
        QTRY_COMPARE(activeWindow(), terminal.window());

        // Given the program's own sidebar, held wide, beside an xterm with the keyboard.
        Sidebar sidebar(false);
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        scene.windowSystem = &sidebar.system;
        scene.sidebarState = &sidebar.ui;
        scene.sidebar = sidebar.controller.get();
        QVERIFY(scene.showQml("import Kolvexa.Sidebar\nSidebarPanel {}\n", { 80, 1080 }));
        sidebar.attach(scene.window());
        QQuickWindow *panel = sidebar.panel;
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        sidebar.controller->setForceOpen(true);
        QTRY_VERIFY(sidebar.controller->expanded() && !sidebar.controller->animating());
        QTRY_COMPARE(rootGeometry(quint32(panel->winId())), panel->geometry());
        QQuickItem *field = nullptr;
        QTRY_VERIFY((field = scene.find<QQuickItem>(u"wideQuickAddInput"_s)) && field->isVisible());
        QCOMPARE(activeWindow(), terminal.window());

        // When the user clicks into the quick-add field and types.
        const QPoint into = field->mapToGlobal(QPointF(field->width() / 2, field->height() / 2)).toPoint();
        run(u"xdotool"_s, { u"mousemove"_s, QString::number(into.x()), QString::number(into.y()), u"click"_s, u"1"_s });

        // Then the keys go there, a close request too, which the sidebar turns down: the xterm
        // behind stays.
        QTRY_COMPARE(activeWindow(), quint32(panel->winId()));
        run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"20"_s, u"Milk"_s });
        QTRY_COMPARE(field->property("text").toString(), u"Milk"_s);
        run(u"xdotool"_s, { u"key"_s, u"alt+F4"_s });
        run(u"xdotool"_s, { u"type"_s, u"!"_s });
        QTRY_COMPARE(field->property("text").toString(), u"Milk!"_s);
        QVERIFY(windowList(rootProperty(u"_NET_CLIENT_LIST"_s)).contains(terminal.window()));
        QVERIFY(panel->isVisible());

        // When the user clicks into the xterm, the keyboard goes with the click, and the sidebar
        // takes none again until it is asked to.
        const QRect behind = rootGeometry(terminal.window());
        run(u"xdotool"_s,
            { u"mousemove"_s, QString::number(behind.center().x()), QString::number(behind.center().y()), u"click"_s,
                u"1"_s });
        QTRY_COMPARE(activeWindow(), terminal.window());
        QTRY_VERIFY(windowProperty(quint32(panel->winId()), u"WM_HINTS"_s)
                        .contains(u"Client accepts input or input focus: False"_s));
    }

    void theQuickAddPanelShowsTheDesktopAroundItsCardWithoutACompositor()
    {
        // Given a desktop of one colour and no compositor, as openbox runs when shipped.
        WindowManager manager;
        QVERIFY(manager.waitUntilReady());
        const QColor desktop(0x2a, 0x6f, 0x4e);
        run(u"xsetroot"_s, { u"-solid"_s, desktop.name() });
        DesktopEntryIndex directory;
        X11WindowSystem system { directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus() };
        QVERIFY(!system.compositing());
        DayWindowFixture::DayWindowScene scene;
        scene.install(DayWindowFixture::SampleDay::Morning);
        scene.windowSystem = &system;
        QVERIFY(scene.showQml("Item {}\n", { 10, 10 }));

        // When the quick-add panel opens, on the right monitor, where nothing else is.
        run(u"xdotool"_s, { u"mousemove"_s, u"1900"_s, u"900"_s });
        QuickAddController quickAdd(system, *scene.engine(), "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
        quickAdd.show();
        QQuickWindow *panel = quickAdd.panel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        const QRect frame = rootGeometry(quint32(panel->winId()));
        QCOMPARE(frame.size(), QuickAddController::panelSize);

        // Then the desktop shows around its card: at the window's corners, beside the card's
        // rounded corners and below it; the card itself is drawn.
        auto *view = panel->findChild<QQuickItem *>(u"quickAddView"_s);
        QVERIFY(view);
        const QRect card = view->mapRectToScene(QRectF(0, 0, view->width(), view->height()))
                               .toAlignedRect()
                               .translated(frame.topLeft());
        QVERIFY2(card.bottom() < frame.bottom() - 8, "the panel's window is taller than its card");
        QTRY_COMPARE(rootPixel(frame.left() + 2, frame.top() + 2), desktop);
        QTRY_COMPARE(rootPixel(frame.right() - 2, frame.bottom() - 2), desktop);
        QTRY_COMPARE(rootPixel(card.left() + 1, card.top() + 1), desktop);
        QTRY_COMPARE(rootPixel(card.center().x(), frame.bottom() - 4), desktop);
        QTRY_VERIFY(rootPixel(card.center().x(), card.center().y()) != desktop);
        quickAdd.hide();
        run(u"xsetroot"_s, { u"-solid"_s, u"black"_s });
    }
};

} // namespace tst_windowreserver

KOLVEXA_X11_TEST_MAIN(tst_windowreserver::TestWindowReserver)
#include "tst_windowreserver.moc"
