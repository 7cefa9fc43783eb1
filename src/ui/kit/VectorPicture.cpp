/*
 * Draws an SVG from the resources as a masked picture that can swell for a breathing motion.
 * Setters that change the image drop the kept swells; setSwell() only asks for another frame.
 * updatePaintNode() leaves a picture that has not swollen to the base class; otherwise it rounds
 * the swell to a step, takes that image from `m_swells` or has renderSwollen() draw it, and hands
 * it to the scene node. render() and renderSwollen() share paint(), which scales, clips and masks.
 */
#include "kit/VectorPicture.h"

#include "kit/ContinuousCorners.h"
#include "kit/PictureNode.h"

#include <QFile>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSvgRenderer>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

// "qrc:/a.svg" becomes ":/a.svg", the form QFile opens. Other sources give an empty path and so an
// empty picture.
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
    forgetSwells();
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
    forgetSwells();
    redraw();
    Q_EMIT appearanceChanged();
}

void VectorPicture::setMask(Mask mask)
{
    if (mask == m_mask)
        return;
    m_mask = mask;
    forgetSwells();
    redraw();
    Q_EMIT appearanceChanged();
}

void VectorPicture::setCornerRadius(qreal radius)
{
    if (qFuzzyCompare(radius, m_cornerRadius))
        return;
    m_cornerRadius = radius;
    forgetSwells();
    redraw();
    Q_EMIT appearanceChanged();
}

void VectorPicture::setSwell(qreal swell)
{
    if (swell == m_swell)
        return;
    m_swell = swell;
    update();
    Q_EMIT swellChanged();
}

// Grows sideways about the centre and lifts upwards: 100 × 100 with swell 0.1 spans x -5 to 105
// and y -20 to 90. Edges are then rounded outwards to whole device pixels, so the texture can map
// to the screen one to one.
QRectF VectorPicture::swollen(const QSizeF &size, qreal swell, qreal ratio)
{
    const QRectF grown(
        -size.width() * swell / 2, -2 * size.height() * swell, size.width() * (1 + swell), size.height() * (1 + swell));
    return QRectF(QPointF(std::floor(grown.left() * ratio) / ratio, std::floor(grown.top() * ratio) / ratio),
        QPointF(std::ceil(grown.right() * ratio) / ratio, std::ceil(grown.bottom() * ratio) / ratio));
}

// Rounds to steps that move the top by 0.75 device pixels, so nearby swells share one image.
// Height 100 at ratio 2 gives 0.75 / 400 = 0.001875, and 0.01 becomes 5 steps, 0.009375. The lower
// bound of the divisor keeps a zero height from dividing by zero.
qreal VectorPicture::stepped(qreal swell, qreal height, qreal ratio)
{
    // The top rises by twice the swell of the height (see `swollen`).
    const qreal step = 0.75 / std::max(0.75, 2 * height * ratio);
    return std::round(swell / step) * step;
}

QImage VectorPicture::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    paint(image, QRectF(QPointF(0, 0), QSizeF(pixels)));
    return image;
}

QImage VectorPicture::renderSwollen(qreal swell, qreal ratio) const
{
    const QSizeF size(width(), height());
    const QRectF cover = swollen(size, swell, ratio);
    QImage image(
        QSize(qRound(cover.width() * ratio), qRound(cover.height() * ratio)), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const QRectF frame((-size.width() * swell / 2 - cover.left()) * ratio,
        (-2 * size.height() * swell - cover.top()) * ratio, size.width() * (1 + swell) * ratio,
        size.height() * (1 + swell) * ratio);
    paint(image, frame);
    return image;
}

void VectorPicture::paint(QImage &image, const QRectF &frame) const
{
    if (image.isNull() || frame.isEmpty() || m_svg.isEmpty())
        return;
    QSvgRenderer renderer(m_svg);
    if (!renderer.isValid())
        return;

    QSizeF picture = renderer.viewBoxF().size();
    if (picture.isEmpty())
        picture = frame.size();
    // A 200 × 100 picture in a 100 × 100 frame becomes 200 × 100 with Crop, its sides cut by the
    // clip below, and 100 × 50 otherwise; both are centred.
    picture.scale(frame.size(), m_fillMode == FillMode::Crop ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(frame.center() - QPointF(picture.width() / 2, picture.height() / 2), picture);

    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(frame);
    renderer.render(&painter, target);
    painter.setClipping(false);

    const QRectF whole(QPointF(0, 0), QSizeF(image.size()));
    if (m_mask == Mask::RoundedRect) {
        const qreal scale = width() > 0 ? frame.width() / width() : 1;
        // Drawn as a full image first: DestinationIn clears only pixels that are painted, so
        // filling the path directly would leave the corners standing.
        QImage shape(image.size(), QImage::Format_ARGB32_Premultiplied);
        shape.fill(Qt::transparent);
        QPainter shapePainter(&shape);
        shapePainter.setRenderHint(QPainter::Antialiasing);
        shapePainter.fillPath(ContinuousCorners::path(frame, m_cornerRadius * scale), Qt::black);
        shapePainter.end();
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.drawImage(0, 0, shape);
    } else if (m_mask == Mask::RadialFade) {
        // In a 200 × 100 frame the picture is opaque up to 40 from the centre and gone at 50;
        // beyond that the gradient stays transparent.
        const qreal radius = std::min(frame.width(), frame.height()) / 2;
        QRadialGradient fade(frame.center(), radius);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(0.8, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(whole, fade);
    }
}

// Has to run whenever something that goes into the image changes. Resetting `m_swellShown` also
// stops the next frame from reusing the node's picture and lets a picture at rest return to the
// base class.
void VectorPicture::forgetSwells()
{
    m_swells.clear();
    m_swellBytes = 0;
    m_swellShown = noSwellShown;
}

QSGNode *VectorPicture::updatePaintNode(QSGNode *old, UpdatePaintNodeData *data)
{
    // Once it has swollen, the picture at rest is one of the kept swells too, so that the end of
    // every breath does not draw the still picture again.
    if (m_swell == 0 && m_swellShown == noSwellShown)
        return PictureItem::updatePaintNode(old, data);
    QQuickWindow *window = this->window();
    if (!window || !drawable() || width() <= 0 || height() <= 0) {
        delete old;
        forgetSwells();
        forgetShown();
        return nullptr;
    }
    // An upright picture inside a scaled parent (a screen laid out on a design of another size)
    // is drawn at the size the window shows it, so that the renderer copies it pixel for pixel
    // instead of filtering every pixel on each step.
    qreal ratio = window->effectiveDevicePixelRatio();
    bool copied = false;
    if (m_upright) {
        bool mapped = false;
        const QTransform toScene = itemTransform(nullptr, &mapped);
        // Only moved and evenly scaled items qualify, since a turned or stretched one cannot be
        // copied pixel for pixel. Ratio 2 inside a parent scaled to 0.5 draws at 1.
        if (mapped && toScene.type() <= QTransform::TxScale && toScene.m11() > 0
            && qFuzzyCompare(toScene.m11(), toScene.m22())) {
            ratio *= toScene.m11();
            copied = true;
        }
    }
    // Must precede the test of `m_swellShown` below, because images for different ratios can have
    // the same key.
    if (ratio != m_swellRatio) {
        forgetSwells();
        m_swellRatio = ratio;
    }
    const qreal swell = stepped(m_swell, height(), ratio);
    const qint64 key = qRound64(swell * 1e6);
    const QRectF cover = swollen(size(), swell, ratio);
    const QSGTexture::Filtering filtering = copied ? QSGTexture::Nearest : QSGTexture::Linear;
    // Same swell again: the node is only placed, without a new picture. The filtering is set
    // anyway, as `m_upright` may have changed at an equal ratio.
    if (old && key == m_swellShown && PictureNode::place(old, cover)) {
        static_cast<QSGImageNode *>(old)->setFiltering(filtering);
        return old;
    }
    // A breath passes the same few swells again and again: those drawn first stay while they fit.
    QImage picture = m_swells.value(key);
    if (picture.isNull()) {
        picture = renderSwollen(swell, ratio);
        // Nothing is evicted: a swell that no longer fits the budget is shown, but drawn anew the
        // next time it comes up.
        if (m_swellBytes + picture.sizeInBytes() <= maxSwellBytes) {
            m_swells.insert(key, picture);
            m_swellBytes += picture.sizeInBytes();
        }
    }
    forgetShown();
    m_swellShown = key;
    QSGNode *node = PictureNode::image(*window, old, picture, cover);
    static_cast<QSGImageNode *>(node)->setFiltering(filtering);
    return node;
}

void VectorPicture::setUpright(bool upright)
{
    if (upright == m_upright)
        return;
    m_upright = upright;
    update();
    Q_EMIT uprightChanged();
}

void VectorPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    // Moving the item keeps the images; only a new size makes them wrong.
    if (newGeometry.size() != oldGeometry.size())
        forgetSwells();
    PictureItem::geometryChange(newGeometry, oldGeometry);
}

void VectorPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        forgetSwells();
    PictureItem::itemChange(change, value);
}

#include "moc_VectorPicture.cpp"
