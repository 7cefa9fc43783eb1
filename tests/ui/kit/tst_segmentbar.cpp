#include "Scene.h"
#include "kit/Texts.h"

#include <QPointer>
#include <QTimeZone>

#include <cstdlib>
#include <ctime>

using namespace Qt::StringLiterals;
namespace tst_segmentbar {

using Scenes::Scene;

namespace {

const QTimeZone berlin("Europe/Berlin");

QDateTime at(const QString &clock)
{
    return QDateTime(QDate(2024, 3, 4), QTime::fromString(clock, u"HH:mm"_s), berlin).toUTC();
}

QVariantMap item(const QString &id, const QString &title, const QString &category, const QString &start, int minutes,
    const QString &state)
{
    return { { u"id"_s, id }, { u"title"_s, title }, { u"category"_s, category }, { u"start"_s, at(start) },
        { u"duration"_s, minutes * 60 }, { u"state"_s, state } };
}

// A done half hour and a running hour and a half: 75 and 225 points on a bar of 303.
QVariantList day()
{
    QVariantMap b = item(u"B"_s, u"Angebot schreiben"_s, u"sales"_s, u"10:00"_s, 90, u"now"_s);
    b.insert(u"goalTitle"_s, u"Zehn Kunden"_s);
    b.insert(u"goalPercent"_s, 40);
    return { item(u"A"_s, u"Laufen"_s, u"body"_s, u"09:00"_s, 30, u"done"_s), b };
}

struct Fixture
{
    Scene scene { u"SegmentBars.qml"_s, { 420, 340 } };
    QQuickItem *wide = scene.find<QQuickItem>(u"wideBar"_s);
    QQuickItem *tall = scene.find<QQuickItem>(u"tallBar"_s);
    QQuickItem *card = scene.find<QQuickItem>(u"hoverCard"_s);

    Fixture()
    {
        for (QQuickItem *bar : { wide, tall }) {
            bar->setProperty("items", day());
            bar->setProperty("now", at(u"10:30"_s));
        }
        tall->setProperty("endMarker", at(u"11:00"_s));
    }

    QQuickItem *segment(QQuickItem *bar, const QString &id) const { return Scenes::findItem(bar, u"segment-"_s + id); }

    QPoint centre(QQuickItem *item) const
    {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }
};

} // namespace

class SegmentBarTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Clock texts use the local zone: make it a known one.
        qputenv("TZ", "Europe/Berlin");
        tzset();
    }

    void shouldShareTheBarByDuration()
    {
        Fixture f;
        QVERIFY(f.scene.show());

        const auto *a = f.segment(f.wide, u"A"_s);
        const auto *b = f.segment(f.wide, u"B"_s);
        QCOMPARE(a->x(), 0.0);
        QCOMPARE(a->width(), 75.0);
        QCOMPARE(b->x(), 78.0);
        QCOMPARE(b->width(), 225.0);
        // 300 points less one gap, shared one to three.
        QCOMPARE(f.segment(f.tall, u"B"_s)->height(), 222.75);
    }

    void shouldShowTheCardOfTheSegmentUnderThePointer()
    {
        Fixture f;
        QVERIFY(f.scene.show());
        QVERIFY(!f.card->isVisible());

        QTest::mouseMove(f.scene.window(), f.centre(f.segment(f.wide, u"B"_s)));

        QVERIFY(f.card->isVisible());
        QCOMPARE(Scenes::findItem(f.card, u"title"_s)->property("text").toString(), u"Angebot schreiben"_s);
        QCOMPARE(
            Scenes::findItem(f.card, u"timeLine"_s)->property("text").toString(), u"10:00\u201311:30 \u00B7 läuft"_s);
        QCOMPARE(Scenes::findItem(f.card, u"goalLine"_s)->property("text").toString(),
            u"Zahlt ein auf: Zehn Kunden (40 %)"_s);
        // 8 points below the segment, centred on it, 12 points inside the view.
        const QRectF segment = f.segment(f.wide, u"B"_s)->mapRectToScene(QRectF(0, 0, 225, 10));
        QCOMPARE(f.card->y(), segment.bottom() + 8);
        QCOMPARE(f.card->width(), 240.0);
        QCOMPARE(f.card->x(), qMin(qMax(segment.center().x() - 120, 12.0), 420.0 - 240 - 12));
        f.scene.grab(u"segment-hover"_s);

        QTest::mouseMove(f.scene.window(), QPoint(200, 300));

        QVERIFY(!f.card->isVisible());
    }

    void shouldKeepAPinnedSegmentHighlightedWhereverThePointerIs()
    {
        Fixture f;
        QVERIFY(f.scene.show());
        f.wide->setProperty("pinnedID", u"A"_s);

        QTest::mouseMove(f.scene.window(), f.centre(f.segment(f.wide, u"B"_s)));

        QVERIFY(f.card->isVisible());
        QCOMPARE(Scenes::findItem(f.card, u"title"_s)->property("text").toString(), u"Laufen"_s);
        QVERIFY(Scenes::findItem(f.card, u"title"_s)->property("font").value<QFont>().strikeOut());
        QVERIFY(!Scenes::findItem(f.card, u"goalLine"_s)->isVisible());
    }

    void shouldHighlightNothingWithoutTheHoverCard()
    {
        Fixture f;
        QVERIFY(f.scene.show());
        f.wide->setProperty("hoverCard", false);
        f.wide->setProperty("pinnedID", u"A"_s);

        QTest::mouseMove(f.scene.window(), f.centre(f.segment(f.wide, u"B"_s)));

        QVERIFY(!f.card->isVisible());
        QCOMPARE(f.wide->property("highlightedID").toString(), QString());
    }

    void shouldMarkNowAndTheEndOnAVerticalBar()
    {
        Fixture f;
        QVERIFY(f.scene.show());
        f.scene.grab(u"segment-vertical"_s);

        // A gets 74.25 and B 222.75 from 77.25; 10:30 is a third into B, at 151.5, and the line
        // stands on the nearest whole pixel.
        const auto *now = Scenes::findItem(f.tall, u"nowLine"_s);
        QVERIFY(now->isVisible());
        QCOMPARE(now->y(), 152.0 - 1);
        QCOMPARE(now->width(), 10.0 + 32);
        // A second is 0.04125 points: ten more keep it on its pixel, thirty reach the next one.
        f.tall->setProperty("now", at(u"10:30"_s).addSecs(10));
        QCOMPARE(now->y(), 152.0 - 1);
        f.tall->setProperty("now", at(u"10:30"_s).addSecs(30));
        QCOMPARE(now->y(), 153.0 - 1);
        const auto *marker = Scenes::findItem(f.tall, u"endMarker"_s);
        QVERIFY(marker->isVisible());
        QCOMPARE(marker->property("text").toString(), u"11:00"_s);
        QCOMPARE(marker->y() + marker->height() / 2, 77.25 + 148.5);
    }

    // The views hand the bar its list again on every tick of the clock: the segments must stay
    // the same items, and a changed state or length must reach them in place.
    void shouldKeepItsSegmentsWhileTheSameItemsComeAgain()
    {
        Fixture f;
        QVERIFY(f.scene.show());
        QPointer<QQuickItem> b = f.segment(f.wide, u"B"_s);

        f.wide->setProperty("items", day());
        QCOMPARE(f.segment(f.wide, u"B"_s), b.get());

        QVariantList later = day();
        QVariantMap finished = later[1].toMap();
        finished.insert(u"state"_s, u"done"_s);
        finished.insert(u"duration"_s, 30 * 60);
        later[1] = finished;
        f.wide->setProperty("items", later);
        QCOMPARE(f.segment(f.wide, u"B"_s), b.get());
        QCOMPARE(b->property("timeState").toString(), u"done"_s);
        // Two half hours share the bar evenly now.
        QCOMPARE(b->width(), 150.0);

        later.append(item(u"C"_s, u"Mittag"_s, u"body"_s, u"12:00"_s, 30, u"upcoming"_s));
        f.wide->setProperty("items", later);
        QVERIFY(f.segment(f.wide, u"C"_s));
    }

    // More items than the bar has room for gaps: no segment has any length, so none is built,
    // and the vertical bar still marks now.
    void shouldBuildNoSegmentsThatTheGapsLeaveNoRoom()
    {
        Fixture f;
        QVariantList crowd;
        for (int i = 0; i < 200; ++i)
            crowd.append(item(u"c%1"_s.arg(i), u"Termin"_s, u"sales"_s, u"10:00"_s, 60, u"upcoming"_s));
        f.wide->setProperty("items", crowd);
        f.tall->setProperty("items", crowd + day());
        QVERIFY(f.scene.show());

        QVERIFY(!f.segment(f.wide, u"c0"_s));
        QVERIFY(!f.segment(f.tall, u"c0"_s));
        QVERIFY(!f.segment(f.tall, u"A"_s));
        QVERIFY(Scenes::findItem(f.tall, u"nowLine"_s)->isVisible());

        // Two of them share the bar again.
        f.wide->setProperty("items", crowd.mid(0, 2));
        QVERIFY(f.segment(f.wide, u"c1"_s));
        QCOMPARE(f.segment(f.wide, u"c1"_s)->x(), 153.0);
        QTest::mouseMove(f.scene.window(), f.centre(f.segment(f.wide, u"c1"_s)));
        QCOMPARE(f.wide->property("highlightedID").toString(), u"c1"_s);
    }

    void shouldDrawNoSegmentsWithoutItems()
    {
        Fixture f;
        f.wide->setProperty("items", QVariantList {});
        f.tall->setProperty("items", QVariantList {});
        QVERIFY(f.scene.show());

        QTest::mouseMove(f.scene.window(), QPoint(100, 45));

        QVERIFY(!f.card->isVisible());
        QVERIFY(!Scenes::findItem(f.tall, u"nowLine"_s)->isVisible());
        QVERIFY(f.segment(f.wide, u"A"_s) == nullptr);
    }
};

} // namespace tst_segmentbar

QTEST_MAIN(tst_segmentbar::SegmentBarTest)
#include "tst_segmentbar.moc"
