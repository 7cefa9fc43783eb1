#include "Scene.h"
#include "kit/Motion.h"
#include "kit/VectorPicture.h"

using namespace Qt::StringLiterals;
namespace tst_mascot {

using Scenes::Scene;

namespace {

const QStringList poses { u"morgen"_s, u"checkin"_s, u"arbeit"_s, u"feierabend"_s, u"abend"_s, u"nacht"_s, u"krank"_s,
    u"ziel"_s, u"winkt"_s };

int opaquePixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qAlpha(image.pixel(x, y)) > 0)
                ++count;
    return count;
}

QPoint centre(const QQuickItem *item)
{
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace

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
                QVERIFY2(picture->property("valid").toBool(), qPrintable(form + pose));
                const QImage image = static_cast<VectorPicture *>(picture)->render({ 96, 96 });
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

        for (const QPoint corner : { QPoint(2, 2), QPoint(93, 2), QPoint(2, 93), QPoint(93, 93) })
            QCOMPARE(qAlpha(image.pixel(corner)), 0);
        QCOMPARE(qAlpha(image.pixel(48, 48)), 255);
        QCOMPARE(qAlpha(image.pixel(48, 10)), 255); // inside 80 % of the radius
    }

    void shouldShowNothingForAMissingPose()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *picture
            = static_cast<VectorPicture *>(Scenes::findItem(scene.find<QQuickItem>(u"missing"_s), u"picture"_s));

        QVERIFY(!picture->isValid());
        QCOMPARE(opaquePixels(picture->render({ 40, 40 })), 0);
    }

    void shouldBreatheOnlyWhileMoving()
    {
        Scene scene(u"Mascots.qml"_s, { 900, 260 });
        QVERIFY(scene.show());
        auto *free = scene.find<QQuickItem>(u"free-winkt"_s);
        auto *framed = scene.find<QQuickItem>(u"framed-winkt"_s);
        QVERIFY(free->property("breathing").toBool());
        QVERIFY(framed->property("breathing").toBool());
        QTRY_VERIFY(free->property("breath").toDouble() > 0.01);
        QVERIFY(!scene.find<QQuickItem>(u"still"_s)->property("breathing").toBool());

        scene.motion().setReduceMotion(true);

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
        QTest::mouseMove(scene.window(), QPoint(890, 250));

        QTest::mouseMove(scene.window(), centre(free));
        QCOMPARE(free->property("waves").toInt(), 1);
        QTRY_VERIFY(qAbs(free->property("waveAngle").toDouble()) > 0.5);
        // and the rock ends upright
        QTRY_COMPARE(free->property("waveAngle").toDouble(), 0.0);
        QTest::mouseMove(scene.window(), QPoint(890, 250));
        QTest::mouseMove(scene.window(), centre(free));
        QCOMPARE(free->property("waves").toInt(), 2);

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
