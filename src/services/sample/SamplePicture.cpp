#include "SamplePicture.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace SamplePicture {

namespace {

// A linear gradient at `degrees` (counter-clockwise, as on a y-up canvas) that spans the whole
// rectangle: the first colour at the corner that comes first along the direction, the last at
// the corner that comes last.
QLinearGradient gradientAcross(const QRectF &rect, double degrees, const QColor &from, const QColor &to)
{
    const double radians = qDegreesToRadians(degrees);
    // On this y-down canvas a positive angle points up.
    const QPointF direction(std::cos(radians), -std::sin(radians));
    const double reach = (rect.width() * std::abs(direction.x()) + rect.height() * std::abs(direction.y())) / 2;
    QLinearGradient gradient(rect.center() - direction * reach, rect.center() + direction * reach);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    return gradient;
}

// A steering wheel centred in `box`: a rim, a hub and three spokes (left, right, down).
void drawSteeringWheel(QPainter &painter, const QRectF &box, const QColor &colour)
{
    const double size = std::min(box.width(), box.height()) * 0.86;
    const QPointF centre = box.center();
    const double stroke = size * 0.085;
    const double rim = (size - stroke) / 2;
    const double hub = size * 0.14;

    QPen pen(colour, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(centre, rim, rim);

    painter.setPen(QPen(colour, stroke * 0.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(centre - QPointF(rim, 0), centre - QPointF(hub, 0));
    painter.drawLine(centre + QPointF(hub, 0), centre + QPointF(rim, 0));
    painter.drawLine(centre + QPointF(0, hub), centre + QPointF(0, rim));

    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(centre, hub, hub);
}

} // namespace

std::optional<QByteArray> png()
{
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return std::nullopt;
    {
        QPainter painter(&image);
        if (!painter.isActive())
            return std::nullopt;
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF whole(0, 0, width, height);
        painter.fillRect(whole,
            gradientAcross(whole, -30, QColor::fromRgbF(0.22f, 0.22f, 0.22f), QColor::fromRgbF(0.06f, 0.06f, 0.06f)));
        drawSteeringWheel(painter, QRectF(width - 200, 30, 150, 140), QColor(Qt::lightGray));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG") || bytes.isEmpty())
        return std::nullopt;
    return bytes;
}

} // namespace SamplePicture
