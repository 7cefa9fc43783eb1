#include "DesktopTools.h"
#include "XServer.h"
#include "reservation/WindowReserver.h"
#include "system/QtTimerSource.h"
#include "system/SystemClock.h"
#include "x11/X11ClientWindows.h"
#include "x11/XcbConnection.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;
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
};

KOLVEXA_X11_TEST_MAIN(TestWindowReserver)
#include "tst_windowreserver.moc"
