#include "kit/VectorPicture.h"

#include "kit/ContinuousCorners.h"
#include "kit/PictureNode.h"

#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QString pictureResource(const QString &source)
{
    if (source.startsWith(u":/"_s))
        return source;
    if (source.startsWith(u"qrc:/"_s))
        return source.mid(3);
    return {};
}

} // namespace

VectorPicture::VectorPicture(QQuickItem *parent)
    : PictureItem(parent)
{ }

void VectorPicture::setSource(const QString &source)
{
    if (source == m_source)
        return;
    m_source = source;
    m_svg.clear();
    if (const QString path = pictureResource(source); !path.isEmpty()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            m_svg = file.readAll();
    }
    redraw();
    Q_EMIT sourceChanged();
}

void VectorPicture::setFillMode(FillMode mode)
{
    if (mode == m_fillMode)
        return;
    m_fillMode = mode;
    redraw();
    Q_EMIT appearanceChanged();
}

void VectorPicture::setMask(Mask mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    redraw();
    Q_EMIT appearanceChanged();
}

void VectorPicture::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    redraw();
    Q_EMIT appearanceChanged();
}

QImage VectorPicture::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (pixels.isEmpty() || m_svg.isEmpty())
        return image;
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid())
        return image;

    const QSizeF frame(pixels);
    QSizeF picture = renderer.viewBoxF().size();
    if (picture.isEmpty())
        picture = frame;
    picture.scale(frame, m_fillMode == FillMode::Crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((frame.width() - picture.width()) / 2, (frame.height() - picture.height()) / 2), picture);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    renderer.render(&painter, target);

    const QRectF bounds(QPointF(0, 0), frame);
    if (m_mask == Mask::RoundedRect) {
        const qreal scale = width() > 0 ? frame.width() / width() : 1;
        QImage shape(pixels, QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.fillPath(ContinuousCorners::path(bounds, m_cornerRadius * scale), Qt::black);
        shapePainter.end();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, shape);
    } else if (m_mask == Mask::RadialFade) {
        const qreal radius = std::min(frame.width(), frame.height()) / 2;
        QRadialGradient fade(bounds.center(), radius);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(0.8, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(bounds, fade);
    }
    return image;
}

#include "moc_VectorPicture.cpp"
