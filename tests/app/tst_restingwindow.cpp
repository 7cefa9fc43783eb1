#include "DesktopTools.h"
#include "FakeDesktop.h"
#include "Shell.h"
#include "SimulatedClock.h"
#include "XServer.h"
#include "handoffs/HandoffCoordinator.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_restingwindow {

using namespace DesktopTools;

namespace {

// How long a resting window is watched for frames it should not draw.
constexpr int quietMs = 10000;

// The visible items of a window that breathe: the ones with a "breathing" property.
QList<QQuickItem *> mascots(QQuickItem *item)
{
    QList<QQuickItem *> found;
    if (item->metaObject()->indexOfProperty("breathing") >= 0 && item->isVisible())
        found.append(item);
    const auto children = item->childItems();
    for (QQuickItem *child : children)
        found.append(mascots(child));
    return found;
}

bool anyBreathing(QQuickWindow *window)
{
    const auto all = mascots(window->contentItem());
    return std::any_of(all.cbegin(), all.cend(), [](QQuickItem *item) { return item->property("breathing").toBool(); });
}

// The frames a window swaps while the test waits.
int framesDuring(QQuickWindow *window, int ms)
{
    int frames = 0;
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    QTest::qWait(ms);
    QObject::disconnect(counting);
    return frames;
}

// The frames a still window swaps while the test waits, once the frames that show its still state
// are over: half a second without one (a busy machine may deliver the last of them late). A
// window that keeps drawing never settles, and its frames are counted after five seconds.
int framesAtRest(QQuickWindow *window, int ms)
{
    QSignalSpy settling(window, &QQuickWindow::frameSwapped);
    const QDeadlineTimer settleLimit(5000);
    while (!settleLimit.hasExpired() && settling.wait(500)) { }
    return framesDuring(window, ms);
}

// The frames drawn in a spell of rest. On a busy machine a change under way as the window went
// still may draw once more after a pause; after it the window rests for a whole spell, which a
// redraw that repeats cannot pass.
int framesInASpellOfRest(QQuickWindow *window, int ms)
{
    const int frames = framesAtRest(window, ms);
    return frames == 0 ? 0 : framesAtRest(window, ms);
}

void movePointer(QPoint to)
{
    run(u"xdotool"_s, { u"mousemove"_s, QString::number(to.x()), QString::number(to.y()) });
}

} // namespace

// The day window beside other work on a real X desktop: it draws nothing while nobody looks at
// it or the user is away, and follows the desktop's wish for fewer animations.
class RestingWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        // The desktop's services are there before the program asks them.
        QVERIFY(m_desktop.start());
    }

    void shouldRestUnlessWatchedAndFollowTheDesktop()
    {
        // A clock that stands still, so the program's own clock ticks draw nothing either.
        SimulatedClock clock(QDateTime(QDate(2026, 3, 10), QTime(11, 0)));
        // The pointer away from where the day window will be.
        movePointer({ 2550, 1070 });
        Shell::Options options { TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s,
                                     u"yes"_s, u"-kolvexaSuppressOverlays"_s, u"yes"_s }),
            {}, nullptr };
        options.config.clock = &clock;
        Shell shell(*qGuiApp, std::move(options));
        QVERIFY(!shell.start());
        QQuickWindow *day = shell.dayWindow();
        QVERIFY(day);
        QVERIFY(QTest::qWaitForWindowExposed(day, windowSystemWaitMs));
        QTRY_VERIFY(!mascots(day->contentItem()).isEmpty());
        // The sample's agent runs and hand-offs are read on a worker and bring the resume card in
        // when they arrive; on a busy machine that could fall into a quiet spell below.
        const HandoffCoordinator *handoffs = shell.services().handoffs();
        QVERIFY(handoffs);
        QTRY_VERIFY(!handoffs->scanning() && !handoffs->scanningRuns() && !handoffs->runs().isEmpty());

        // An xterm comes to the front, the pointer on it: the day window draws nothing.
        Terminal xterm({ u"-class"_s, u"KolvexaWork"_s, u"-geometry"_s, u"40x10+2200+800"_s });
        QVERIFY(xterm.waitForWindow(u"KolvexaWork"_s));
        activate(xterm.window());
        run(u"xdotool"_s, { u"mousemove"_s, u"--window"_s, QString::number(xterm.window()), u"20"_s, u"20"_s });
        QTRY_VERIFY(!day->isActive());
        QTRY_VERIFY(!anyBreathing(day));
        QCOMPARE(framesInASpellOfRest(day, quietMs), 0);

        // The pointer onto the day window: the mascot breathes.
        const QPoint centre = day->geometry().center();
        movePointer(centre);
        QTRY_VERIFY(anyBreathing(day));
        // The breath draws only when its top has moved a visible step: near its turns, over a second
        // may pass without a frame.
        QTRY_VERIFY(framesDuring(day, 2500) > 0);

        // Minimised: still, however recently it was touched; back in front: it moves again.
        run(u"xdotool"_s, { u"windowminimize"_s, QString::number(day->winId()) });
        QTRY_COMPARE(day->visibility(), QWindow::Minimized);
        QTRY_VERIFY(!anyBreathing(day));
        QCOMPARE(framesInASpellOfRest(day, quietMs / 5), 0);
        activate(quint32(day->winId()));
        QTRY_VERIFY(day->isActive());
        QTRY_VERIFY(anyBreathing(day));

        // The desktop asks for fewer animations: still; for them again: breathing.
        m_desktop.setAnimations(false);
        QTRY_VERIFY(!anyBreathing(day));
        m_desktop.setAnimations(true);
        QTRY_VERIFY(anyBreathing(day));

        // The screen saver comes on above the active window: still until it goes off.
        m_desktop.setScreenSaverActive(true);
        QTRY_VERIFY(!anyBreathing(day));
        QCOMPARE(framesInASpellOfRest(day, quietMs / 5), 0);
        m_desktop.setScreenSaverActive(false);
        QTRY_VERIFY(anyBreathing(day));
    }

private:
    std::unique_ptr<WindowManager> m_windowManager;
    FakeDesktop m_desktop;
};

} // namespace tst_restingwindow

KOLVEXA_X11_TEST_MAIN(tst_restingwindow::RestingWindowTest)
#include "tst_restingwindow.moc"
