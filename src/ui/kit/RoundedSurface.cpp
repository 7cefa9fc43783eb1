#include "kit/RoundedSurface.h"

#include "kit/ContinuousCorners.h"

#include <QLinearGradient>
#include <QPainter>

RoundedSurface::RoundedSurface(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

template<typename T> void RoundedSurface::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    update();
    Q_EMIT appearanceChanged();
}

void RoundedSurface::setRadius(qreal radius)
{
    assign(m_radius, radius);
}

void RoundedSurface::setColor(const QColor &color)
{
    assign(m_color, color);
}

void RoundedSurface::setBorderColor(const QColor &color)
{
    assign(m_borderColor, color);
}

void RoundedSurface::setBorderWidth(qreal width)
{
    assign(m_borderWidth, width);
}

void RoundedSurface::setHighlightColor(const QColor &color)
{
    assign(m_highlightColor, color);
}

void RoundedSurface::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_color.alpha() > 0) {
        painter->setBrush(m_color);
        painter->drawPath(ContinuousCorners::path(bounds, m_radius));
    }
    painter->setBrush(Qt::NoBrush);
    // A rim inside the shape: the outline of the shape shrunk by half the line width.
    const auto rim = [&](qreal inset, qreal lineWidth, const QBrush &brush) {
        const qreal half = inset + lineWidth / 2;
        const QRectF inner = bounds.adjusted(half, half, -half, -half);
        painter->setPen(QPen(brush, lineWidth));
        painter->drawPath(ContinuousCorners::path(inner, std::max<qreal>(m_radius - half, 0)));
    };
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0)
        rim(0, m_borderWidth, m_borderColor);
    if (m_highlightColor.alpha() > 0) {
        QLinearGradient fade(0, 0, 0, height() / 2);
        fade.setColorAt(0, m_highlightColor);
        fade.setColorAt(1, Qt::transparent);
        rim(1, 1, fade);
    }
}
