#include "DesktopTools.h"
#include "FakeDesktop.h"
#include "ObjectSearch.h"
#include "Shell.h"
#include "SimulatedClock.h"
#include "XServer.h"
#include "weather/WeatherService.h"

#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_weatherescape {

using namespace DesktopTools;

// The weather details in the whole program on a real X desktop, where the sidebar leaves the
// keyboard to the user's work: details held open (pinned, or by a click on the badge) take the
// keyboard, so Escape closes them as it does everywhere else.
class WeatherEscapeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<WindowManager> m_windowManager;
    FakeDesktop m_desktop;

    static QQuickItem *details(QQuickWindow *sidebar)
    {
        return ObjectSearch::find<QQuickItem>(sidebar->contentItem(), u"weatherDetails"_s);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        QVERIFY(m_desktop.start());
    }

    void escapeShouldCloseHeldDetailsWhileTheUsersWorkHasTheKeyboard()
    {
        // Sample data: the sample day's weather in Berlin, fetched from nowhere.
        SimulatedClock clock(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        Shell::Options options { TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s,
                                     u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s, u"-kolvexaSidebarPinnedWide"_s,
                                     u"yes"_s }),
            {}, nullptr };
        options.config.clock = &clock;
        Shell shell(*qGuiApp, std::move(options));
        QVERIFY(!shell.start());
        QQuickWindow *sidebar = shell.services().sidebarPanel();
        QVERIFY(sidebar);
        QVERIFY(QTest::qWaitForWindowExposed(sidebar, windowSystemWaitMs));
        QTRY_VERIFY_WITH_TIMEOUT(ObjectSearch::find<QQuickItem>(sidebar->contentItem(), u"weatherBadge"_s)
                && ObjectSearch::find<QQuickItem>(sidebar->contentItem(), u"weatherBadge"_s)->isVisible(),
            20'000);

        // The user works in a terminal, which has the keyboard.
        Terminal xterm({ u"-class"_s, u"KolvexaWork"_s, u"-geometry"_s, u"40x10+900+600"_s });
        QVERIFY(xterm.waitForWindow(u"KolvexaWork"_s));
        activate(xterm.window());
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() == xterm.window(), 20'000);
        QVERIFY(!sidebar->isActive());

        // The details are pinned open, as the test word "weather:details" does.
        WeatherService &weather = shell.services().weather();
        weather.setDetailsPinned(true);
        QTRY_VERIFY_WITH_TIMEOUT(details(sidebar), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(sidebar->isActive(), 20'000);

        // Escape, typed as the user types it, goes where the keyboard is.
        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_VERIFY_WITH_TIMEOUT(!weather.detailsPinned(), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(!details(sidebar), 20'000);

        // Opened by a real click on the badge, from the terminal again: the same.
        activate(xterm.window());
        QTRY_VERIFY_WITH_TIMEOUT(activeWindow() == xterm.window(), 20'000);
        QTRY_VERIFY(!sidebar->isActive());
        auto *badge = ObjectSearch::find<QQuickItem>(sidebar->contentItem(), u"weatherBadge"_s);
        const QPoint centre = badge->mapToGlobal(QPointF(badge->width() / 2, badge->height() / 2)).toPoint();
        run(u"xdotool"_s,
            { u"mousemove"_s, QString::number(centre.x()), QString::number(centre.y()), u"click"_s, u"1"_s });
        QTRY_VERIFY_WITH_TIMEOUT(details(sidebar), 20'000);
        QTRY_VERIFY_WITH_TIMEOUT(sidebar->isActive(), 20'000);
        run(u"xdotool"_s, { u"key"_s, u"Escape"_s });
        QTRY_VERIFY_WITH_TIMEOUT(!details(sidebar), 20'000);
        QVERIFY(!weather.detailsPinned());
    }
};

} // namespace tst_weatherescape

KOLVEXA_X11_TEST_MAIN(tst_weatherescape::WeatherEscapeTest)
#include "tst_weatherescape.moc"
