/*
 * Paints the glow as one radial gradient into a transparent image: full colour up to the core,
 * then a curve of falling alpha to nothing at the rim. Changes of colour or core emit
 * appearanceChanged, which the constructor ties to redraw.
 */
#include "screens/GlowSpot.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <cmath>

GlowSpot::GlowSpot(QQuickItem *parent)
    : PictureItem(parent)
{
    connect(this, &GlowSpot::appearanceChanged, this, &GlowSpot::redraw);
}

void GlowSpot::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT appearanceChanged();
}

void GlowSpot::setCore(qreal core)
{
    if (qFuzzyCompare(core, m_core))
        return;
    m_core = core;
    Q_EMIT appearanceChanged();
}

QImage GlowSpot::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF area(QPointF(0, 0), QSizeF(pixels));
    QRadialGradient gradient(area.center(), area.width() / 2);
    // Same colour with zero alpha, so the edge fades without drifting towards black.
    QColor clear = m_color;
    clear.setAlphaF(0);
    // A smooth shoulder from the disc's edge into nothing, like a blur's.
    gradient.setColorAt(0, m_color);
    gradient.setColorAt(m_core, m_color);
    for (int step = 1; step <= 4; ++step) {
        // Alpha falls with the square of the distance left. With a core of 0.4, step 1 puts 64% of
        // the alpha at 0.52 and step 4 puts 4% at 0.88.
        const qreal t = step / 5.0;
        QColor c = m_color;
        c.setAlphaF(m_color.alphaF() * (1 - t) * (1 - t));
        gradient.setColorAt(m_core + (1 - m_core) * t, c);
    }
    gradient.setColorAt(1, clear);
    QPainter painter(&image);
    painter.fillRect(area, gradient);
    return image;
}

#include "moc_GlowSpot.cpp"
