#include "DesktopTools.h"
#include "Shell.h"
#include "SimulatedClock.h"
#include "XServer.h"

#include <QEvent>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_sidebardesktop {

using namespace DesktopTools;

namespace {

// Counts the close requests that reach a window, before the window itself decides on them.
class CloseRequests : public QObject
{
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            ++count;
        return false;
    }
};

// Whether the server shows the window: mapped, and on a mapped parent.
bool viewable(quint32 window)
{
    return run(u"xwininfo"_s, { u"-id"_s, QString::number(window) }).contains(u"Map State: IsViewable"_s);
}

} // namespace

// The sidebar in the whole program on a real X desktop with openbox: it stays on screen for the
// whole session, whatever the window manager is asked to do with it.
class SidebarDesktopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
    }

    void shouldStayOnScreenThroughACloseRequest()
    {
        SimulatedClock clock(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        Shell::Options options { TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s,
                                     u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s }),
            {}, nullptr };
        options.config.clock = &clock;
        Shell shell(*qGuiApp, std::move(options));
        QVERIFY(!shell.start());
        QQuickWindow *panel = shell.services().sidebarPanel();
        QVERIFY(panel);
        QVERIFY(QTest::qWaitForWindowExposed(panel, windowSystemWaitMs));
        const auto window = quint32(panel->winId());
        QTRY_VERIFY_WITH_TIMEOUT(windowList(rootProperty(u"_NET_CLIENT_LIST"_s)).contains(window), 20000);
        CloseRequests requests;
        panel->installEventFilter(&requests);

        // when the window manager is asked to close the sidebar, as Alt+F4 or a close command does
        run(u"wmctrl"_s, { u"-i"_s, u"-c"_s, hexId(window) });

        // then the request arrives and is turned down: the panel stays shown and managed
        QTRY_COMPARE_WITH_TIMEOUT(requests.count, 1, 20000);
        QVERIFY(panel->isVisible());
        QCOMPARE(quint32(panel->winId()), window);
        QVERIFY(viewable(window));
        QVERIFY(windowList(rootProperty(u"_NET_CLIENT_LIST"_s)).contains(window));
        QCOMPARE(shell.services().sidebarPanel(), panel);
    }

private:
    std::unique_ptr<WindowManager> m_windowManager;
};

} // namespace tst_sidebardesktop

KOLVEXA_X11_TEST_MAIN(tst_sidebardesktop::SidebarDesktopTest)
#include "tst_sidebardesktop.moc"
