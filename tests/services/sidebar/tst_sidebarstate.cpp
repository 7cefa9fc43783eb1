/*
 * Tests the sidebar's state and its detail card without real time or a real mouse. Each test
 * builds a new SidebarUIState on simulated timers and a pointer position that the test sets by
 * hand. Delays pass when the test advances the timers, and signal spies count the changes. Clock,
 * timers and pointer belong to the test object and carry over between tests, so checks should rest
 * on elapsed time and not on an absolute one.
 */
#include "SimulatedClock.h"
#include "SimulatedTimers.h"
#include "sidebar/SidebarUIState.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace tst_sidebarstate {

class TestSidebarState : public QObject
{
    Q_OBJECT

private:
    SimulatedClock m_clock { QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC) };
    SimulatedTimers m_timers { m_clock };
    // Starts far away from the rectangles used below. A test that depends on the position has to
    // set it first.
    QPointF m_pointer { -1000, -1000 };

    // The pointer is read through the lambda at the moment of each call, so a test can move it
    // after the state is built.
    std::unique_ptr<SidebarUIState> makeState()
    {
        return std::make_unique<SidebarUIState>(m_timers, [this] { return m_pointer; });
    }

private Q_SLOTS:
    void notifiesOnlyRealChanges()
    {
        auto state = makeState();
        QSignalSpy open(state.get(), &SidebarUIState::overdueListOpenChanged);
        QSignalSpy pinned(state.get(), &SidebarUIState::pinnedSegmentIDChanged);
        QSignalSpy edge(state.get(), &SidebarUIState::edgeChanged);
        // The list starts closed, so this is no change and must stay silent.
        state->setOverdueListOpen(false);
        QCOMPARE(open.count(), 0);
        state->setOverdueListOpen(true);
        state->setOverdueListOpen(true);
        QCOMPARE(open.count(), 1);
        state->setPinnedSegmentID(u"a"_s);
        state->setPinnedSegmentID(u"a"_s);
        // Three calls make two changes: to "a", and back to none. The repeated "a" does not count.
        state->setPinnedSegmentID(std::nullopt);
        QCOMPARE(pinned.count(), 2);
        // Right is the edge a new state has, so the first signal comes with Left.
        state->setEdge(SidebarEdge::Right);
        QCOMPARE(edge.count(), 0);
        state->setEdge(SidebarEdge::Left);
        QVERIFY(state->dockedLeft());
        QCOMPARE(edge.count(), 1);
    }

    void quickAddRunsTheHookThenCounts()
    {
        auto state = makeState();
        QSignalSpy requests(state.get(), &SidebarUIState::quickAddRequestsChanged);
        state->requestQuickAdd();
        QCOMPARE(state->quickAddRequests(), 1);
        int countSeenByHook = -1;
        // Reads the counter while the hook runs. The first request made it 1 without a hook; now
        // the hook still sees 1, and the count becomes 2 only afterwards.
        state->setOnQuickAddRequest([&] { countSeenByHook = state->quickAddRequests(); });
        state->requestQuickAdd();
        QCOMPARE(countSeenByHook, 1);
        QCOMPARE(state->quickAddRequests(), 2);
        QCOMPARE(requests.count(), 2);
    }

    void togglesTheList_data()
    {
        QTest::addColumn<QList<bool>>("clicks"); // true: the undated chip
        QTest::addColumn<bool>("open");
        QTest::addColumn<bool>("undated");
        QTest::newRow("overdue opens") << QList<bool> { false } << true << false;
        QTest::newRow("twice closes") << QList<bool> { false, false } << false << false;
        // Clicking the other chip while the list is open changes its kind and does not close it.
        QTest::newRow("the other chip switches") << QList<bool> { false, true } << true << true;
        // The first click opens the undated list, the second closes it, and the kind stays
        // undated.
        QTest::newRow("closing keeps the kind") << QList<bool> { true, true } << false << true;
    }

    void togglesTheList()
    {
        QFETCH(QList<bool>, clicks);
        QFETCH(bool, open);
        QFETCH(bool, undated);
        auto state = makeState();
        for (bool click : clicks)
            state->toggleList(click);
        QCOMPARE(state->overdueListOpen(), open);
        QCOMPARE(state->listShowsUndated(), undated);
    }

    void opensAHoveredCardAfterItsDelay()
    {
        auto state = makeState();
        DetailCardModel &card = *state->detail();
        QSignalSpy shown(&card, &DetailCardModel::shownIDChanged);
        card.hover(u"a"_s);
        m_timers.advance(200);
        card.hover(u"a"_s); // a repeated hover does not restart the wait
        // 200 and 100 make 300 since the first hover, enough to open. Had the second hover
        // restarted the wait, it would stand at 100.
        m_timers.advance(100);
        QCOMPARE(card.hoverID(), u"a"_s);
        // Over to b and back within the delay: a stays, b never opens.
        card.hover(u"b"_s);
        m_timers.advance(200);
        card.hover(u"a"_s);
        // Long enough for b to open if its wait were still running, so returning to a must have
        // cancelled it.
        m_timers.advance(500);
        QCOMPARE(card.hoverID(), u"a"_s);
        QCOMPARE(shown.count(), 1);
        QVERIFY(!card.hasPendingHover());
    }

    void keepsTheCardWhileThePointerCrossesTheCorridor()
    {
        auto state = makeState();
        DetailCardModel &card = *state->detail();
        card.hover(u"a"_s);
        m_timers.advance(300);
        // The anchor covers x 0 to 80 and y 100 to 140, the panel starts at x 90, and the corridor
        // is the gap between them. At (85, 120) the pointer is level with the anchor and the card
        // stays. At (85, 140) it is on the anchor's lower end, which no longer counts, although
        // the panel reaches down to 300.
        card.setAnchor(QRectF(0, 100, 80, 40));
        card.setPanelFrame(QRectF(90, 0, 329, 300));
        m_pointer = { 85, 120 };
        card.hover(std::nullopt);
        QCOMPARE(card.hoverID(), u"a"_s);
        m_pointer = { 85, 140 };
        card.hover(std::nullopt);
        QCOMPARE(card.hoverID(), std::nullopt);
        // Without a panel frame nothing holds it.
        card.hover(u"a"_s);
        m_timers.advance(300);
        card.setPanelFrame(std::nullopt);
        // Inside the anchor itself, which is not enough without a panel.
        m_pointer = { 10, 110 };
        card.hover(std::nullopt);
        QCOMPARE(card.hoverID(), std::nullopt);
    }

    void pinnedCardIgnoresHoverAndClosesOnEscapeOrAClickOutside()
    {
        auto state = makeState();
        DetailCardModel &card = *state->detail();
        QWindow window;
        card.setCardArea(&window, QRectF(0, 0, 100, 100));
        card.pin(u"a"_s, true);
        QVERIFY(card.wantsKey());
        card.clearWantsKey();
        card.pin(u"a"_s, true);
        QVERIFY(!card.wantsKey()); // already pinned: not raised again
        card.hover(std::nullopt);
        card.hover(u"b"_s);
        // Far more than the 300 that opened a hovered card above, so b is ignored and not merely
        // late.
        m_timers.advance(1000);
        QCOMPARE(card.pinnedID(), u"a"_s);
        QCOMPARE(card.hoverID(), u"a"_s);

        QMouseEvent inside(
            QEvent::MouseButtonPress, QPointF(50, 50), QPointF(50, 50), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        // sendEvent delivers before it returns, so the result can be checked at once.
        QCoreApplication::sendEvent(&window, &inside);
        QCOMPARE(card.pinnedID(), u"a"_s);
        // 50 to the right of the card area but level with it.
        QMouseEvent outside(QEvent::MouseButtonPress, QPointF(150, 50), QPointF(150, 50), Qt::LeftButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &outside);
        QCOMPARE(card.pinnedID(), std::nullopt);

        // The card area set above is still in force after the click closed the card, so it need
        // not be set again.
        card.pin(u"b"_s, false);
        QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &other);
        QCOMPARE(card.pinnedID(), u"b"_s);
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &escape);
        QCOMPARE(card.pinnedID(), std::nullopt);
        QCOMPARE(card.hoverID(), std::nullopt);
    }
};

} // namespace tst_sidebarstate

// The test creates a QWindow and therefore needs a GUI application, unlike a guiless main.
QTEST_MAIN(tst_sidebarstate::TestSidebarState)
#include "tst_sidebarstate.moc"
