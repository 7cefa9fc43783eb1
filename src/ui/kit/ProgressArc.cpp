#include "kit/ProgressArc.h"

#include <QPainter>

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

QImage ProgressArc::render(const QSize &pixels) const
{
    if (pixels.isEmpty() || width() <= 0 || height() <= 0) {
        QImage empty(pixels, QImage::Format_ARGB32_Premultiplied);
        empty.fill(Qt::transparent);
        return empty;
    }
    const QImage &base = track(pixels);
    // The last picture is drawn over, not made anew: once the scene has copied it nothing else
    // shares it, and the painter's engine, which it keeps, is made once instead of per tick.
    if (m_arc.size() != pixels)
        m_arc = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&m_arc);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(0, 0, base);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(pixels.width() / width(), pixels.height() / height());
    const qreal share = std::clamp(std::isfinite(m_progress) ? m_progress : 0.0, 0.001, 1.0);
    painter.setPen(QPen(m_color, m_lineWidth, Qt::SolidLine, Qt::RoundCap));
    // Sixteenths of a degree, counter-clockwise from three o'clock: start at twelve, run clockwise.
    painter.drawArc(circle(), 90 * 16, -int(std::lround(share * 360 * 16)));
    return m_arc;
}

#include "moc_ProgressArc.cpp"
