#include "kit/WeatherGlyph.h"

#include "kit/ContinuousCorners.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QQuickWindow>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// 2001-01-01T00:00:00Z in Unix milliseconds: the time base that keeps every glyph in step.
constexpr qint64 glyphEpochMs = 978307200000;

// The lightning's round and the starts of its phases within it, as fractions of the round: a
// flash, dark, a second flash, dark until the next round.
constexpr double glyphThunderRound = 3.2;
constexpr std::array<double, 4> glyphThunderPhases { 0, 0.05, 0.09, 0.13 };

// Where the cloud of the wet conditions sits.
constexpr QPointF glyphMainCloud(12, 7.5);

// A moving glyph redraws once its fastest part has moved about one device pixel: a drawing on
// the pixel grid shows no finer motion than that, and every frame is a window frame, whose fixed
// cost is most of what a moving glyph costs.
constexpr double glyphVisibleShift = 1.0;

double glyphFrac(double x)
{
    return x - std::trunc(x);
}

qint64 glyphFloorDiv(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}

// Now on the glyphs' time base, half a step ahead: the clock may wake a little early, and a
// picture due at the step it woke for is then drawn at that step, not one later.
qint64 glyphSampleMs()
{
    return QDateTime::currentMSecsSinceEpoch() - glyphEpochMs + AmbientClock::stepMs / 2;
}

bool glyphFlashing(double t)
{
    const double q = glyphFrac(t / glyphThunderRound);
    return q < glyphThunderPhases[1] || (q > glyphThunderPhases[2] && q < glyphThunderPhases[3]);
}

// How fast the fastest part of a condition moves, in units of the 24-unit square per second (the
// speeds of the motions below: rays turning and stretching, clouds and fog drifting, drops and
// flakes falling and swaying).
double glyphFastest(WeatherCondition condition, bool isDay)
{
    switch (condition) {
    case WeatherCondition::Clear:
        return isDay ? 2.5 : 0;
    case WeatherCondition::PartlyCloudy:
        return isDay ? 2.2 : 0.55;
    case WeatherCondition::Cloudy:
        return 0.52;
    case WeatherCondition::Fog:
        return 0.96;
    case WeatherCondition::Drizzle:
        return 5.7;
    case WeatherCondition::Rain:
    case WeatherCondition::Showers:
        return 8.9;
    case WeatherCondition::Snow:
    case WeatherCondition::SnowShowers:
        return 3.2;
    case WeatherCondition::Thunder:
        return 0;
    }
    return 0;
}

QPen glyphPen(const QColor &color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
}

// Clears `image` to a transparent picture of `pixels` and readies `painter` on it, scaled to the
// 24-unit square; the painter stays inactive for an empty picture.
void glyphStart(QPainter &painter, QImage &image, const QSize &pixels)
{
    if (image.size() != pixels)
        image = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (pixels.isEmpty())
        return;
    painter.begin(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / 24.0, pixels.height() / 24.0);
}

void glyphSun(QPainter &p, QPointF c, double r, double t)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 8; ++i) {
        const double a = 0.25 * t + i * std::numbers::pi / 4;
        const QPointF direction(std::cos(a), std::sin(a));
        p.setPen(glyphPen(WeatherDrawing::sun, r > 4 ? 1.6 : 1.3));
        p.drawLine(c + (r + 1.6) * direction, c + (r + 3.4 + 0.35 * std::sin(1.2 * t + i)) * direction);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(WeatherDrawing::sun);
    p.drawEllipse(c, r, r);
}

void glyphMoon(QPainter &p, QPointF c, double r)
{
    QPainterPath disc;
    disc.addEllipse(c, r, r);
    QPainterPath bite;
    bite.addEllipse(QPointF(c.x() + 0.65 * r, c.y() - 0.25 * r), r, r);
    p.setPen(Qt::NoPen);
    p.setBrush(WeatherDrawing::moon);
    p.drawPath(disc.subtracted(bite));
}

const QPainterPath &glyphCloudOutline()
{
    static const QPainterPath outline = [] {
        QPainterPath path;
        path.setFillRule(Qt::WindingFill);
        path.addEllipse(QRectF(4, 9, 8, 8));
        path.addEllipse(QRectF(8, 5, 10, 10));
        path.addEllipse(QRectF(13, 9.5, 7, 7));
        path.addPath(ContinuousCorners::path(QRectF(7, 12, 10, 5), 2.5));
        return path.simplified();
    }();
    return outline;
}

void glyphCloud(QPainter &p, QPointF at, double scale, const QColor &color, double opacity = 1)
{
    QTransform map;
    map.translate(at.x(), at.y());
    map.scale(scale, scale);
    map.translate(-12, -11);
    p.setPen(Qt::NoPen);
    QColor fill = color;
    fill.setAlphaF(float(opacity));
    p.setBrush(fill);
    p.drawPath(map.map(glyphCloudOutline()));
}

// The outline of a drop's stroke from the origin along `slant`: the same shape `drawLine` would
// fill, worked out once instead of at every drop of every frame.
QPainterPath glyphDropOutline(QPointF slant)
{
    QPainterPathStroker stroker(glyphPen(Qt::black, 1.6));
    QPainterPath line;
    line.lineTo(slant);
    return stroker.createStroke(line);
}

void glyphDrops(QPainter &p, int count, double speed, double spacing, const QPainterPath &outline, double t)
{
    p.setPen(Qt::NoPen);
    for (int j = 0; j < count; ++j) {
        const double f = glyphFrac(speed * t + 0.37 * j);
        const QPointF from(8 + spacing * j - 1.2 * f, 14.5 + 8 * f);
        QColor color = WeatherDrawing::drop;
        color.setAlphaF(float(1 - 0.7 * f));
        p.setBrush(color);
        p.translate(from);
        p.drawPath(outline);
        p.translate(-from);
    }
}

const QPainterPath &glyphDrizzleDrop()
{
    static const QPainterPath outline = glyphDropOutline({ -0.39, 1.3 });
    return outline;
}

const QPainterPath &glyphRainDrop()
{
    static const QPainterPath outline = glyphDropOutline({ -0.72, 2.4 });
    return outline;
}

void glyphFlakes(QPainter &p, int count, double spacing, double t)
{
    p.setPen(Qt::NoPen);
    for (int j = 0; j < count; ++j) {
        const double f = glyphFrac(0.35 * t + 0.29 * j);
        QColor color = Qt::white;
        color.setAlphaF(float(1 - 0.8 * f));
        p.setBrush(color);
        p.drawEllipse(QPointF(7.5 + spacing * j + 1.1 * std::sin(1.6 * t + 2 * j), 15 + 7.5 * f), 1, 1);
    }
}

} // namespace

void WeatherDrawing::draw(QPainter &p, WeatherCondition condition, bool isDay, double t)
{
    drawUnderCover(p, condition, isDay, t);
    if (hasStillCover(condition))
        drawCover(p);
}

bool WeatherDrawing::hasStillCover(WeatherCondition condition)
{
    switch (condition) {
    case WeatherCondition::Drizzle:
    case WeatherCondition::Rain:
    case WeatherCondition::Snow:
    case WeatherCondition::Showers:
    case WeatherCondition::SnowShowers:
        return true;
    case WeatherCondition::Clear:
    case WeatherCondition::PartlyCloudy:
    case WeatherCondition::Cloudy:
    case WeatherCondition::Fog:
    case WeatherCondition::Thunder:
        return false;
    }
    return false;
}

void WeatherDrawing::drawCover(QPainter &p)
{
    glyphCloud(p, glyphMainCloud, 1, cloud);
}

void WeatherDrawing::drawUnderCover(QPainter &p, WeatherCondition condition, bool isDay, double t)
{
    switch (condition) {
    case WeatherCondition::Clear:
        if (isDay)
            glyphSun(p, { 12, 12 }, 4.5, t);
        else
            glyphMoon(p, { 12, 12 }, 6);
        break;
    case WeatherCondition::PartlyCloudy:
        if (isDay)
            glyphSun(p, { 9, 8.5 }, 3.4, t);
        else
            glyphMoon(p, { 9, 8 }, 4.2);
        glyphCloud(p, { 14 + 1.1 * std::sin(0.5 * t), 14 }, 1, cloud);
        break;
    case WeatherCondition::Cloudy:
        glyphCloud(p, { 10 + 1.3 * std::sin(0.4 * t), 8.5 }, 0.8, cloud, 0.55);
        glyphCloud(p, { 12 + 1.1 * std::sin(0.3 * t + 1), 13 }, 1, cloud);
        break;
    case WeatherCondition::Fog:
        p.setBrush(Qt::NoBrush);
        for (int j = 0; j < 3; ++j) {
            const double x0 = 4 + 1.6 * std::sin(0.6 * t + 1.7 * j);
            const double y = 8 + 4.5 * j;
            QColor color = cloud;
            color.setAlphaF(float(0.75 - 0.15 * j));
            p.setPen(glyphPen(color, 2));
            p.drawLine(QPointF(x0, y), QPointF(x0 + (j == 1 ? 12 : 15), y));
        }
        break;
    case WeatherCondition::Drizzle:
        glyphDrops(p, 3, 0.7, 4.5, glyphDrizzleDrop(), t);
        break;
    case WeatherCondition::Rain:
        glyphDrops(p, 4, 1.1, 3, glyphRainDrop(), t);
        break;
    case WeatherCondition::Snow:
        glyphFlakes(p, 4, 3, t);
        break;
    case WeatherCondition::Showers:
        if (isDay)
            glyphSun(p, { 16.5, 6 }, 2.8, t);
        glyphDrops(p, 3, 1.1, 4.5, glyphRainDrop(), t);
        break;
    case WeatherCondition::SnowShowers:
        if (isDay)
            glyphSun(p, { 16.5, 6 }, 2.8, t);
        glyphFlakes(p, 3, 4.5, t);
        break;
    case WeatherCondition::Thunder: {
        const bool flash = glyphFlashing(t);
        static const QPolygonF bolt { { { 13, 13 }, { 10, 18.5 }, { 12.2, 18.5 }, { 10.8, 23 }, { 15, 16.8 },
            { 12.8, 16.8 }, { 14.5, 13 } } };
        QColor boltColor = sun;
        boltColor.setAlphaF(flash ? 1.0F : 0.35F);
        p.setPen(Qt::NoPen);
        p.setBrush(boltColor);
        p.drawPolygon(bolt);
        glyphCloud(p, glyphMainCloud, 1, darkCloud);
        if (flash)
            glyphCloud(p, glyphMainCloud, 1, Qt::white, 0.25);
        break;
    }
    }
}

WeatherDrawing::Pace WeatherDrawing::pace(WeatherCondition condition, bool isDay, int pixels)
{
    if (condition == WeatherCondition::Thunder)
        return { int(std::lround(glyphThunderRound * 1000)), true };
    const double pixelsPerSecond = glyphFastest(condition, isDay) * pixels / 24.0;
    if (pixelsPerSecond <= 0)
        return {};
    const auto steps = int(std::lround(glyphVisibleShift / pixelsPerSecond * AmbientClock::stepsPerSecond));
    return { std::clamp(steps, 1, AmbientClock::maxSkippedSteps) * AmbientClock::stepMs, false };
}

double WeatherDrawing::frameAt(Pace pace, qint64 ms)
{
    if (pace.intervalMs <= 0)
        return 0;
    const qint64 round = glyphFloorDiv(ms, pace.intervalMs);
    if (!pace.flashes)
        return double(round * pace.intervalMs) / 1000.0;
    // The middle of the lightning's phase, well away from the edges where it changes.
    const double within = double(ms - round * pace.intervalMs) / pace.intervalMs;
    std::size_t phase = 0;
    while (phase + 1 < glyphThunderPhases.size() && within >= glyphThunderPhases.at(phase + 1))
        ++phase;
    const double end = phase + 1 < glyphThunderPhases.size() ? glyphThunderPhases.at(phase + 1) : 1.0;
    return (double(round) + (glyphThunderPhases.at(phase) + end) / 2) * pace.intervalMs / 1000.0;
}

WeatherGlyphPicture::WeatherGlyphPicture(QQuickItem *parent)
    : PictureItem(parent)
{ }

WeatherGlyphPicture::~WeatherGlyphPicture()
{
    AmbientClock::remove(this);
}

QString WeatherGlyphPicture::condition() const
{
    return QString::fromLatin1(Json::EnumNames<WeatherCondition>::names.at(std::size_t(m_condition)));
}

void WeatherGlyphPicture::setCondition(const QString &condition)
{
    WeatherCondition found = WeatherCondition::Cloudy;
    const auto &names = Json::EnumNames<WeatherCondition>::names;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (condition == QLatin1StringView(names.at(i).data(), qsizetype(names.at(i).size())))
            found = WeatherCondition(i);
    if (found == m_condition)
        return;
    m_condition = found;
    const bool paceChanged = updatePace();
    redraw();
    Q_EMIT conditionChanged();
    if (paceChanged)
        Q_EMIT movingChanged();
}

void WeatherGlyphPicture::setIsDay(bool isDay)
{
    if (isDay == m_isDay)
        return;
    m_isDay = isDay;
    const bool paceChanged = updatePace();
    redraw();
    Q_EMIT isDayChanged();
    if (paceChanged)
        Q_EMIT movingChanged();
}

void WeatherGlyphPicture::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    updatePace();
    // Stopping shows the still frame again.
    redraw();
    Q_EMIT movingChanged();
}

void WeatherGlyphPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PictureItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size() && updatePace())
        Q_EMIT movingChanged();
}

void WeatherGlyphPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    PictureItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        const bool paceChanged = updatePace();
        redraw();
        if (paceChanged)
            Q_EMIT movingChanged();
    }
}

bool WeatherGlyphPicture::updatePace()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const WeatherDrawing::Pace pace
        = WeatherDrawing::pace(m_condition, m_isDay, int(std::ceil(std::max(width(), height()) * ratio)));
    const int interval = frameInterval();
    m_pace = pace;
    const bool ticking = m_moving && m_pace.intervalMs > 0;
    if (ticking != m_ticking) {
        m_ticking = ticking;
        if (ticking)
            AmbientClock::add(this);
        else
            AmbientClock::remove(this);
    }
    m_shownAt = m_moving ? WeatherDrawing::frameAt(m_pace, glyphSampleMs()) : 0;
    return frameInterval() != interval;
}

void WeatherGlyphPicture::step()
{
    const double at = WeatherDrawing::frameAt(m_pace, glyphSampleMs());
    if (at == m_shownAt)
        return;
    m_shownAt = at;
    redraw();
}

int WeatherGlyphPicture::stepsUntilChange(int maxSteps) const
{
    const qint64 now = glyphSampleMs();
    const double shown = WeatherDrawing::frameAt(m_pace, now);
    for (int steps = 1; steps < maxSteps; ++steps)
        if (WeatherDrawing::frameAt(m_pace, now + qint64(steps) * AmbientClock::stepMs) != shown)
            return steps;
    return std::max(maxSteps, 1);
}

QImage WeatherGlyphPicture::renderFrame(const QSize &pixels, WeatherCondition condition, bool isDay, double t)
{
    QImage image;
    QPainter painter;
    glyphStart(painter, image, pixels);
    if (painter.isActive())
        WeatherDrawing::draw(painter, condition, isDay, t);
    return image;
}

QImage WeatherGlyphPicture::render(const QSize &pixels) const
{
    if (!m_ticking || pixels.isEmpty())
        return renderFrame(pixels, m_condition, m_isDay, m_moving ? m_shownAt : 0.0);
    // A moving glyph draws each frame into one of two pictures by turns: the scene is done with
    // the one before last, so its picture and painting engine are reused instead of made anew.
    // The cloud over the drops and flakes never moves; it is drawn once and laid over each frame.
    const bool covered = WeatherDrawing::hasStillCover(m_condition);
    if (covered && m_cover.size() != pixels) {
        QPainter cover;
        glyphStart(cover, m_cover, pixels);
        WeatherDrawing::drawCover(cover);
    }
    QImage &image = m_frames.at(m_nextFrame);
    m_nextFrame = 1 - m_nextFrame;
    QPainter painter;
    glyphStart(painter, image, pixels);
    WeatherDrawing::drawUnderCover(painter, m_condition, m_isDay, m_shownAt);
    if (covered) {
        painter.resetTransform();
        painter.drawImage(0, 0, m_cover);
    }
    return image;
}

#include "moc_WeatherGlyph.cpp"
