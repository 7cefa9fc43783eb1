#include "DesktopTools.h"
#include "FakeDesktop.h"
#include "Shell.h"
#include "SimulatedClock.h"
#include "XServer.h"
#include "handoffs/HandoffCoordinator.h"
#include "state/AppState.h"

#include <QGuiApplication>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTemporaryDir>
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

// How long a window is watched for frames in a shorter spell of rest: longer than the pause of a
// window that redraws every few seconds, so such a window cannot pass it.
constexpr int spellMs = 5000;

// The frames a window swaps in a spell of rest that starts once it shows its still state. The
// test asks for one frame and waits for it: that frame takes in whatever the change that made
// the window still had left to draw, so from then on a resting window draws nothing. A window
// that is not exposed draws no frame at all, so there is nothing to wait for. No second chance:
// any frame in the spell counts.
int framesInASpellOfRest(QQuickWindow *window, int ms)
{
    if (window->isExposed()) {
        QSignalSpy shown(window, &QQuickWindow::frameSwapped);
        window->update();
        if (!shown.wait(windowSystemWaitMs))
            return -1;
    }
    return framesDuring(window, ms);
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
        // A runtime folder of the test's own: the program lays its sample home out there, and
        // another program started with sample data in the same session (another test beside this
        // one) would otherwise lay it out afresh under the running program's eyes, a change of
        // its hand-offs that the day window rightly draws, in whichever spell of rest it falls.
        QVERIFY(m_runtime.isValid());
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(m_runtime.path()));
        m_windowManager = std::make_unique<WindowManager>();
        QVERIFY(m_windowManager->waitUntilReady());
        // The desktop's services are there before the program asks them.
        QVERIFY(m_desktop.start());
    }

    void shouldRestUnlessWatchedAndFollowTheDesktop()
    {
        // A clock that stands still at the time the sample day is laid out for (10:40), so the
        // program's own clock ticks draw nothing either. At any other time the first tick, half a
        // minute after the start, would move the whole day from the sample's time to the clock's,
        // a change every view draws, wherever in the checks below it falls.
        SimulatedClock clock(QDateTime(QDate(2026, 3, 10), QTime(10, 40)));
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
        QCOMPARE(shell.services().state().now(), clock.now());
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
        QTRY_VERIFY(!day->isExposed());
        QTRY_VERIFY(!anyBreathing(day));
        QCOMPARE(framesInASpellOfRest(day, spellMs), 0);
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
        QCOMPARE(framesInASpellOfRest(day, spellMs), 0);
        m_desktop.setScreenSaverActive(false);
        QTRY_VERIFY(anyBreathing(day));
    }

    // The check of rest itself: a window that redraws every few seconds does not pass it,
    // whenever in its pause the spell begins.
    void shouldCatchAWindowThatRedrawsEveryFewSeconds_data()
    {
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("every 2 s") << 2000;
        QTest::newRow("every 4 s") << 4000;
    }
    void shouldCatchAWindowThatRedrawsEveryFewSeconds()
    {
        QFETCH(int, intervalMs);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nWindow {\n    width: 200; height: 120; visible: true\n"
                          "    Rectangle { id: r; anchors.fill: parent; color: \"#203040\" }\n"
                          "    Timer { interval: "
                + QByteArray::number(intervalMs)
                + "; running: true; repeat: true; onTriggered: r.color = Qt.rgba(Math.random(), 0.2, 0.3, 1) }\n}\n",
            QUrl());
        std::unique_ptr<QObject> root(component.create());
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        // Just after one of its redraws, where a spell that forgave a frame would begin.
        QSignalSpy redrawn(window, &QQuickWindow::frameSwapped);
        QVERIFY(redrawn.wait(windowSystemWaitMs));
        QVERIFY(framesInASpellOfRest(window, spellMs) > 0);
    }

private:
    QTemporaryDir m_runtime;
    std::unique_ptr<WindowManager> m_windowManager;
    FakeDesktop m_desktop;
};

} // namespace tst_restingwindow

KOLVEXA_X11_TEST_MAIN(tst_restingwindow::RestingWindowTest)
#include "tst_restingwindow.moc"
