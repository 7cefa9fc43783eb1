#include "kit/ProgressArc.h"

#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

// A running block's ring moves at every tick of the clock, by a pixel or so at the arc's end:
// only the band around that end is repainted.
ProgressArc::ProgressArc(QQuickItem *parent)
    : PictureItem(parent, PictureNode::Cache::Cover::Item, PictureNode::Cache::Update::ChangedBands)
{ }

template<typename T> void ProgressArc::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    redraw();
    Q_EMIT appearanceChanged();
}

void ProgressArc::setProgress(qreal progress)
{
    assign(m_progress, progress);
}

void ProgressArc::setColor(const QColor &color)
{
    assign(m_color, color);
}

void ProgressArc::setTrackColor(const QColor &color)
{
    assign(m_trackColor, color);
}

void ProgressArc::setLineWidth(qreal width)
{
    assign(m_lineWidth, width);
}

QRectF ProgressArc::circle() const
{
    const qreal radius = std::max(0.0, (std::min(width(), height()) - m_lineWidth) / 2);
    return { width() / 2 - radius, height() / 2 - radius, 2 * radius, 2 * radius };
}

const QImage &ProgressArc::track(const QSize &pixels) const
{
    const TrackKey key { pixels, size(), m_trackColor, m_lineWidth };
    if (key == m_trackKey && !m_track.isNull())
        return m_track;
    m_trackKey = key;
    m_track = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    m_track.fill(Qt::transparent);
    QPainter painter(&m_track);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / width(), pixels.height() / height());
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(m_trackColor, m_lineWidth, Qt::SolidLine, Qt::FlatCap));
    painter.drawEllipse(circle());
    return m_track;
}

int ProgressArc::sweep() const
{
    const qreal share = std::clamp(std::isfinite(m_progress) ? m_progress : 0.0, 0.001, 1.0);
    // Sixteenths of a degree, counter-clockwise from three o'clock: start at twelve, run clockwise.
    return -int(std::lround(share * 360 * 16));
}

QRect ProgressArc::endBand(int from, int to, const QSize &pixels) const
{
    // The arc is drawn as one curve per quarter of the ring, the last one cut at the end; moving
    // the end can shift that curve's smoothed edge by a trace, so each end's whole quarter counts.
    const qreal low = std::floor((90 + std::min(from, to) / 16.0) / 90) * 90;
    const qreal high = std::min(90.0, std::ceil((90 + std::max(from, to) / 16.0) / 90) * 90);
    const QRectF ring = circle();
    qreal left = ring.right();
    qreal right = ring.left();
    qreal top = ring.bottom();
    qreal bottom = ring.top();
    for (qreal degrees = low; degrees <= high; degrees += 90) {
        const qreal radians = qDegreesToRadians(degrees);
        const qreal x = ring.center().x() + ring.width() / 2 * std::cos(radians);
        const qreal y = ring.center().y() - ring.height() / 2 * std::sin(radians);
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
    }
    const qreal reach = m_lineWidth / 2;
    const qreal sx = pixels.width() / width();
    const qreal sy = pixels.height() / height();
    const QRectF band(
        QPointF((left - reach) * sx, (top - reach) * sy), QPointF((right + reach) * sx, (bottom + reach) * sy));
    // A pixel more on each side for the smoothing of the edges.
    return band.toAlignedRect().adjusted(-1, -1, 1, 1) & QRect(QPoint(0, 0), pixels);
}

QImage ProgressArc::render(const QSize &pixels) const
{
    if (pixels.isEmpty() || width() <= 0 || height() <= 0) {
        QImage empty(pixels, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    const QImage &base = track(pixels);
    const int next = sweep();
    // The last picture is drawn over, not made anew: once the scene has copied it nothing else
    // shares it, and the painter's engine, which it keeps, is made once instead of per tick.
    // Where only the arc's end moved, only the part of the ring around the two ends is drawn.
    const bool onlyEndMoved = m_arc.size() == pixels && m_arcKey == m_trackKey && m_arcColor == m_color;
    if (m_arc.size() != pixels)
        m_arc = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_arc);
    if (onlyEndMoved)
        painter.setClipRect(endBand(m_arcSweep, next, pixels));
    m_arcKey = m_trackKey;
    m_arcColor = m_color;
    m_arcSweep = next;
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, base);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / width(), pixels.height() / height());
    painter.setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle(), 90 * 16, next);
    // Ended first: a picture copied while a painter is still on it is copied pixel by pixel.
    painter.end();
    return m_arc;
}

#include "moc_ProgressArc.cpp"
