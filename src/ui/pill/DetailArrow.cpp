/*
 * Paints a triangle that fills the requested pixel size, in an opaque base colour with a thin wash
 * of the tint. The setters ignore an unchanged value, otherwise they signal and redraw.
 */
#include "DetailArrow.h"

#include <QPainter>
#include <QPainterPath>

DetailArrow::DetailArrow(QQuickItem *parent)
    : PictureItem(parent)
{ }

void DetailArrow::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    Q_EMIT appearanceChanged();
    redraw();
}

void DetailArrow::setFlipped(bool flipped)
{
    if (m_flipped == flipped)
        return;
    m_flipped = flipped;
    Q_EMIT appearanceChanged();
    redraw();
}

QImage DetailArrow::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF box(QPointF(0, 0), QSizeF(pixels));
    QPainterPath path;
    if (m_flipped) {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    } else {
        // At 10 by 20 pixels the corners are (0,0), (10,10) and (0,20); flipped, the tip is at
        // (0,10).
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    }
    path.closeSubpath();
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path, QColor(26, 29, 39));
    QColor over = m_tint;
    // This replaces the tint's own alpha, so a half-transparent tint washes as strongly as an
    // opaque one.
    over.setAlphaF(0.18F);
    painter.fillPath(path, over);
    return image;
}

#include "moc_DetailArrow.cpp"
