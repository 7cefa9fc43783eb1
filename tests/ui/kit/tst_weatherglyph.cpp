/*
 * Checks the weather glyphs from the drawing up to their ticking in a window. Pictures are drawn
 * by WeatherGlyphPicture::renderFrame for a condition, day or night, and a time in seconds, then
 * probed at single points or compared pixel by pixel. WeatherDrawing::pace gives the interval
 * between pictures, and frameAt turns a wall-clock time in milliseconds into the time to draw. The
 * last test puts glyphs in a QML scene, where reduced motion, the screen saver and a hidden window
 * each bring the interval to 0.
 */
#include "Scene.h"
#include "kit/Motion.h"
#include "kit/WeatherGlyph.h"

#include <QTest>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

using Scenes::Scene;

// Lets QTest carry the enum in data columns and QFETCH. The macro specialises a template of Qt's
// global namespace, so it stands outside the test's own namespace.
Q_DECLARE_METATYPE(WeatherCondition)

namespace tst_weatherglyph {

namespace {

// The colour of the picture at a point of the 24-unit square, in a picture `pixels` wide.
QRgb glyphAt(const QImage &image, QPointF unit)
{
    // One scale serves both axes, so the picture must be square. At 96 pixels it is 4, and the
    // point (12.5, 19.5) reads pixel (50, 78).
    const double scale = image.width() / 24.0;
    return image.pixel(int(unit.x() * scale), int(unit.y() * scale));
}

// Undoes the premultiplied alpha first, as a translucent pixel holds its colour already darkened
// by it. Each channel may be off by 12, which leaves room for smoothing and rounding.
bool glyphIs(QRgb pixel, const QColor &colour, int alpha = 255)
{
    const QColor seen = QColor::fromRgba(qUnpremultiply(pixel));
    return qAbs(seen.alpha() - alpha) <= 12 && qAbs(seen.red() - colour.red()) <= 12
        && qAbs(seen.green() - colour.green()) <= 12 && qAbs(seen.blue() - colour.blue()) <= 12;
}

// Counts opaque pixels only: glyphIs is called with its default alpha of 255, so a pixel with less
// than 243 does not count.
int glyphCount(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += glyphIs(image.pixel(x, y), colour) ? 1 : 0;
    return count;
}

} // namespace

class TestWeatherGlyph : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stillFramesShouldDrawTheirShapes_data()
    {
        QTest::addColumn<WeatherCondition>("condition");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<QPointF>("point");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<int>("alpha");
        QTest::addColumn<bool>("sunAnywhere");
        const QColor none(0, 0, 0);
        QTest::newRow("clear day: the sun")
            << WeatherCondition::Clear << true << QPointF(12, 12) << WeatherDrawing::sun << 255 << true;
        QTest::newRow("clear night: the crescent")
            << WeatherCondition::Clear << false << QPointF(7.5, 12) << WeatherDrawing::moon << 255 << false;
        QTest::newRow("clear night: the bite")
            << WeatherCondition::Clear << false << QPointF(14.5, 11.5) << none << 0 << false;
        QTest::newRow("showers by day: a sun ray")
            << WeatherCondition::Showers << true << QPointF(21.8, 6) << WeatherDrawing::sun << 255 << true;
        QTest::newRow("showers by night: no moon")
            << WeatherCondition::Showers << false << QPointF(21.8, 6) << none << 0 << false;
        QTest::newRow("thunder: the bolt lit at rest")
            << WeatherCondition::Thunder << true << QPointF(12.5, 19.5) << WeatherDrawing::sun << 255 << true;
        QTest::newRow("cloudy: the front cloud")
            << WeatherCondition::Cloudy << true << QPointF(13.5, 14) << WeatherDrawing::cloud << 255 << false;
    }
    void stillFramesShouldDrawTheirShapes()
    {
        QFETCH(WeatherCondition, condition);
        QFETCH(bool, isDay);
        QFETCH(QPointF, point);
        QFETCH(QColor, colour);
        QFETCH(int, alpha);
        QFETCH(bool, sunAnywhere);
        // The same picture at every size, only scaled.
        for (const int size : { 34, 96 }) {
            const QImage frame = WeatherGlyphPicture::renderFrame({ size, size }, condition, isDay, 0);
            const QRgb pixel = glyphAt(frame, point);
            // A fully transparent pixel has no colour worth comparing, so the row's colour is
            // ignored and the alpha must be exactly 0.
            if (alpha == 0)
                QCOMPARE(qAlpha(pixel), 0);
            else
                QVERIFY2(glyphIs(pixel, colour, alpha), qPrintable(QColor::fromRgba(pixel).name(QColor::HexArgb)));
        }
        // The whole picture is searched for the sun's colour, so a sun left over at night is found
        // even away from the probed point.
        const QImage big = WeatherGlyphPicture::renderFrame({ 96, 96 }, condition, isDay, 0);
        QCOMPARE(glyphCount(big, WeatherDrawing::sun) > 0, sunAnywhere);
    }

    void theBoltShouldDimBetweenFlashes()
    {
        const auto bolt = [](double t) {
            return QColor::fromRgba(qUnpremultiply(glyphAt(
                WeatherGlyphPicture::renderFrame({ 96, 96 }, WeatherCondition::Thunder, true, t), { 12.5, 19.5 })));
        };
        QCOMPARE(bolt(0).alpha(), 255);
        QVERIFY(qAbs(bolt(1.0).alpha() - 89) <= 3); // 0.35 between flashes
        // A round lasts 3.2 seconds; the 0.35 here is a time within it, not the dimmed opacity.
        QCOMPARE(bolt(3.2 + 0.35).alpha(), 255); // the second flash of the next round
    }

    void rainShouldFallAndTheSunShouldTurn()
    {
        for (const auto condition : { WeatherCondition::Rain, WeatherCondition::Clear, WeatherCondition::Snow }) {
            const QImage rest = WeatherGlyphPicture::renderFrame({ 48, 48 }, condition, true, 0);
            const QImage later = WeatherGlyphPicture::renderFrame({ 48, 48 }, condition, true, 0.4);
            QVERIFY2(rest != later, Json::EnumNames<WeatherCondition>::names.at(std::size_t(condition)).data());
        }
        // A crescent never moves.
        QCOMPARE(WeatherGlyphPicture::renderFrame({ 48, 48 }, WeatherCondition::Clear, false, 0),
            WeatherGlyphPicture::renderFrame({ 48, 48 }, WeatherCondition::Clear, false, 17.3));
    }

    // The size is in device pixels and the interval in milliseconds. More pixels shorten it, as
    // the same motion crosses more of them: rain goes from 150 at 20 pixels to 100 at 34, and down
    // to 50 at 400. An interval of 0 means that the picture never changes.
    void paceShouldFollowTheFastestPartAtItsSize_data()
    {
        QTest::addColumn<WeatherCondition>("condition");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<int>("pixels");
        QTest::addColumn<int>("intervalMs");
        QTest::addColumn<bool>("flashes");
        QTest::newRow("rain in the badge") << WeatherCondition::Rain << true << 20 << 150 << false;
        QTest::newRow("rain in the details") << WeatherCondition::Rain << true << 34 << 100 << false;
        QTest::newRow("rain huge: never faster than the clock") << WeatherCondition::Rain << true << 400 << 50 << false;
        QTest::newRow("snow") << WeatherCondition::Snow << true << 20 << 400 << false;
        QTest::newRow("sun") << WeatherCondition::Clear << true << 20 << 500 << false;
        QTest::newRow("cloud: at least once a second") << WeatherCondition::Cloudy << true << 20 << 1000 << false;
        QTest::newRow("crescent: never") << WeatherCondition::Clear << false << 20 << 0 << false;
        QTest::newRow("no size: never") << WeatherCondition::Rain << true << 0 << 0 << false;
        // With `flashes` set the interval is a whole round, not the time between pictures; frameAt
        // splits it into four.
        QTest::newRow("lightning: its round") << WeatherCondition::Thunder << true << 20 << 3200 << true;
    }
    void paceShouldFollowTheFastestPartAtItsSize()
    {
        QFETCH(WeatherCondition, condition);
        QFETCH(bool, isDay);
        QFETCH(int, pixels);
        QFETCH(int, intervalMs);
        QFETCH(bool, flashes);
        const WeatherDrawing::Pace pace = WeatherDrawing::pace(condition, isDay, pixels);
        QCOMPARE(pace.intervalMs, intervalMs);
        QCOMPARE(pace.flashes, flashes);
    }

    void framesShouldChangeOnlyAtTheirPace()
    {
        // Steady: one picture per interval on the wall clock, the same for every glyph.
        const WeatherDrawing::Pace rain { 100, false };
        // A multiple of both 100 and 3200, so it begins a steady interval and a lightning round
        // alike.
        const qint64 base = 800'000'000'000;
        QCOMPARE(WeatherDrawing::frameAt(rain, base + 1), WeatherDrawing::frameAt(rain, base + 99));
        QCOMPARE(WeatherDrawing::frameAt(rain, base + 100), double(base + 100) / 1000);
        // Times round down, not towards zero: -1 ms belongs to the interval that begins at -100
        // ms.
        QCOMPARE(WeatherDrawing::frameAt(rain, -1), -0.1);

        // The lightning: four pictures a round, lit, dark, lit, dark.
        const WeatherDrawing::Pace thunder = WeatherDrawing::pace(WeatherCondition::Thunder, true, 20);
        // Steps through one round, 10 ms at a time, and keeps each drawing time once. Starting
        // inside a picture would bring in a fifth one from the next round.
        QList<double> frames;
        for (qint64 ms = base; ms < base + thunder.intervalMs; ms += 10)
            if (const double at = WeatherDrawing::frameAt(thunder, ms); frames.isEmpty() || frames.last() != at)
                frames.append(at);
        QCOMPARE(frames.size(), 4);
        // These times are near 800,000,000 seconds, so the drawing must find its place in the
        // round at that size too.
        QList<int> alphas;
        for (const double at : std::as_const(frames))
            alphas.append(QColor::fromRgba(
                qUnpremultiply(glyphAt(
                    WeatherGlyphPicture::renderFrame({ 96, 96 }, WeatherCondition::Thunder, true, at), { 12.5, 19.5 })))
                              .alpha());
        QCOMPARE(alphas.at(0), 255);
        QCOMPARE(alphas.at(2), 255);
        QVERIFY(alphas.at(1) < 100 && alphas.at(3) < 100);
    }

    void movingFramesShouldLookLikeTheirStillDrawing_data()
    {
        QTest::addColumn<WeatherCondition>("condition");
        QTest::newRow("rain under its cloud") << WeatherCondition::Rain;
        QTest::newRow("snow showers with the sun") << WeatherCondition::SnowShowers;
        QTest::newRow("sun alone") << WeatherCondition::Clear;
        QTest::newRow("lightning") << WeatherCondition::Thunder;
    }
    void movingFramesShouldLookLikeTheirStillDrawing()
    {
        QFETCH(WeatherCondition, condition);
        // The glyph stands in no window and is never told day or night; it has to start out as
        // day, because the direct drawing below is asked for with isDay true.
        WeatherGlyphPicture glyph;
        glyph.setCondition(QString::fromLatin1(Json::EnumNames<WeatherCondition>::names.at(std::size_t(condition))));
        glyph.setSize({ 48, 48 });
        glyph.setMoving(true);
        QVERIFY(glyph.frameInterval() > 0);
        QVERIFY(glyph.shownAt() != 0);
        // Both pictures of the turns, and again after a change of size.
        for (const int pixels : { 48, 48, 48, 30 }) {
            const QImage moving = glyph.render({ pixels, pixels });
            // Drawn for the time the glyph itself shows, or the two would differ by their motion.
            const QImage direct
                = WeatherGlyphPicture::renderFrame({ pixels, pixels }, condition, true, glyph.shownAt());
            QCOMPARE(moving.size(), direct.size());
            // The largest difference in any channel of any pixel; the limit of 2 out of 255 leaves
            // room for rounding only.
            int worst = 0;
            for (int y = 0; y < direct.height(); ++y)
                for (int x = 0; x < direct.width(); ++x) {
                    const QRgb a = moving.pixel(x, y);
                    const QRgb b = direct.pixel(x, y);
                    worst = std::max({ worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)),
                        qAbs(qBlue(a) - qBlue(b)), qAbs(qAlpha(a) - qAlpha(b)) });
                }
            QVERIFY2(worst <= 2, qPrintable(QString::number(worst)));
        }
    }

    void glyphsShouldTickOnlyWhileWatchedAndMotionIsOn()
    {
        Scene scene(u"WeatherGlyphs.qml"_s, { 360, 120 });
        QVERIFY(scene.show());
        auto *rain = scene.find<WeatherGlyphPicture>(u"rain"_s);
        auto *clear = scene.find<WeatherGlyphPicture>(u"clear"_s);
        auto *still = scene.find<WeatherGlyphPicture>(u"still"_s);
        QVERIFY(rain && clear && still);
        // Motion may come on only after events have been handled, so this waits instead of
        // checking once.
        QTRY_VERIFY(rain->moving());
        // The pace goes by device pixels, rounded up: 34 at a ratio of 1.25 is 42.5 and counts as
        // 43.
        const int rainInterval = WeatherDrawing::pace(
            WeatherCondition::Rain, true, int(std::ceil(34 * scene.window()->effectiveDevicePixelRatio())))
                                     .intervalMs;
        QCOMPARE(rain->frameInterval(), rainInterval);
        // The crescent may move but never changes: it does not tick.
        QVERIFY(clear->moving());
        QCOMPARE(clear->frameInterval(), 0);
        QCOMPARE(still->frameInterval(), 0);

        scene.motion().setReduceMotion(true);
        QCOMPARE(rain->frameInterval(), 0);
        scene.motion().setReduceMotion(false);
        QCOMPARE(rain->frameInterval(), rainInterval);

        // Nobody at the desk: nothing ticks.
        scene.ambient().setScreenSaverActive(true);
        // Stopping is expected at once, while starting again is waited for.
        QCOMPARE(rain->frameInterval(), 0);
        scene.ambient().setScreenSaverActive(false);
        QTRY_COMPARE(rain->frameInterval(), rainInterval);

        // Twice the size, twice as fast, up to the clock's rate.
        clear->setIsDay(true);
        // By day this glyph is a sun, with an interval above 0 that the larger size can undercut.
        const int sunInterval = clear->frameInterval();
        clear->setWidth(40);
        clear->setHeight(40);
        const int pixels = int(std::ceil(40 * scene.window()->effectiveDevicePixelRatio()));
        QCOMPARE(clear->frameInterval(), WeatherDrawing::pace(WeatherCondition::Clear, true, pixels).intervalMs);
        QVERIFY(clear->frameInterval() < sunInterval);

        // Motion is allowed and the screen saver is off again, so hiding the window alone must
        // stop the rain.
        scene.window()->hide();
        QTRY_COMPARE(rain->frameInterval(), 0);
    }
};

} // namespace tst_weatherglyph

QTEST_MAIN(tst_weatherglyph::TestWeatherGlyph)
#include "tst_weatherglyph.moc"
