/*
 * Checks that a MouseTracker watches the pointer and the wheel over its area without taking events
 * from the items beneath it. Input goes to the window, as a user's would, and signal spies on the
 * tracker count what it reports, while the button and the list behind it show that the same input
 * still reached them. The last tests hide the tracker or take it out of its window, where it has
 * to let go of the pointer.
 */
#include "Scene.h"
#include "kit/MouseTracker.h"

#include <QSignalSpy>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
namespace tst_mousetracker {

using Scenes::Scene;

namespace {

// Positive steps scroll down, at 120 angle units a notch: 2 steps give an angle delta of -240 and
// a pixel delta of -60. sendEvent returns only after delivery, so callers can check signals
// straight away.
void wheel(QQuickWindow *window, QPoint at, int steps)
{
    QWheelEvent event(QPointF(at), window->mapToGlobal(QPointF(at)), QPoint(0, -steps * 30), QPoint(0, -steps * 120),
        Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window, &event);
}

} // namespace

class MouseTrackerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldLetClicksThroughToWhatLiesBehind()
    {
        Scene scene(u"Trackers.qml"_s, { 400, 300 });
        QVERIFY(scene.show());

        scene.grab(u"trackers"_s);
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, QPoint(50, 50));

        QCOMPARE(scene.find<QObject>(u"behind"_s)->property("clicks").toInt(), 1);
    }

    void shouldReportEntryMovesAndExitInItsOwnCoordinates()
    {
        Scene scene(u"Trackers.qml"_s, { 400, 300 });
        QVERIFY(scene.show());
        auto *tracker = scene.find<MouseTracker>(u"overList"_s);
        QSignalSpy moved(tracker, &MouseTracker::moved);
        QSignalSpy exited(tracker, &MouseTracker::exited);
        QTest::mouseMove(scene.window(), QPoint(300, 50));
        QCOMPARE(moved.count(), 0);

        // The tracker's top left corner lies at (0, 120) in the scene, so (10, 130) is reported as
        // (10, 10). The third move falls outside and gives an exit, not a move.
        QTest::mouseMove(scene.window(), QPoint(10, 130));
        QTest::mouseMove(scene.window(), QPoint(20, 140));
        QTest::mouseMove(scene.window(), QPoint(300, 140));

        QCOMPARE(moved.count(), 2);
        QCOMPARE(moved.at(0).at(0).toPointF(), QPointF(10, 10));
        QCOMPARE(moved.at(1).at(0).toPointF(), QPointF(20, 20));
        QCOMPARE(exited.count(), 1);
        QVERIFY(!tracker->containsPointer());
    }

    void shouldReportScrollingAndStillLetTheListScroll()
    {
        Scene scene(u"Trackers.qml"_s, { 400, 300 });
        QVERIFY(scene.show());
        auto *tracker = scene.find<MouseTracker>(u"overList"_s);
        auto *list = scene.find<QQuickItem>(u"list"_s);
        QSignalSpy scrolled(tracker, &MouseTracker::scrolled);

        wheel(scene.window(), QPoint(100, 200), 2);

        QCOMPARE(scrolled.count(), 1);
        // The signal carries the angle delta of both notches, not the pixel delta.
        QCOMPARE(scrolled.at(0).at(0).toPointF(), QPointF(0, -240));
        // The list may take a few frames to move, so this one is waited for.
        QTRY_VERIFY(list->property("contentY").toDouble() > 0);
    }

    void shouldIgnoreScrollingElsewhereOrWhileHidden()
    {
        Scene scene(u"Trackers.qml"_s, { 400, 300 });
        QVERIFY(scene.show());
        auto *tracker = scene.find<MouseTracker>(u"overList"_s);
        QSignalSpy scrolled(tracker, &MouseTracker::scrolled);
        QSignalSpy exited(tracker, &MouseTracker::exited);

        wheel(scene.window(), QPoint(300, 200), 1);
        QCOMPARE(scrolled.count(), 0);

        QTest::mouseMove(scene.window(), QPoint(100, 200));
        // Hiding under a resting pointer counts as an exit, though the mouse did not move.
        tracker->setVisible(false);
        QCOMPARE(exited.count(), 1);
        wheel(scene.window(), QPoint(100, 200), 1);
        QCOMPARE(scrolled.count(), 0);
    }

    void shouldForgetThePointerWhenLeavingItsWindow()
    {
        Scene scene(u"Trackers.qml"_s, { 400, 300 });
        QVERIFY(scene.show());
        auto *tracker = scene.find<MouseTracker>(u"overButton"_s);
        QSignalSpy exited(tracker, &MouseTracker::exited);
        QTest::mouseMove(scene.window(), QPoint(50, 50));
        QVERIFY(tracker->containsPointer());

        // Without a parent item the tracker belongs to no window, so it must report the exit
        // itself and stay silent for later moves there.
        tracker->setParentItem(nullptr);

        QCOMPARE(exited.count(), 1);
        QTest::mouseMove(scene.window(), QPoint(60, 60));
        QCOMPARE(exited.count(), 1);
        QVERIFY(!tracker->containsPointer());

        tracker->setParentItem(scene.root());
        // Created after the return to the window, so it counts just the one move that follows.
        QSignalSpy moved(tracker, &MouseTracker::moved);
        QTest::mouseMove(scene.window(), QPoint(70, 70));
        QCOMPARE(moved.count(), 1); // one filter, not two
    }
};

} // namespace tst_mousetracker

QTEST_MAIN(tst_mousetracker::MouseTrackerTest)
#include "tst_mousetracker.moc"
