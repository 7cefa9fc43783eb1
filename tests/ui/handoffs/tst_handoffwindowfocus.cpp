// The hand-off windows on a real desktop (Xvfb, openbox): they come up while the user types into
// a terminal, which keeps the keyboard, and a click into one makes it the active window.

#include "DesktopTools.h"
#include "XServer.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffWindows.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"
#include "model/PlanItem.h"

#include <QGuiApplication>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace DesktopTools;

namespace tst_handoffwindowfocus {

namespace {

const QTimeZone focusZone("Europe/Berlin");

} // namespace

class TestHandoffWindowFocus : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowManager> m_windowManager;

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
    }

    void shouldLeaveTheKeyboardWithTheTerminal_data()
    {
        QTest::addColumn<bool>("resume");
        QTest::newRow("before the break") << false;
        QTest::newRow("after the break") << true;
    }

    void shouldLeaveTheKeyboardWithTheTerminal()
    {
        QFETCH(bool, resume);
        QTemporaryDir home;
        QSettings defaults(home.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        QDateTime now(QDate(2026, 3, 2), QTime(11, 0), Qt::UTC);
        Texts texts(QLocale(u"de_DE"_s));
        QQmlEngine engine;
        EngineObjects::of(engine).set(&texts);
        // As the program's engine: the windows draw with the parts of other modules too.
        engine.addImportPath(u"qrc:/qt/qml"_s);
        HandoffCoordinator::Options options;
        options.home = home.path();
        options.defaults = &defaults;
        options.now = [&] { return now; };
        options.calendar = [] { return Calendar(focusZone); };
        HandoffCoordinator coordinator(std::move(options));
        HandoffViewContext context;
        context.coordinator = &coordinator;
        context.texts = &texts;
        context.now = [&] { return now; };
        context.zone = [] { return focusZone; };
        HandoffWindows windows(engine, std::move(context));

        Terminal xterm({ u"-class"_s, u"KolvexaTyping"_s, u"-geometry"_s, u"60x10+1400+700"_s });
        QVERIFY(xterm.waitForWindow(u"KolvexaTyping"_s) != 0);
        activate(xterm.window());
        QTRY_COMPARE(activeWindow(), xterm.window());

        if (resume)
            windows.showResume(now.addDays(-1));
        else
            windows.showBefore();
        QQuickWindow *window = resume ? windows.resumeWindow() : windows.beforeWindow();
        QVERIFY(window);
        const auto id = quint32(window->winId());
        // Managed and drawn: the window manager has decided about the focus by then.
        QTRY_VERIFY_WITH_TIMEOUT(windowList(rootProperty(u"_NET_CLIENT_LIST"_s)).contains(id), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(window->isExposed(), 20000);
        QCOMPARE(activeWindow(), xterm.window());
        QVERIFY(!window->isActive());
        QCOMPARE(windowProperty(id, u"_NET_WM_USER_TIME"_s), u"_NET_WM_USER_TIME(CARDINAL) = 0"_s);

        // A click into the window gives it the keyboard.
        const QRect frame = rootGeometry(id);
        run(u"xdotool"_s,
            { u"mousemove"_s, QString::number(frame.center().x()), QString::number(frame.top() + 60), u"click"_s,
                u"1"_s });
        QTRY_COMPARE_WITH_TIMEOUT(activeWindow(), id, 20000);
        QTRY_VERIFY(window->isActive());
    }

    void cleanupTestCase() { m_windowManager.reset(); }
};

} // namespace tst_handoffwindowfocus

KOLVEXA_X11_TEST_MAIN(tst_handoffwindowfocus::TestHandoffWindowFocus)
#include "tst_handoffwindowfocus.moc"
