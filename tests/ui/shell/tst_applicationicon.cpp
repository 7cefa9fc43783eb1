#include "shell/ApplicationIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QTest>

namespace tst_applicationicon {

namespace {

// Colours within a small distance, per channel.
bool near(QColor a, QColor b, int tolerance = 12)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestApplicationIcon : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRenderTheProgramsOwnIcon()
    {
        const QImage base = ApplicationIcons::base();
        QCOMPARE(base.size(), QSize(512, 512));
        // The tile's centre is painted, its far corner is not.
        QVERIFY(qAlpha(base.pixel(256, 256)) > 0);
        QCOMPARE(qAlpha(base.pixel(1, 1)), 0);
    }

    void shouldDrawTheBadgeInTheLowerRightCorner_data()
    {
        QTest::addColumn<DockPhase>("phase");
        QTest::newRow("morning") << DockPhase::Morning;
        QTest::newRow("day") << DockPhase::Day;
        QTest::newRow("evening") << DockPhase::Evening;
        QTest::newRow("night") << DockPhase::Night;
    }
    void shouldDrawTheBadgeInTheLowerRightCorner()
    {
        // given
        QFETCH(DockPhase, phase);
        // when
        const QImage image = ApplicationIcons::image(ApplicationIcons::base(), phase);
        // then: the badge's centre is (400, 112) from the lower left, (400, 400) from the top left
        QCOMPARE(image.size(), QSize(512, 512));
        const QColor nearBlack = QColor::fromRgbF(0.08f, 0.08f, 0.12f);
        QVERIFY(near(image.pixelColor(400 - 74, 400), nearBlack));
        QVERIFY(near(image.pixelColor(400 + 74, 400), nearBlack));
        // the ring, 5 points in from the badge's edge and 8 wide, has the phase's colour
        QVERIFY(near(image.pixelColor(400, 400 - 83), ApplicationIcons::tint(phase), 30));
        QVERIFY(near(image.pixelColor(400, 400 + 83), ApplicationIcons::tint(phase), 30));
        // the symbol is drawn in the phase's colour somewhere inside
        bool symbol = false;
        for (int y = 360; y <= 440 && !symbol; ++y)
            for (int x = 360; x <= 440 && !symbol; ++x)
                symbol = near(image.pixelColor(x, y), ApplicationIcons::tint(phase), 20);
        QVERIFY(symbol);
        // and outside the badge the plain icon shows through
        QCOMPARE(image.pixel(256, 256), ApplicationIcons::base().pixel(256, 256));
    }

    void shouldRedrawTheWindowIconOnlyWhenThePhaseChanges()
    {
        ApplicationIcon icon;
        QVERIFY(icon.show(DockPhase::Night));
        QVERIFY(!QGuiApplication::windowIcon().isNull());
        // held all day, so no larger than window managers draw it
        QCOMPARE(QGuiApplication::windowIcon().availableSizes(), QList { QSize(256, 256) });
        QVERIFY(!icon.show(DockPhase::Night));
        QVERIFY(icon.show(DockPhase::Morning));
        QCOMPARE(icon.shown(), std::optional(DockPhase::Morning));
    }
};

} // namespace tst_applicationicon

QTEST_MAIN(tst_applicationicon::TestApplicationIcon)
#include "tst_applicationicon.moc"
