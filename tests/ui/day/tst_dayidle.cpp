#include "DayWindowFixture.h"
#include "day/DayViewModel.h"

#include <QDeadlineTimer>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace tst_dayidle {

using namespace DayWindowFixture;

namespace {

int itemsBelow(const QQuickItem *item)
{
    int count = 0;
    for (const QQuickItem *child : item->childItems())
        count += 1 + itemsBelow(child);
    return count;
}

// Whether the window has come to rest: half a second without a frame. A pane just shown, or
// a tick just drawn, may go on drawing for a while on a busy machine before it stands still.
bool cameToRest(const int &frames)
{
    QDeadlineTimer deadline(windowSystemWaitMs);
    do {
        const int before = frames;
        QTest::qWait(500);
        if (frames == before)
            return true;
    } while (!deadline.hasExpired());
    return false;
}

} // namespace

// The day window stands still between clock ticks, and a closed window holds no scene.
class TestDayIdle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Nothing animates: the mascot stands still, as the fixture's scenes have it.
    }

    // Each pane with moving parts of its own: the today pane's now line, the week pane's chart
    // and the routines pane's praise strip, roads and habit rows.
    void shouldRenderNothingBetweenClockTicks_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<bool>("movesOnTick");
        QTest::newRow("today") << u"today"_s << true;
        QTest::newRow("week") << u"week"_s << false;
        QTest::newRow("routines") << u"routines"_s << false;
    }

    void shouldRenderNothingBetweenClockTicks()
    {
        QFETCH(QString, pane);
        QFETCH(bool, movesOnTick);
        // given the window on the sample morning, showing the pane, settled
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show(u"DayWindow"_s));
        scene.windowModel().setPaneName(pane);
        int frames = 0;
        connect(scene.window(), &QQuickWindow::frameSwapped, this, [&frames] { ++frames; });
        QVERIFY(cameToRest(frames));
        // when nothing happens
        frames = 0;
        QTest::qWait(2000);
        // then no frame is drawn
        QCOMPARE(frames, 0);

        // when the clock ticks
        scene.clock().advance(30'000);
        scene.state().setNow(scene.clock().now());
        // then the today pane draws the moved now line, and every pane is still again after it
        if (movesOnTick)
            QTRY_VERIFY(frames > 0);
        QVERIFY(cameToRest(frames));
        frames = 0;
        QTest::qWait(2000);
        QCOMPARE(frames, 0);
    }

    void shouldReleaseTheDaysSceneWhenTheWindowCloses()
    {
        // given the window on the sample morning
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show(u"DayWindow"_s));
        QQuickWindow *window = scene.window();
        const int shown = itemsBelow(window->contentItem());
        QPointer<QObject> model = scene.find<DayViewModel>(u"dayViewModel"_s);
        QVERIFY(model);
        QVERIFY(shown > 300);
        // when the window is closed
        window->close();
        scene.settle();
        // then its content and view models are gone; only the window's own frame is left
        QVERIFY(!window->isVisible());
        QVERIFY(!model);
        const int closed = itemsBelow(window->contentItem());
        QVERIFY2(closed * 10 < shown, qPrintable(u"%1 items left of %2"_s.arg(closed).arg(shown)));
        QVERIFY(!scene.find<QQuickItem>(u"dayContent"_s)->property("item").value<QObject *>());
        qInfo("items: %d shown, %d closed", shown, closed);
        // and shown again, the day comes back as it was
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        scene.settle();
        QVERIFY(scene.find<DayViewModel>(u"dayViewModel"_s));
        QCOMPARE(scene.find<DayViewModel>(u"dayViewModel"_s)->todayCount(), 12);
    }
};

} // namespace tst_dayidle

QTEST_MAIN(tst_dayidle::TestDayIdle)
#include "tst_dayidle.moc"
