/*
 * Tests the review parts drawn by ReviewParts.qml, and the helper that names weekdays. The first
 * two cases load the QML into a scene and measure or click items found by object name; the last
 * needs no window. Each case builds its own objects, so a closed card or a changed language does
 * not reach the next one.
 */
#include "Scene.h"
#include "kit/Texts.h"
#include "review/ReviewHelpers.h"

using namespace Qt::StringLiterals;

namespace tst_reviewsupport {

class TestReviewSupport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldPlaceTheDotHalfwayDownTheFirstLine()
    {
        Scenes::Scene scene(u"ReviewParts.qml"_s);
        QVERIFY(scene.show());
        auto *bullet = scene.find<QQuickItem>(u"bullet"_s);
        QVERIFY(bullet);
        const auto dots = bullet->childItems();
        QCOMPARE(dots.first()->y(), 6.0); // 14 × 0.5 − 1
        QCOMPARE(dots.first()->width(), 6.0);
        // the section keeps its content 20 points in from its edges
        QCOMPARE(bullet->mapToItem(scene.find<QQuickItem>(u"section"_s), QPointF(0, 0)), QPointF(20, 20));
        scene.grab(u"review-parts"_s);
    }

    void shouldCloseTheCardFromTheButtonInItsCorner()
    {
        Scenes::Scene scene(u"ReviewParts.qml"_s);
        QVERIFY(scene.show());
        auto *card = scene.find<QQuickItem>(u"card"_s);
        auto *close = scene.find<QQuickItem>(u"close"_s);
        QCOMPARE(close->x(), card->width() - 12 - 26);
        QCOMPARE(close->y(), 12.0);
        // The click goes through the window at the button's centre, so an item lying over the
        // button would make this fail too.
        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"close"_s));
        QCOMPARE(card->property("closes").toInt(), 1);
    }

    void shouldNameTheWeekdayInTheInterfaceLanguage()
    {
        Texts texts(QLocale::system());
        texts.setLanguage(u"en"_s);
        ReviewHelpers review(texts);
        QCOMPARE(review.dayName(u"2024-03-04"_s, false), u"Monday"_s);
        // Text that is no date comes back as it was given.
        QCOMPARE(review.dayName(u"tomorrow"_s, true), u"tomorrow"_s);
        // The same helper is asked again after the switch, so it has to follow the language of the
        // texts and not the one it first saw.
        texts.setLanguage(u"de"_s);
        QCOMPARE(review.dayName(u"2024-03-04"_s, false), u"Montag"_s);
    }
};

} // namespace tst_reviewsupport

QTEST_MAIN(tst_reviewsupport::TestReviewSupport)
#include "tst_reviewsupport.moc"
