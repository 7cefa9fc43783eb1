#include "DesktopTools.h"
#include "EngineFixture.h"
#include "LocalTime.h"
#include "MessageLog.h"
#include "TestPaths.h"
#include "XServer.h"
#include "kit/EngineObjects.h"
#include "quickadd/QuickAddController.h"
#include "quickadd/ReminderSheetController.h"
#include "quickadd/ReminderSheetModel.h"
#include "system/DesktopEntryIndex.h"
#include "x11/X11WindowSystem.h"

#include <QDBusConnection>
#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <xcb/xcb.h>

using namespace Qt::StringLiterals;

namespace tst_quickaddpanel {

using namespace DesktopTools;

namespace {

const Calendar berlin = LocalTime::calendarIn("Europe/Berlin");

} // namespace

// The quick-add panel on a real desktop: Xvfb, openbox and an xterm in front.
class TestQuickAddPanel : public QObject
{
    Q_OBJECT

    std::unique_ptr<EngineFixture> m_app;
    std::unique_ptr<WindowManager> m_windowManager;
    std::unique_ptr<DesktopEntryIndex> m_directory;
    std::unique_ptr<X11WindowSystem> m_system;

    std::unique_ptr<QuickAddController> makeController()
    {
        return std::make_unique<QuickAddController>(
            *m_system, m_app->engine, "import Kolvexa.QuickAdd\nQuickAddPanel {}\n");
    }

    QStringList openTaskTitles() const
    {
        QStringList titles;
        for (const OpenTask &task : m_app->state->openTasks())
            titles.append(task.title);
        return titles;
    }

    void useWindowManagerWithoutAltSpace()
    {
        QFile defaults(u"/etc/xdg/openbox/rc.xml"_s);
        QVERIFY(defaults.open(QIODevice::ReadOnly));
        QString config = QString::fromUtf8(defaults.readAll());
        config.remove(QRegularExpression(
            u"<keybind key=\"A-space\">.*?</keybind>"_s, QRegularExpression::DotMatchesEverythingOption));
        const QString path = m_app->folder.filePath(u"rc-without-alt-space.xml"_s);
        writeFile(path, config.toUtf8());
        m_system.reset();
        m_windowManager.reset();
        m_windowManager = std::make_unique<WindowManager>(path);
        QVERIFY(m_windowManager->waitUntilKeysBound());
        m_system = std::make_unique<X11WindowSystem>(
            *m_directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_app = std::make_unique<EngineFixture>(
            EngineFixture::Options { LocalTime::at(berlin, u"2025-03-04 09:00"_s), berlin });
        qputenv("XDG_DATA_HOME", m_app->folder.filePath(u"data"_s).toUtf8());
        qputenv("XDG_DATA_DIRS", m_app->folder.filePath(u"system"_s).toUtf8());

        run(u"xrandr"_s, { u"--setmonitor"_s, u"kolvexa-0"_s, u"1280/338x1080/285+0+0"_s, u"screen"_s });
        run(u"xrandr"_s, { u"--setmonitor"_s, u"kolvexa-1"_s, u"1280/338x1080/285+1280+0"_s, u"none"_s });
        QTRY_COMPARE(QGuiApplication::screens().size(), 2);
        m_windowManager = std::make_unique<WindowManager>(stockOpenboxConfig);
        QVERIFY(m_windowManager->waitUntilKeysBound());
        m_directory = std::make_unique<DesktopEntryIndex>();
        m_system = std::make_unique<X11WindowSystem>(
            *m_directory, QDBusConnection::sessionBus(), QDBusConnection::sessionBus());
    }

    void shouldOpenWithCtrlAltSpaceWhereTheWindowManagerHoldsAltSpace()
    {
        // openbox as installed binds Alt+Space to its window menu.
        MessageLog log;
        auto controller = makeController();
        QVERIFY(controller->hotKeyRegistered());
        QCOMPARE(controller->hotKey(), QuickAddHotKey::AltSpace);
        controller->start();
        QVERIFY(controller->hotKeyRegistered());
        QCOMPARE(controller->hotKey(), QuickAddHotKey::CtrlAltSpace);
        QVERIFY(MessageLog::linesContaining(u"hotkey registration failed"_s).isEmpty());

        // Ctrl+Alt+Space in another application opens the panel, and a typed line becomes a task.
        Terminal xterm({ u"-class"_s, u"KolvexaSecondKey"_s, u"-geometry"_s, u"60x10+100+700"_s });
        QVERIFY(xterm.waitForWindow(u"KolvexaSecondKey"_s) != 0);
        activate(xterm.window());
        QTRY_COMPARE(activeWindow(), xterm.window());
        run(u"xdotool"_s, { u"mousemove"_s, u"400"_s, u"300"_s });
        run(u"xdotool"_s, { u"key"_s, u"ctrl+alt+space"_s });
        QTRY_VERIFY(controller->panel());
        const auto panelID = quint32(controller->panel()->winId());
        QTRY_COMPARE(activeWindow(), panelID);
        QCOMPARE(rootGeometry(panelID), QRect(640 - 330, 302, 660, 230));
        const qsizetype before = m_app->state->openTasks().size();
        run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"0"_s, u"Steuerberater anrufen"_s });
        run(u"xdotool"_s, { u"key"_s, u"Return"_s });
        QTRY_COMPARE(m_app->state->openTasks().size(), before + 1);
        QVERIFY(openTaskTitles().contains(u"Steuerberater anrufen"_s));

        // The second key closes it again, like the first one would.
        run(u"xdotool"_s, { u"key"_s, u"ctrl+alt+space"_s });
        QTRY_VERIFY(!controller->panel());
        QTRY_COMPARE(activeWindow(), xterm.window());
    }

    void shouldOpenUnderThePointerAndCloseEveryWay()
    {
        useWindowManagerWithoutAltSpace();
        auto controller = makeController();
        controller->start();
        QVERIFY(controller->hotKeyRegistered());
        // Where the window manager leaves Alt+Space free, that is the key.
        QCOMPARE(controller->hotKey(), QuickAddHotKey::AltSpace);

        Terminal xterm({ u"-class"_s, u"KolvexaTyping"_s, u"-geometry"_s, u"60x10+1400+700"_s });
        QVERIFY(xterm.waitForWindow(u"KolvexaTyping"_s) != 0);
        activate(xterm.window());
        QTRY_COMPARE(activeWindow(), xterm.window());
        run(u"xdotool"_s, { u"mousemove"_s, u"1700"_s, u"300"_s });

        // Alt+Space: the panel, centred on the right monitor, its top at 28 % of the height.
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_VERIFY(controller->panel());
        const auto panelID = quint32(controller->panel()->winId());
        QTRY_COMPARE(activeWindow(), panelID);
        QCOMPARE(rootGeometry(panelID), QRect(1280 + 640 - 330, 302, 660, 230));

        // A line and Return add the task; the panel stays until it closes itself.
        const qsizetype before = m_app->state->openTasks().size();
        run(u"xdotool"_s, { u"type"_s, u"--delay"_s, u"0"_s, u"Zahnarzt anrufen"_s });
        run(u"xdotool"_s, { u"key"_s, u"Return"_s });
        QTRY_COMPARE(m_app->state->openTasks().size(), before + 1);
        QVERIFY(openTaskTitles().contains(u"Zahnarzt anrufen"_s));

        // Escape closes it, and the xterm has the keyboard again.
        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_VERIFY(!controller->panel());
        QTRY_COMPARE(activeWindow(), xterm.window());

        // A click on the xterm closes it.
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_VERIFY(controller->panel());
        QTRY_COMPARE(activeWindow(), quint32(controller->panel()->winId()));
        run(u"xdotool"_s, { u"mousemove"_s, u"1500"_s, u"750"_s, u"click"_s, u"1"_s });
        QTRY_VERIFY(!controller->panel());
        QTRY_COMPARE(activeWindow(), xterm.window());

        // A second press closes it; a held key toggles once.
        run(u"xdotool"_s, { u"mousemove"_s, u"1700"_s, u"300"_s });
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_VERIFY(controller->panel());
        QTRY_COMPARE(activeWindow(), quint32(controller->panel()->winId()));
        run(u"xdotool"_s, { u"key"_s, u"alt+space"_s });
        QTRY_VERIFY(!controller->panel());
        QTRY_COMPARE(activeWindow(), xterm.window());

        run(u"xdotool"_s, { u"keydown"_s, u"alt+space"_s });
        run(u"xdotool"_s, { u"keydown"_s, u"space"_s });
        run(u"xdotool"_s, { u"keyup"_s, u"space"_s, u"keyup"_s, u"alt"_s });
        QTRY_VERIFY(controller->panel());
        QTRY_COMPARE(activeWindow(), quint32(controller->panel()->winId()));
        controller->hide();
    }

    // The reminder sheet on the real desktop: every time it opens it stands centred on the
    // monitor under the pointer, 12 % of the height down, and its top-left stays there while the
    // link row makes it grow and shrink.
    void theReminderSheetShouldKeepItsTopLeftAsItGrows()
    {
        ReminderSheetController controller(*m_system, *m_app->state, m_app->engine);
        EngineObjects::of(m_app->engine).set(&controller);
        run(u"xdotool"_s, { u"mousemove"_s, u"400"_s, u"300"_s });
        const QPoint topLeft(640 - 300, 130);
        for (int round = 0; round < 6; ++round) {
            controller.show({});
            QQuickWindow *panel = controller.panel();
            QVERIFY(panel);
            const auto panelID = quint32(panel->winId());
            auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
            QVERIFY(model);
            // Every other sheet grows at once, while the window manager is still taking it in.
            if (round % 2 == 1)
                model->addLinkFrom({});
            QTRY_COMPARE(activeWindow(), panelID);
            QTRY_COMPARE(rootGeometry(panelID).topLeft(), topLeft);
            // The sheet's height follows its layout, which settles in the window's next polish: a
            // frame drawn after the change has polished first.
            QSignalSpy drawn(panel, &QQuickWindow::frameSwapped);
            if (round % 2 == 1) {
                QTRY_VERIFY(panel->height() > 0 && rootGeometry(panelID).height() == panel->height());
                QCOMPARE(rootGeometry(panelID).topLeft(), topLeft);
                drawn.clear();
                model->commitLink();
            }
            QTRY_VERIFY(drawn.count() > 0);
            QTRY_VERIFY(!model->linkOpen() && rootGeometry(panelID).height() == panel->height()
                && panel->height() == panel->property("wantedHeight").toInt());
            const int opened = rootGeometry(panelID).height();

            model->addLinkFrom({});
            QTRY_VERIFY(rootGeometry(panelID).height() > opened);
            QCOMPARE(rootGeometry(panelID).topLeft(), topLeft);
            QCOMPARE(panel->position(), topLeft);
            if (round == 5) {
                QImage desktop = panel->screen()->grabWindow(0).toImage();
                desktop.save(QDir(testScreensFolder()).filePath(u"reminder-sheet-grown-on-desktop.png"_s));
            }
            model->commitLink();
            QTRY_COMPARE(rootGeometry(panelID).height(), opened);
            QCOMPARE(rootGeometry(panelID).topLeft(), topLeft);

            model->cancel();
            QTRY_VERIFY(!controller.panel());
        }
    }

    // openbox frames a new window at the screen's corner and moves it to its place a moment
    // later, without a notice of the move: a program busy just then keeps (0,0) as the sheet's
    // position. Told so by a window manager's own notice here, the sheet still grows from where
    // it stands.
    void theReminderSheetShouldGrowFromWhereItStandsWhateverQtBelieves()
    {
        ReminderSheetController controller(*m_system, *m_app->state, m_app->engine);
        EngineObjects::of(m_app->engine).set(&controller);
        run(u"xdotool"_s, { u"mousemove"_s, u"400"_s, u"300"_s });
        const QPoint topLeft(640 - 300, 130);
        controller.show({});
        QQuickWindow *panel = controller.panel();
        QVERIFY(panel);
        const auto panelID = quint32(panel->winId());
        auto *model = panel->findChild<ReminderSheetModel *>(u"reminderSheetModel"_s);
        QVERIFY(model);
        QTRY_COMPARE(activeWindow(), panelID);
        QTRY_COMPARE(rootGeometry(panelID).topLeft(), topLeft);
        QTRY_COMPARE(panel->position(), topLeft);

        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11);
        xcb_configure_notify_event_t stale {};
        stale.response_type = XCB_CONFIGURE_NOTIFY;
        stale.event = panelID;
        stale.window = panelID;
        stale.above_sibling = XCB_NONE;
        stale.width = quint16(rootGeometry(panelID).width());
        stale.height = quint16(rootGeometry(panelID).height());
        xcb_send_event(
            x11->connection(), false, panelID, XCB_EVENT_MASK_STRUCTURE_NOTIFY, reinterpret_cast<const char *>(&stale));
        xcb_flush(x11->connection());
        QTRY_COMPARE(panel->position(), QPoint(0, 0));

        const int opened = rootGeometry(panelID).height();
        model->addLinkFrom({});
        QTRY_VERIFY(rootGeometry(panelID).height() > opened);
        QCOMPARE(rootGeometry(panelID).topLeft(), topLeft);
        model->cancel();
        QTRY_VERIFY(!controller.panel());
    }

    void cleanupTestCase()
    {
        m_system.reset();
        m_windowManager.reset();
        m_app.reset();
    }
};

} // namespace tst_quickaddpanel

KOLVEXA_X11_TEST_MAIN(tst_quickaddpanel::TestQuickAddPanel)
#include "tst_quickaddpanel.moc"
