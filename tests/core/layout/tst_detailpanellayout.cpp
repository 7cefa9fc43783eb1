/*
 * Checks where the detail panel goes beside the sidebar, how far down its arrow sits, and which
 * display an anchor belongs to. The placement rows give place a usable area, an anchor, the
 * sidebar's edge, its docking side and the card's height, then compare the frame and arrow it
 * returns. The display rows pass the full screens to screenFor and expect an index. Both displays
 * share one coordinate space with y growing downwards.
 */
#include "layout/DetailPanelLayout.h"

#include <QTest>

namespace tst_detailpanellayout {

using DetailPanelLayout::Placement;

// Two displays side by side: a 1440×900 one whose usable area ends 25 points above its bottom,
// and a 1920×1080 one to its right with a 32-point bar at its top.
class TestDetailPanelLayout : public QObject
{
    Q_OBJECT

    const QRectF firstScreen { 0, 0, 1440, 900 };
    const QRectF firstUsable { 0, 0, 1440, 875 };
    const QRectF secondScreen { 1440, 0, 1920, 1080 };
    const QRectF secondUsable { 1440, 32, 1920, 1048 };

private Q_SLOTS:
    void placesThePanelAndItsArrow_data()
    {
        QTest::addColumn<QRectF>("usable");
        QTest::addColumn<QRectF>("anchor");
        // The x at which panel and sidebar meet: the panel starts there when docked left, and ends
        // there when docked right.
        QTest::addColumn<double>("sidebarEdge");
        QTest::addColumn<bool>("dockedLeft");
        QTest::addColumn<double>("cardHeight");
        QTest::addColumn<QRectF>("frame");
        QTest::addColumn<double>("arrowFromTop");

        // Docked right, the 329-wide panel ends at the sidebar's edge: 1080 - 329 = 751. The
        // anchor's middle is 355, only 20 below the panel's top, so the arrow is held at 22.
        QTest::newRow("level with the anchor, arrow kept 22 inside")
            << firstUsable << QRectF(1100, 335, 300, 40) << 1080.0 << false << 400.0 << QRectF(751, 335, 329, 400)
            << 22.0;
        // The panel has to end 8 above the usable bottom, so its top is 875 - 8 - 400 = 467. The
        // arrow still points at the anchor's middle: 555 - 467 = 88.
        QTest::newRow("lifted off the bottom, arrow at the anchor")
            << firstUsable << QRectF(1100, 535, 300, 40) << 1080.0 << false << 400.0 << QRectF(751, 467, 329, 400)
            << 88.0;
        QTest::newRow("lowered from above the top") << firstUsable << QRectF(1100, -15, 300, 40) << 1080.0 << false
                                                    << 400.0 << QRectF(751, 8, 329, 400) << 22.0;
        QTest::newRow("docked left beside the sidebar")
            << firstUsable << QRectF(0, 335, 80, 40) << 80.0 << true << 400.0 << QRectF(80, 335, 329, 400) << 22.0;
        // Starting at 1200 the panel would pass the right edge, so it moves back to 1440 - 8 - 329
        // = 1103, even though it then overlaps the sidebar's side.
        QTest::newRow("docked left, kept off the right edge") << firstUsable << QRectF(900, 335, 300, 40) << 1200.0
                                                              << true << 400.0 << QRectF(1103, 335, 329, 400) << 22.0;
        QTest::newRow("docked right, kept off the left edge")
            << firstUsable << QRectF(0, 335, 80, 40) << 100.0 << false << 400.0 << QRectF(8, 335, 329, 400) << 22.0;
        // The height is cut to the usable 875 less 8 at either end, which is 859. The arrow
        // follows the anchor: 355 - 8 = 347.
        QTest::newRow("taller than the screen") << firstUsable << QRectF(1100, 335, 300, 40) << 1080.0 << false
                                                << 2000.0 << QRectF(751, 8, 329, 859) << 347.0;
        QTest::newRow("second display, docked right") << secondUsable << QRectF(3060, 600, 300, 40) << 3040.0 << false
                                                      << 300.0 << QRectF(2711, 600, 329, 300) << 22.0;
        QTest::newRow("second display, docked left, lifted") << secondUsable << QRectF(1460, 1000, 60, 40) << 1520.0
                                                             << true << 300.0 << QRectF(1520, 772, 329, 300) << 248.0;
        // The margin counts from the usable area and not from the screen, so the top is 32 + 8 =
        // 40.
        QTest::newRow("second display, bar at the top") << secondUsable << QRectF(3060, 0, 300, 40) << 3040.0 << false
                                                        << 300.0 << QRectF(2711, 40, 329, 300) << 22.0;
        // At a height of 30, keeping 22 from both ends is impossible; the distance from the top
        // wins.
        QTest::newRow("panel lower than the arrow margins") << firstUsable << QRectF(1100, 335, 300, 40) << 1080.0
                                                            << false << 30.0 << QRectF(751, 335, 329, 30) << 22.0;
    }

    void placesThePanelAndItsArrow()
    {
        QFETCH(QRectF, usable);
        QFETCH(QRectF, anchor);
        QFETCH(double, sidebarEdge);
        QFETCH(bool, dockedLeft);
        QFETCH(double, cardHeight);
        QFETCH(QRectF, frame);
        QFETCH(double, arrowFromTop);
        const auto placed = DetailPanelLayout::place(usable, anchor, sidebarEdge, dockedLeft, cardHeight);
        // A failed check leaves the function here, so the lines below never read an empty result.
        QVERIFY(placed);
        QCOMPARE(placed->frame, frame);
        QCOMPARE(placed->arrowFromTop, arrowFromTop);
    }

    void waitsForTheCardsHeight()
    {
        // A height of 0 means the card has not been measured, and no placement is returned.
        QVERIFY(!DetailPanelLayout::place(firstUsable, QRectF(1100, 335, 300, 40), 1080, false, 0));
    }

    void picksTheDisplayOfTheAnchor_data()
    {
        QTest::addColumn<QRectF>("anchor");
        QTest::addColumn<int>("screen");
        QTest::newRow("first") << QRectF(1100, 335, 300, 40) << 0;
        QTest::newRow("second") << QRectF(3060, 600, 300, 40) << 1;
        // Order decides, not the larger share: 40 points of this anchor lie on the first display
        // and 60 on the second.
        QTest::newRow("across both: the first that meets it") << QRectF(1400, 100, 100, 40) << 0;
        QTest::newRow("on none: the first") << QRectF(-500, 100, 100, 40) << 0;
    }

    void picksTheDisplayOfTheAnchor()
    {
        QFETCH(QRectF, anchor);
        QFETCH(int, screen);
        QCOMPARE(DetailPanelLayout::screenFor(anchor, { firstScreen, secondScreen }), qsizetype(screen));
        // With no displays there is no index to fall back on, so the result is empty for every
        // anchor.
        QVERIFY(!DetailPanelLayout::screenFor(anchor, {}));
    }
};

} // namespace tst_detailpanellayout

QTEST_APPLESS_MAIN(tst_detailpanellayout::TestDetailPanelLayout)
#include "tst_detailpanellayout.moc"
