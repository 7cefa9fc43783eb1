#include "kit/WeatherGlyph.h"

#include "kit/ContinuousCorners.h"

#include <QDateTime>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// 2001-01-01T00:00:00Z in Unix seconds: the time base that keeps every glyph in step.
constexpr double glyphEpochOffset = 978307200.0;

double glyphFrac(double x)
{
    return x - std::trunc(x);
}

QPen glyphPen(const QColor &color, double width)
{
    QPen pen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    return pen;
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

void glyphDrops(QPainter &p, int count, double speed, double spacing, QPointF slant, double t)
{
    for (int j = 0; j < count; ++j) {
        const double f = glyphFrac(speed * t + 0.37 * j);
        const QPointF from(8 + spacing * j - 1.2 * f, 14.5 + 8 * f);
        QColor color = WeatherDrawing::drop;
        color.setAlphaF(float(1 - 0.7 * f));
        p.setPen(glyphPen(color, 1.6));
        p.drawLine(from, from + slant);
    }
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
    const QPointF mainCloud(12, 7.5);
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
        glyphDrops(p, 3, 0.7, 4.5, { -0.39, 1.3 }, t);
        glyphCloud(p, mainCloud, 1, cloud);
        break;
    case WeatherCondition::Rain:
        glyphDrops(p, 4, 1.1, 3, { -0.72, 2.4 }, t);
        glyphCloud(p, mainCloud, 1, cloud);
        break;
    case WeatherCondition::Snow:
        glyphFlakes(p, 4, 3, t);
        glyphCloud(p, mainCloud, 1, cloud);
        break;
    case WeatherCondition::Showers:
        if (isDay)
            glyphSun(p, { 16.5, 6 }, 2.8, t);
        glyphDrops(p, 3, 1.1, 4.5, { -0.72, 2.4 }, t);
        glyphCloud(p, mainCloud, 1, cloud);
        break;
    case WeatherCondition::SnowShowers:
        if (isDay)
            glyphSun(p, { 16.5, 6 }, 2.8, t);
        glyphFlakes(p, 3, 4.5, t);
        glyphCloud(p, mainCloud, 1, cloud);
        break;
    case WeatherCondition::Thunder: {
        const double q = glyphFrac(t / 3.2);
        const bool flash = q < 0.05 || (q > 0.09 && q < 0.13);
        static const QPolygonF bolt { { { 13, 13 }, { 10, 18.5 }, { 12.2, 18.5 }, { 10.8, 23 }, { 15, 16.8 },
            { 12.8, 16.8 }, { 14.5, 13 } } };
        QColor boltColor = sun;
        boltColor.setAlphaF(flash ? 1.0F : 0.35F);
        p.setPen(Qt::NoPen);
        p.setBrush(boltColor);
        p.drawPolygon(bolt);
        glyphCloud(p, mainCloud, 1, darkCloud);
        if (flash)
            glyphCloud(p, mainCloud, 1, Qt::white, 0.25);
        break;
    }
    }
}

int WeatherDrawing::framesPerSecond(WeatherCondition condition)
{
    return WeatherConditions::isWet(condition) ? 15 : 8;
}

WeatherGlyphPicture::WeatherGlyphPicture(QQuickItem *parent)
    : PictureItem(parent)
{
    m_frames.setTimerType(Qt::CoarseTimer);
    connect(&m_frames, &QTimer::timeout, this, [this] { redraw(); });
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
    updateTimer();
    redraw();
    Q_EMIT conditionChanged();
    Q_EMIT movingChanged();
}

void WeatherGlyphPicture::setIsDay(bool isDay)
{
    if (isDay == m_isDay)
        return;
    m_isDay = isDay;
    redraw();
    Q_EMIT isDayChanged();
}

void WeatherGlyphPicture::setMoving(bool moving)
{
    if (moving == m_moving)
        return;
    m_moving = moving;
    updateTimer();
    // Stopping shows the still frame again.
    redraw();
    Q_EMIT movingChanged();
}

void WeatherGlyphPicture::updateTimer()
{
    if (!m_moving) {
        m_frames.stop();
        return;
    }
    m_frames.start(1000 / WeatherDrawing::framesPerSecond(m_condition));
}

QImage WeatherGlyphPicture::renderFrame(const QSize &pixels, WeatherCondition condition, bool isDay, double t)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (pixels.isEmpty())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / 24.0, pixels.height() / 24.0);
    WeatherDrawing::draw(painter, condition, isDay, t);
    return image;
}

QImage WeatherGlyphPicture::render(const QSize &pixels) const
{
    const double t = m_moving ? double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 - glyphEpochOffset : 0.0;
    return renderFrame(pixels, m_condition, m_isDay, t);
}

#include "moc_WeatherGlyph.cpp"
