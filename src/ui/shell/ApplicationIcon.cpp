/*
 * Draws the application icon for a phase of the day and sets it as the window icon. show renders
 * the base picture from the SVG resource, lets image paint a round badge with the phase's symbol
 * over it, and scales the result down. The symbols are drawn with fixed pixel offsets around the
 * badge's centre, so a change of the badge's size does not scale them.
 */
#include "shell/ApplicationIcon.h"

#include <QGuiApplication>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QSvgRenderer>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// 200 is 24 + 176, so the right and the bottom edge of the badge both lie 24 pixels inside the
// image.
const QRectF badgeRect(ApplicationIcons::size - 200, ApplicationIcons::size - 24 - 176, 176, 176);

// Rays around a centre between two radii, over an arc of angles in degrees (0 = right,
// counter-clockwise as on a clock face turned the mathematical way).
void drawRays(QPainter &p, QPointF centre, qreal inner, qreal outer, qreal fromDegrees, qreal toDegrees, int count)
{
    for (int i = 0; i < count; ++i) {
        // Both ends of the arc get a ray, hence the division by count - 1, and a single ray needs
        // its own case to avoid dividing by zero. From 10 to 170 with 5 rays the step is 40: 10,
        // 50, 90, 130, 170.
        const qreal degrees = count == 1 ? fromDegrees : fromDegrees + (toDegrees - fromDegrees) * i / (count - 1);
        const qreal radians = degrees * std::numbers::pi / 180.0;
        // The sine is negated because y grows downwards in the image: 90 degrees gives (0, -1),
        // which points up.
        const QPointF direction(std::cos(radians), -std::sin(radians));
        p.drawLine(centre + direction * inner, centre + direction * outer);
    }
}

void drawSun(QPainter &p, QPointF c, const QColor &tint)
{
    p.setBrush(tint);
    p.setPen(Qt::NoPen);
    p.drawEllipse(c, 17, 17);
    p.setPen(QPen(tint, 7, Qt::SolidLine, Qt::RoundCap));
    // Ends at 315, not 360: eight rays then stand 45 degrees apart, whereas 360 would put the last
    // one on top of the first.
    drawRays(p, c, 28, 40, 0, 315, 8);
}

// Half a sun on the horizon with an arrow above it that points up (sunrise) or down (sunset).
void drawHorizonSun(QPainter &p, QPointF c, const QColor &tint, bool rising)
{
    const QPointF sun(c.x(), c.y() + 18);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    QPainterPath half;
    half.moveTo(sun + QPointF(-18, 0));
    // Starts at the left end, where moveTo already stands, and sweeps clockwise over the top to
    // the right end; a positive sweep would draw the lower half.
    half.arcTo(QRectF(sun.x() - 18, sun.y() - 18, 36, 36), 180, -180);
    half.closeSubpath();
    p.drawPath(half);
    p.setPen(QPen(tint, 7, Qt::SolidLine, Qt::RoundCap));
    drawRays(p, sun, 27, 37, 10, 170, 5);
    p.drawLine(QPointF(c.x() - 40, sun.y() + 8), QPointF(c.x() + 40, sun.y() + 8));
    // The arrow sits above the rays.
    const qreal top = c.y() - 40;
    const qreal bottom = c.y() - 22;
    p.setPen(QPen(tint, 6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(QPointF(c.x(), top), QPointF(c.x(), bottom));
    const qreal tip = rising ? top : bottom;
    // The wings lie behind the tip. Rising, the tip is at c.y - 40 and the wings at c.y - 32,
    // below it; setting, the tip is at c.y - 22 and the wings at c.y - 30, above it.
    const qreal wing = rising ? 8 : -8;
    p.drawPolyline(QPolygonF { QPointF(c.x() - 8, tip + wing), QPointF(c.x(), tip), QPointF(c.x() + 8, tip + wing) });
}

void drawStar(QPainter &p, QPointF c, qreal radius, const QColor &tint)
{
    QPainterPath star;
    star.moveTo(c + QPointF(0, -radius));
    // Each curve joins two neighbouring points with the centre as its control point, which pulls
    // the sides inwards and leaves four sharp tips.
    star.quadTo(c, c + QPointF(radius, 0));
    star.quadTo(c, c + QPointF(0, radius));
    star.quadTo(c, c + QPointF(-radius, 0));
    star.quadTo(c, c + QPointF(0, -radius));
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    p.drawPath(star);
}

void drawMoonAndStars(QPainter &p, QPointF c, const QColor &tint)
{
    QPainterPath disc;
    disc.addEllipse(QPointF(c.x() - 8, c.y() + 6), 30, 30);
    QPainterPath bite;
    bite.addEllipse(QPointF(c.x() + 10, c.y() - 8), 26, 26);
    p.setPen(Qt::NoPen);
    p.setBrush(tint);
    // The circle cut away sits 18 to the right of and 14 above the disc's centre, so the crescent
    // opens to the upper right, towards the stars.
    p.drawPath(disc.subtracted(bite));
    drawStar(p, QPointF(c.x() + 26, c.y() - 30), 11, tint);
    drawStar(p, QPointF(c.x() + 34, c.y() + 4), 7, tint);
}

} // namespace

namespace ApplicationIcons {

QImage base()
{
    QSvgRenderer renderer(u":/icons/com.zelmo.kolvexa.svg"_s);
    // The null image tells show that the drawing could not be loaded.
    if (!renderer.isValid())
        return {};
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared before anything is painted over it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return image;
}

QColor tint(DockPhase phase)
{
    switch (phase) {
    case DockPhase::Morning:
        return QColor::fromRgbF(1.0f, 0.69f, 0.29f);
    case DockPhase::Day:
        return QColor::fromRgbF(1.0f, 0.78f, 0.30f);
    case DockPhase::Evening:
        return QColor::fromRgbF(1.0f, 0.45f, 0.40f);
    case DockPhase::Night:
        return QColor::fromRgbF(0.61f, 0.55f, 1.0f);
    }
    // Reached only by a value outside the four phases.
    return Qt::white;
}

QImage image(const QImage &baseImage, DockPhase phase)
{
    QImage result(size, size, QImage::Format_ARGB32_Premultiplied);
    result.fill(Qt::transparent);
    QPainter p(&result);
    p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    // Without a base picture the badge is still drawn, on a transparent ground.
    if (!baseImage.isNull())
        p.drawImage(QRectF(0, 0, size, size), baseImage);

    const QColor colour = tint(phase);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgbF(0.08f, 0.08f, 0.12f));
    p.drawEllipse(badgeRect);
    QColor ring = colour;
    ring.setAlphaF(0.9f);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ring, 8));
    // The pen is centred on the outline: inset by 5 and 8 wide, the ring covers 1 to 9 pixels
    // inside the badge's edge and so stays on the dark disc.
    p.drawEllipse(badgeRect.adjusted(5, 5, -5, -5));

    const QPointF centre = badgeRect.center();
    switch (phase) {
    case DockPhase::Morning:
        drawHorizonSun(p, centre, colour, true);
        break;
    case DockPhase::Day:
        drawSun(p, centre, colour);
        break;
    case DockPhase::Evening:
        drawHorizonSun(p, centre, colour, false);
        break;
    case DockPhase::Night:
        drawMoonAndStars(p, centre, colour);
        break;
    }
    return result;
}

} // namespace ApplicationIcons

// Returns true only when the window icon was replaced; false means that the phase is already shown
// or that the base picture failed to load.
bool ApplicationIcon::show(DockPhase phase)
{
    if (m_shown == phase)
        return false;
    const QImage base = ApplicationIcons::base();
    if (base.isNull())
        return false;
    // Recorded only once the base picture is there, so after a failed load the next call with the
    // same phase tries again.
    m_shown = phase;
    // The application keeps its window icon all day. Window managers and task switchers draw it
    // at 256 pixels at most, so the window icon is the drawing scaled to that: a quarter of the
    // memory of the full image.
    const QImage drawn = ApplicationIcons::image(base, phase);
    // QPixmap needs an existing QGuiApplication, so show must not be called before that is
    // created.
    QGuiApplication::setWindowIcon(QIcon(QPixmap::fromImage(drawn.scaled(ApplicationIcons::windowIconSize,
        ApplicationIcons::windowIconSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))));
    return true;
}
