/*
 * Checks a mascot from its drawn pixels up to its motion in a window. The drawing tests take the
 * VectorPicture inside a mascot, render it off screen and judge the image by its alpha. The swell
 * tests also grab the window and compare it pixel by pixel with such a rendering, which ties what
 * is on screen to the geometry from VectorPicture::swollen and stepped. The motion tests leave the
 * drawing aside and read the mascot's QML properties while they switch reduced motion or move the
 * pointer.
 */
#include "Scene.h"
#include "kit/Motion.h"
#include "kit/VectorPicture.h"

using namespace Qt::StringLiterals;
namespace tst_mascot {

using Scenes::Scene;

namespace {

// Each name needs both a "free-" and a "framed-" item in Mascots.qml, since the drawing test looks
// up every combination.
const QStringList poses { u"morgen"_s, u"checkin"_s, u"arbeit"_s, u"feierabend"_s, u"abend"_s, u"nacht"_s, u"krank"_s,
    u"ziel"_s, u"winkt"_s };

// Counts every pixel that is not fully transparent, so soft edges count too; an empty image gives
// 0.
int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

// Follows the item's transforms into scene coordinates and rounds to whole pixels, which is the
// form QTest::mouseMove takes for the window.
QPoint centre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

// Every test builds and shows its own Scene, so a swell, a wave count or the reduced motion
// setting does not carry over into the next one.
class MascotTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDrawEveryPoseInBothForms()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        scene.grab(u"mascots"_s);

        for (const QString &pose : poses) {
            for (const QString &form : { u"free-"_s, u"framed-"_s }) {
                auto *mascot = scene.find<QQuickItem>(form + pose);
                auto *picture = Scenes::findItem(mascot, u"picture"_s);
                // The name in the message tells which of the combinations failed; the first
                // failure ends the test, so later ones are not tried.
                QVERIFY2(picture->property("valid").toBool(), qPrintable(form + pose));
                const QImage image = static_cast<VectorPicture *>(picture)->render({ 96, 96 });
                // More than a fifth of the area must be covered, here over 1843 of 9216 pixels, so
                // a picture that loads but draws next to nothing fails.
                QVERIFY2(opaquePixels(image) > 96 * 96 / 5, qPrintable(form + pose));
            }
        }
    }

    void shouldKeepTheFramedPictureInsideItsCircle()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *picture
            = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(u"framed-nacht"_s), u"picture"_s));

        const QImage image = picture->render({ 96, 96 });

        // Each corner lies about 65 pixels from the centre, well outside the circle's radius of
        // 48.
        for (const QPoint corner : { QPoint(2, 2), QPoint(93, 2), QPoint(2, 93), QPoint(93, 93) })
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(48, 48)), 255);
        QCOMPARE(qAlpha(image.pixel(48, 10)), 255); // inside 80 % of the radius
    }

    // A pose without a picture must still render, to an image that is wholly transparent.
    void shouldShowNothingForAMissingPose()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *picture
            = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(u"missing"_s), u"picture"_s));

        QVERIFY(!picture->isValid());
        QCOMPARE(opaquePixels(picture->render({ 40, 40 })), 0);
    }

    void shouldSwellUpwardsFromTheBottomCentre()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *picture
            = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(u"framed-nacht"_s), u"picture"_s));

        // Grown by a quarter about the bottom centre and lifted by a quarter of its height.
        QCOMPARE(VectorPicture::swollen({ 96, 96 }, 0.25, 1), QRectF(-12, -48, 120, 120));
        // The exact width is 96.96, from -0.48 to 96.48, which widens to -1 and 97. Vertically the
        // bottom rises to 95.04 and the top to -1.92, which gives -2 to 96.
        QCOMPARE(VectorPicture::swollen({ 96, 96 }, 0.01, 1), QRectF(-1, -2, 98, 98)); // out to whole pixels
        // The scale changes how finely the picture is drawn, not where it lies in the item's
        // coordinates; the last check of this test sees the same 120 units drawn as 240 pixels.
        QCOMPARE(VectorPicture::swollen({ 96, 96 }, 0.25, 2), QRectF(-12, -48, 120, 120));
        const QImage image = picture->renderSwollen(0.25, 1);
        QCOMPARE(image.size(), QSize(120, 120));
        for (const QPoint corner : { QPoint(2, 2), QPoint(117, 2), QPoint(2, 117), QPoint(117, 117) })
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(60, 60)), 255);
        QCOMPARE(qAlpha(image.pixel(60, 20)), 255);
        QCOMPARE(picture->renderSwollen(0.25, 2).size(), QSize(240, 240));
    }

    void shouldShowTheSwollenPictureAndReturnToTheStillOne_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qreal>("scale");
        QTest::newRow("as laid out") << u"swelling"_s << 1.0;
        // drawn at the size shown and copied pixel for pixel
        QTest::newRow("in a scaled parent") << u"swelling-scaled"_s << 1.5;
    }

    void shouldShowTheSwollenPictureAndReturnToTheStillOne()
    {
        QFETCH(QString, name);
        QFETCH(qreal, scale);
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *picture = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(name), u"picture"_s));
        // Starts 20 to the left of and 30 above the picture, so growth past the item's own edges
        // is compared as well.
        const QRect around = picture->mapRectToScene(QRectF(-20, -30, 80, 80)).toAlignedRect();
        const QImage still = scene.window()->grabWindow().copy(around);
        // How many pixels, where the picture at a swell is opaque, the window shows otherwise.
        const auto mascotDiffering = [&](qreal asked) {
            // The item shows stepped swells, so the expected image has to be drawn at the step
            // that belongs to the asked swell, this height and this scale.
            const qreal swell = VectorPicture::stepped(asked, picture->height(), scale);
            const QPoint origin
                = picture->mapToScene(VectorPicture::swollen(picture->size(), swell, scale).topLeft()).toPoint();
            const QImage drawn = picture->renderSwollen(swell, scale);
            const QImage shown = scene.window()->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);
            int differing = 0;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x) {
                    const QRgb want = drawn.pixel(x, y);
                    const QRgb seen = shown.pixel(origin + QPoint(x, y));
                    // Only opaque pixels are compared, because the others mix with whatever lies
                    // behind the mascot. The three channel differences are added up: 4 + 4 + 4
                    // still passes, 5 + 4 + 4 counts as differing.
                    if (qAlpha(want) == 255
                        && qAbs(qRed(seen) - qRed(want)) + qAbs(qGreen(seen) - qGreen(want))
                                + qAbs(qBlue(seen) - qBlue(want))
                            > 12)
                        ++differing;
                }
            }
            return differing;
        };

        picture->setSwell(0.2);
        QCOMPARE(mascotDiffering(0.2), 0);
        QCOMPARE_NE(scene.window()->grabWindow().copy(around), still);

        picture->setSwell(0);
        QCOMPARE(mascotDiffering(0), 0);
        // The still picture must differ from the swollen one, or the zero counts above would prove
        // nothing.
        QVERIFY(mascotDiffering(0.2) > 0);
    }

    void shouldKeepOnlyPartOfALargeBreathAndStillShowEachSwellAsDrawn()
    {
        // given: a mascot as large as the ritual's, whose breath passes seventeen swells of
        // about 370 kB each
        Scene scene(u"LargeMascot.qml"_s, { 340, 340 });
        QVERIFY(scene.show());
        auto *picture
            = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(u"large"_s), u"picture"_s));
        // Has to match the scale at which the scene shows the picture, as the step, the expected
        // image and its origin are all worked out from it.
        const qreal scale = 1.2;
        const qreal last = VectorPicture::stepped(0.02, picture->height(), scale);

        // when: it breathes in and out twice, a frame drawn every 1/50 of the way
        for (int breath = 0; breath < 2; ++breath) {
            for (int index = 0; index <= 100; ++index) {
                // Rises and falls in a straight line: index 25 gives 0.01, index 50 the full 0.02,
                // index 75 again 0.01 and index 100 rest.
                picture->setSwell(0.02 * qMin(index, 100 - index) / 50);
                scene.window()->grabWindow();
            }
        }
        // Ends on the largest swell, whose image takes the most room.
        picture->setSwell(last);
        const QImage shown = scene.window()->grabWindow().convertToFormat(QImage::Format_ARGB32_Premultiplied);

        // then: what it keeps stays within what a small mascot's whole breath takes, and the
        // window still shows the swell exactly as drawn, also one that was not kept
        QVERIFY(picture->keptSwellBytes() > 0);
        // At about 370 kB each, some eleven swells fit into 4 MiB, so the seventeen of a whole
        // breath cannot all be kept.
        QVERIFY2(picture->keptSwellBytes() <= 4 * 1024 * 1024, qPrintable(QString::number(picture->keptSwellBytes())));
        const QImage drawn = picture->renderSwollen(last, scale);
        const QPoint origin
            = picture->mapToScene(VectorPicture::swollen(picture->size(), last, scale).topLeft()).toPoint();
        int differing = 0;
        for (int y = 0; y < drawn.height(); ++y) {
            for (int x = 0; x < drawn.width(); ++x) {
                const QRgb want = drawn.pixel(x, y);
                const QRgb seen = shown.pixel(origin + QPoint(x, y));
                if (qAlpha(want) == 255
                    && qAbs(qRed(seen) - qRed(want)) + qAbs(qGreen(seen) - qGreen(want))
                            + qAbs(qBlue(seen) - qBlue(want))
                        > 12)
                    ++differing;
            }
        }
        QCOMPARE(differing, 0);
    }

    void shouldBreatheOnlyWhileMoving()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *free = scene.find<QQuickItem>(u"free-winkt"_s);
        auto *framed = scene.find<QQuickItem>(u"framed-winkt"_s);
        QVERIFY(free->property("breathing").toBool());
        QVERIFY(framed->property("breathing").toBool());
        // Waits for a breath that has visibly begun, so that the 0 expected later is a real return
        // to rest.
        QTRY_VERIFY(free->property("breath").toDouble() > 0.01);
        QVERIFY(!scene.find<QQuickItem>(u"still"_s)->property("breathing").toBool());

        scene.motion().setReduceMotion(true);

        // Checked without waiting: the switch has to stop the breath and reset it at once, not let
        // it run out.
        QVERIFY(!free->property("breathing").toBool());
        QVERIFY(!framed->property("breathing").toBool());
        QCOMPARE(free->property("breath").toDouble(), 0.0);

        scene.motion().setReduceMotion(false);

        QVERIFY(free->property("breathing").toBool());
    }

    void shouldWaveWhenThePointerComesOver()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *free = scene.find<QQuickItem>(u"free-arbeit"_s);
        auto *framed = scene.find<QQuickItem>(u"framed-arbeit"_s);
        // Parks the pointer in the far corner first, so that the next move really enters the
        // mascot.
        QTest::mouseMove(scene.window(), QPoint(890, 250));

        QTest::mouseMove(scene.window(), centre(free));
        QCOMPARE(free->property("waves").toInt(), 1);
        // The rock swings to both sides, so only the size of the angle counts.
        QTRY_VERIFY(qAbs(free->property("waveAngle").toDouble()) > 0.5);
        // and the rock ends upright
        QTRY_COMPARE(free->property("waveAngle").toDouble(), 0.0);
        // Leaving and coming back makes a second wave; the count goes up once per entry.
        QTest::mouseMove(scene.window(), QPoint(890, 250));
        QTest::mouseMove(scene.window(), centre(free));
        QCOMPARE(free->property("waves").toInt(), 2);

        // The framed form does not wave, even with the pointer over its centre.
        QTest::mouseMove(scene.window(), centre(framed));
        QCOMPARE(framed->property("waves").toInt(), 0);
    }

    void shouldNotWaveUnderReduceMotion()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        scene.motion().setReduceMotion(true);
        auto *free = scene.find<QQuickItem>(u"free-arbeit"_s);
        QTest::mouseMove(scene.window(), QPoint(890, 250));

        QTest::mouseMove(scene.window(), centre(free));

        QCOMPARE(free->property("waves").toInt(), 0);
        QCOMPARE(free->property("waveAngle").toDouble(), 0.0);
    }
};

} // namespace tst_mascot

QTEST_MAIN(tst_mascot::MascotTest)
#include "tst_mascot.moc"
