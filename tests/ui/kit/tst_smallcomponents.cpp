#include "Scene.h"
#include "kit/Motion.h"
#include "kit/PictureNode.h"
#include "kit/ProgressArc.h"
#include "kit/RoundedSurface.h"

#include <QPainter>
#include <QRegularExpression>
#include <QSGImageNode>
#include <QSignalSpy>

#include <memory>

using namespace Qt::StringLiterals;
namespace tst_smallcomponents {

using Scenes::Scene;

namespace {

QColor pixelAt(const QImage &image, const QQuickItem *item, QPointF local)
{
    const QPoint p = item->mapToScene(local).toPoint();
    return image.pixelColor(p);
}

bool near(QColor a, QColor b, int tolerance = 40)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance
        && qAbs(a.blue() - b.blue()) <= tolerance;
}

// The largest difference of one colour channel between two pictures of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    const QImage first = a.convertToFormat(QImage::Format_RGB32);
    const QImage second = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int y = 0; y < first.height(); ++y) {
        for (int x = 0; x < first.width(); ++x) {
            const QRgb p = first.pixel(x, y);
            const QRgb q = second.pixel(x, y);
            largest = std::max(
                { largest, qAbs(qRed(p) - qRed(q)), qAbs(qGreen(p) - qGreen(q)), qAbs(qBlue(p) - qBlue(q)) });
        }
    }
    return largest;
}

// A window in the scenes' background colour, to compare what it shows with a painting.
const QColor background(0x0B, 0x0D, 0x14);

std::unique_ptr<QQuickWindow> plainWindow(QSize size)
{
    auto window = std::make_unique<QQuickWindow>();
    window->setColor(background);
    window->resize(size);
    return window;
}

} // namespace

class SmallComponentsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDrawTheCardsButtonsAndRings()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        const QImage picture = scene.grab(u"small-components"_s);

        // The overdue-tinted card shows a red tint inside and a stronger red rim.
        const auto *tinted = scene.find<QQuickItem>(u"tintedCard"_s);
        const QColor inside = pixelAt(picture, tinted, { 60, 40 });
        QVERIFY2(inside.red() > inside.green() + 20, qPrintable(inside.name()));
        // The logo tile shows its sun in the accent colour.
        QVERIFY(Scenes::countColour(picture.copy(10, 100, 34, 34), QColor(0xFF, 0xB0, 0x67)) > 10);
        // A ring with no progress still shows a dot at twelve o'clock, and nothing at six.
        const auto *empty = scene.find<QQuickItem>(u"ringEmpty"_s);
        QVERIFY(near(pixelAt(picture, empty, { 20, 4 }), QColor(0xFF, 0xB0, 0x67)));
        QVERIFY(!near(pixelAt(picture, empty, { 20, 36 }), QColor(0xFF, 0xB0, 0x67)));
        // Half a ring reaches six o'clock on the right side only.
        const auto *half = scene.find<QQuickItem>(u"ringHalf"_s);
        QVERIFY(near(pixelAt(picture, half, { 36, 20 }), QColor(0x3F, 0xB9, 0x8A)));
        QVERIFY(!near(pixelAt(picture, half, { 4, 20 }), QColor(0x3F, 0xB9, 0x8A)));
        // Past one the ring is full.
        const auto *over = scene.find<QQuickItem>(u"ringOver"_s);
        QVERIFY(near(pixelAt(picture, over, { 4, 20 }), QColor(0x5B, 0x8C, 0xFF)));
        // The done tick is filled in its colour; the open one is not.
        const auto *done = scene.find<QQuickItem>(u"checkDone"_s);
        QVERIFY(near(pixelAt(picture, done, { 4, 12 }), QColor(0x5B, 0x8C, 0xFF)));
        const auto *open = scene.find<QQuickItem>(u"checkOpen"_s);
        QVERIFY(!near(pixelAt(picture, open, { 6, 12 }), QColor(0x5B, 0x8C, 0xFF)));
        // A known symbol draws, an unknown one stays empty.
        QVERIFY(scene.find<QObject>(u"symbol"_s)->property("valid").toBool());
        QVERIFY(!scene.find<QObject>(u"unknownSymbol"_s)->property("valid").toBool());

        // Renamed or recoloured once made, a symbol is read again and says when it turns valid.
        auto *unknown = scene.find<QQuickItem>(u"unknownSymbol"_s);
        QSignalSpy validity(unknown, SIGNAL(validChanged()));
        unknown->setProperty("color", QColor(0xFF, 0x45, 0x3A));
        unknown->setProperty("name", u"lock.fill"_s);
        QVERIFY(unknown->property("valid").toBool());
        QCOMPARE(validity.count(), 1);
        const QImage recoloured = scene.grab(u"small-components-recoloured"_s);
        QVERIFY(Scenes::countColour(recoloured.copy(unknown->mapRectToScene(unknown->boundingRect()).toRect()),
                    QColor(0xFF, 0x45, 0x3A))
            > 10);
    }

    // The replan note takes the room it needs on one line when it has it and wraps within the
    // room otherwise, and a parent that sizes it by its wish meets no binding loop.
    void shouldFitTheReplanNoteWithoutALoop_data()
    {
        QTest::addColumn<double>("room");
        QTest::addColumn<int>("lines");
        QTest::newRow("room for one line") << 720.0 << 1;
        QTest::newRow("a narrow hero") << 420.0 << 2;
    }
    void shouldFitTheReplanNoteWithoutALoop()
    {
        QFETCH(double, room);
        QFETCH(int, lines);
        QTest::failOnWarning(QRegularExpression(u"Binding loop"_s));
        Scene scene(u"ReplanNote.qml"_s, { 760, 120 });
        scene.root()->setProperty("room", room);
        QVERIFY(scene.show());
        scene.grab(u"replan-note-%1"_s.arg(int(room)));

        const auto *line = scene.find<QQuickItem>(u"noteLine"_s);
        const auto *note = scene.find<QQuickItem>(u"noteText"_s);
        QVERIFY(line->width() <= room);
        QVERIFY(note->x() + note->width() <= line->width());
        QCOMPARE(note->property("lineCount").toInt(), lines);
        QVERIFY(!note->property("truncated").toBool());
    }

    // The ring keeps its drawn track while only the progress moves; whatever changes, its picture
    // is the one a fresh ring with the same look draws.
    void shouldDrawTheRingAsAFreshOneAfterEachChange()
    {
        const auto configure = [](ProgressArc &arc, QSizeF size, QColor track, qreal progress) {
            arc.setSize(size);
            arc.setColor(Qt::blue);
            arc.setTrackColor(track);
            arc.setLineWidth(8);
            arc.setProgress(progress);
        };
        const auto fresh = [&](QSizeF size, QColor track, qreal progress) {
            ProgressArc arc;
            configure(arc, size, track, progress);
            return arc.render(size.toSize());
        };
        ProgressArc ring;
        configure(ring, { 40, 40 }, Qt::red, 0.25);
        // Nine o'clock shows the track until the arc passes it.
        QImage picture = ring.render({ 40, 40 });
        QCOMPARE(picture.pixelColor(4, 20), QColor(Qt::red));
        QCOMPARE(picture, fresh({ 40, 40 }, Qt::red, 0.25));
        ring.setTrackColor(Qt::green);
        picture = ring.render({ 40, 40 });
        QCOMPARE(picture.pixelColor(4, 20), QColor(Qt::green));
        QCOMPARE(picture, fresh({ 40, 40 }, Qt::green, 0.25));
        ring.setProgress(0.9);
        picture = ring.render({ 40, 40 });
        QCOMPARE(picture.pixelColor(4, 20), QColor(Qt::blue));
        QCOMPARE(picture, fresh({ 40, 40 }, Qt::green, 0.9));
        // A new size, and a picture at twice the pixels (a scaled screen).
        ring.setSize({ 60, 60 });
        QCOMPARE(ring.render({ 60, 60 }), fresh({ 60, 60 }, Qt::green, 0.9));
        const auto freshScaled = [&](qreal progress) {
            ProgressArc arc;
            configure(arc, { 60, 60 }, Qt::green, progress);
            return arc.render({ 120, 120 });
        };
        QCOMPARE(ring.render({ 120, 120 }), freshScaled(0.9));
        // Ticks of the clock, a jump back, a full ring and an empty one, each drawn over the last
        // picture.
        for (const qreal progress : { 0.905, 0.91, 0.4, 0.41, 1.0, 0.0, 0.003 }) {
            ring.setProgress(progress);
            QCOMPARE(ring.render({ 120, 120 }), freshScaled(progress));
        }
        // A running hour's ticks all the way round, each drawing only around the arc's end.
        for (int tick = 1; tick <= 120; ++tick) {
            ring.setProgress(tick / 120.0);
            QVERIFY2(ring.render({ 120, 120 }) == freshScaled(tick / 120.0), qPrintable(QString::number(tick)));
        }
    }

    // A ring as tall as the now card's is shown in bands; after a small move of its progress the
    // window shows exactly the ring a fresh drawing gives.
    void shouldShowTheRingWholeAfterItsBandsChanged()
    {
        const auto window = plainWindow({ 140, 140 });
        ProgressArc ring(window->contentItem());
        ring.setPosition({ 10, 10 });
        ring.setSize({ 96, 96 });
        ring.setColor(QColor(0x5B, 0x8C, 0xFF));
        ring.setTrackColor(QColor(255, 255, 255, 30));
        ring.setLineWidth(9);
        ring.setProgress(0.35);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), windowSystemWaitMs));
        const auto expected = [&] {
            QImage picture(window->size(), QImage::Format_RGB32);
            picture.fill(background);
            QPainter painter(&picture);
            painter.drawImage(QPointF(10, 10), ring.render({ 96, 96 }));
            return picture;
        };
        QVERIFY(largestDifference(window->grabWindow(), expected()) <= 2);
        for (const qreal progress : { 0.36, 0.5, 0.51, 0.9 }) {
            ring.setProgress(progress);
            QVERIFY2(largestDifference(window->grabWindow(), expected()) <= 2, qPrintable(QString::number(progress)));
        }
    }

    void shouldReplaceOnlyTheBandsThatChanged_data()
    {
        QTest::addColumn<QSize>("pixels");
        QTest::addColumn<QRectF>("rect");
        QTest::addColumn<int>("bands");
        QTest::newRow("now card's ring") << QSize(96, 96) << QRectF(0, 0, 96, 96) << 2;
        QTest::newRow("one band") << QSize(48, 48) << QRectF(0, 0, 48, 48) << 1;
        QTest::newRow("twice the pixels, odd rows") << QSize(97, 97) << QRectF(4, 6, 48.5, 48.5) << 3;
    }

    // The renderer repaints a band whose texture was replaced; the others must keep theirs, and
    // the bands must cover the picture's rectangle without gap or overlap.
    void shouldReplaceOnlyTheBandsThatChanged()
    {
        QFETCH(QSize, pixels);
        QFETCH(QRectF, rect);
        QFETCH(int, bands);
        QQuickWindow window;
        window.resize(120, 120);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, windowSystemWaitMs));
        QVERIFY(window.isSceneGraphInitialized());

        QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        const auto textures = [](QSGNode *node) {
            QList<QSGTexture *> all;
            for (QSGNode *child = node->firstChild(); child; child = child->nextSibling())
                all.append(static_cast<QSGImageNode *>(child)->texture());
            return all;
        };
        std::unique_ptr<QSGNode> node(PictureNode::banded(window, nullptr, picture, rect));
        QCOMPARE(node->childCount(), bands);
        qreal bottom = rect.top();
        for (QSGNode *child = node->firstChild(); child; child = child->nextSibling()) {
            const auto *band = static_cast<QSGImageNode *>(child);
            QVERIFY(band->sourceRect().height() <= PictureNode::maxBandRows);
            QCOMPARE(band->rect().left(), rect.left());
            QCOMPARE(band->rect().width(), rect.width());
            QCOMPARE(band->rect().top(), bottom);
            bottom = band->rect().bottom();
        }
        QCOMPARE(bottom, rect.bottom());

        // The same picture keeps every texture; a pixel in the last row replaces only the last.
        const QList<QSGTexture *> before = textures(node.get());
        QCOMPARE(PictureNode::banded(window, node.get(), picture, rect), node.get());
        QCOMPARE(textures(node.get()), before);
        picture.setPixelColor(1, pixels.height() - 1, Qt::red);
        QCOMPARE(PictureNode::banded(window, node.get(), picture, rect), node.get());
        const QList<QSGTexture *> after = textures(node.get());
        QCOMPARE(after.mid(0, bands - 1), before.mid(0, bands - 1));
        QVERIFY(after.constLast() != before.constLast());

        // Moved, it keeps its textures.
        QVERIFY(PictureNode::place(node.get(), rect.translated(5, 5)));
        QCOMPARE(textures(node.get()), after);
        QCOMPARE(static_cast<QSGImageNode *>(node->firstChild())->rect().topLeft(), rect.topLeft() + QPointF(5, 5));
    }

    void shouldShowSurfacesExactlyAsTheirWholePainting_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("borderWidth");
        QTest::addColumn<bool>("highlight");
        QTest::newRow("card") << QSizeF(300, 180) << 22.0 << 1.0 << false;
        QTest::newRow("raised card") << QSizeF(260, 200) << 18.0 << 1.0 << true;
        QTest::newRow("pill") << QSizeF(140, 28) << 14.0 << 1.0 << false;
        QTest::newRow("radius beyond the pill") << QSizeF(120, 30) << 100.0 << 0.0 << false;
        QTest::newRow("square corners, thick rim") << QSizeF(90, 70) << 0.0 << 3.0 << false;
        QTest::newRow("too small to stretch") << QSizeF(30, 24) << 8.0 << 1.0 << true;
        QTest::newRow("half-pixel size") << QSizeF(150.5, 60.5) << 12.0 << 1.0 << false;
    }

    // The renderer stretches a small picture of the corners; what it shows must be what painting
    // the whole surface gives.
    void shouldShowSurfacesExactlyAsTheirWholePainting()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, radius);
        QFETCH(qreal, borderWidth);
        QFETCH(bool, highlight);
        const auto window = plainWindow({ 340, 240 });
        RoundedSurface surface(window->contentItem());
        surface.setPosition({ 10, 10 });
        surface.setSize(size);
        surface.setRadius(radius);
        surface.setColor(QColor(40, 60, 110, 200));
        surface.setBorderColor(QColor(255, 255, 255, 60));
        surface.setBorderWidth(borderWidth);
        if (highlight)
            surface.setHighlightColor(QColor(255, 255, 255, 90));
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get(), windowSystemWaitMs));

        QImage expected(window->size(), QImage::Format_RGB32);
        expected.fill(background);
        QPainter painter(&expected);
        painter.translate(10, 10);
        surface.paint(&painter, size);
        painter.end();
        const QImage shown = window->grabWindow();
        QVERIFY2(largestDifference(shown, expected) <= 2, QTest::currentDataTag());

        // Grown, it keeps the look.
        surface.setSize(size + QSizeF(17, 9));
        expected.fill(background);
        painter.begin(&expected);
        painter.translate(10, 10);
        surface.paint(&painter, surface.size());
        painter.end();
        QVERIFY2(largestDifference(window->grabWindow(), expected) <= 2, QTest::currentDataTag());
    }

    void shouldOutlineAnOpenCheckInItsBorderColour()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        const QImage picture = scene.grab(u"check-buttons"_s);

        // Grey rim with a border colour, blue rim without one.
        const QColor grey = pixelAt(picture, scene.find<QQuickItem>(u"checkBorder"_s), { 1, 12 });
        QVERIFY2(qAbs(grey.red() - grey.blue()) < 30, qPrintable(grey.name()));
        const QColor blue = pixelAt(picture, scene.find<QQuickItem>(u"checkOpen"_s), { 1, 12 });
        QVERIFY2(blue.blue() - blue.red() > 40, qPrintable(blue.name()));
    }

    void shouldRunTheCheckActionOnClick()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        QSignalSpy clicked(scene.find<QObject>(u"checkOpen"_s), SIGNAL(clicked()));

        QTest::mouseClick(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"checkOpen"_s));

        QCOMPARE(clicked.count(), 1);
    }

    void shouldKeepButtonsAtTheirHeightAndDimThemWhilePressed()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        auto *solid = scene.find<QQuickItem>(u"solid"_s);
        auto *ghost = scene.find<QQuickItem>(u"ghostStyle"_s);
        QCOMPARE(solid->height(), 40.0);
        QCOMPARE(ghost->height(), 36.0);

        const auto fill = [](QQuickItem *button) {
            return button->property("background").value<QQuickItem *>()->property("color").value<QColor>();
        };
        QCOMPARE(fill(solid).alphaF(), 1.0);
        QVERIFY(qAbs(fill(ghost).alphaF() - 0.07) < 0.01);

        QTest::mousePress(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"solid"_s));
        QVERIFY(qAbs(fill(solid).alphaF() - 0.8) < 0.01);
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"solid"_s));
        QTest::mousePress(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"ghostStyle"_s));
        QVERIFY(qAbs(fill(ghost).alphaF() - 0.14) < 0.01);
        QTest::mouseRelease(scene.window(), Qt::LeftButton, {}, scene.centreOf(u"ghostStyle"_s));
    }

    void shouldNeverStretchTheGhostButton()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        const auto *ghost = scene.find<QQuickItem>(u"ghost"_s);

        QCOMPARE(ghost->width(), ghost->implicitWidth());
        QCOMPARE(ghost->height(), 36.0);
    }

    void shouldShowTheEyebrowUpperCasedOnOneLine()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        const auto *eyebrow = scene.find<QQuickItem>(u"eyebrow"_s);

        QCOMPARE(eyebrow->property("font").value<QFont>().capitalization(), QFont::AllUppercase);
        QCOMPARE(eyebrow->property("lineCount").toInt(), 1);
    }

    void shouldPulseAnOverdueMarkUnlessMotionIsReduced()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        auto *mark = scene.find<QQuickItem>(u"overdueMark"_s);
        auto *pulse = scene.find<QQuickItem>(u"pulse"_s);
        QVERIFY(pulse->property("animating").toBool());
        QTRY_VERIFY(mark->opacity() < 0.9);

        scene.motion().setReduceMotion(true);

        QVERIFY(!pulse->property("animating").toBool());
        QCOMPARE(mark->opacity(), 1.0);
        QTest::qWait(300);
        QCOMPARE(mark->opacity(), 1.0);
    }

    void shouldShowAnOverdueMarkAtFullOpacityOnceItStopsBeingActive()
    {
        Scene scene(u"SmallComponents.qml"_s, { 420, 300 });
        QVERIFY(scene.show());
        auto *mark = scene.find<QQuickItem>(u"overdueMark"_s);
        QTRY_VERIFY(mark->opacity() < 0.9);

        scene.find<QObject>(u"pulse"_s)->setProperty("active", false);

        QCOMPARE(mark->opacity(), 1.0);
    }
};

} // namespace tst_smallcomponents

QTEST_MAIN(tst_smallcomponents::SmallComponentsTest)
#include "tst_smallcomponents.moc"
