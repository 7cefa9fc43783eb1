/*
 * Loading and painting are split here: a worker thread reads and crops the file to the item's size
 * in device pixels, and render() later fills the rounded outline with the result. Path, size,
 * window and pixel-ratio changes all lead to load(), which decides whether a new read is due,
 * while radius and shade changes only repaint. Finished reads come back to the item's thread
 * through a watcher and enter through setPicture(). A generation counter ties each read to the
 * request that began it, so a late result cannot replace a newer one.
 */
#include "RoundedPicture.h"

#include "kit/ContinuousCorners.h"

#include <QFutureWatcher>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickWindow>
#include <QtConcurrent/QtConcurrentRun>

#include <cmath>

namespace {

// The file scaled to cover `size` (device pixels) and cropped to it around its centre; null
// when it cannot be read. A large photo is decoded at the reduced size, not in full.
QImage coverPicture(const QString &path, QSize size)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    // The reader gives the size as stored, before any rotation from the metadata, and the scaled
    // size is applied before that rotation too. So the factor is worked out on the turned size but
    // applied to the stored one. A 4000x3000 photo turned by 90 degrees shows as 3000x4000; for a
    // 300x300 target the factor is max(0.1, 0.075) = 0.1, the decode is 400x300, and it turns into
    // 300x400.
    const QSize stored = reader.size();
    const bool turned = reader.transformation().testFlag(QImageIOHandler::TransformationRotate90);
    const QSize shown = turned ? stored.transposed() : stored;
    if (shown.isValid() && !shown.isEmpty()) {
        const qreal factor = std::max(qreal(size.width()) / shown.width(), qreal(size.height()) / shown.height());
        if (factor < 1)
            reader.setScaledSize(
                QSize(int(std::ceil(stored.width() * factor)), int(std::ceil(stored.height() * factor))));
    }
    const QImage read = reader.read();
    if (read.isNull())
        return {};
    // Still needed after a reduced decode, since rounding up can leave a spare pixel; it also
    // enlarges small pictures and handles formats that report no size beforehand.
    const QImage covering
        = read.size() == size ? read : read.scaled(size, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const QRect middle(QPoint((covering.width() - size.width()) / 2, (covering.height() - size.height()) / 2), size);
    return covering.copy(middle).convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace

RoundedPicture::RoundedPicture(QQuickItem *parent)
    : PictureItem(parent)
{ }

void RoundedPicture::setPath(const QString &path)
{
    if (m_path == path)
        return;
    m_path = path;
    Q_EMIT pathChanged();
    load();
}

void RoundedPicture::setRadius(qreal radius)
{
    if (qFuzzyCompare(m_radius, radius))
        return;
    m_radius = radius;
    redraw();
    Q_EMIT radiusChanged();
}

void RoundedPicture::setShadeHeight(qreal height)
{
    if (qFuzzyCompare(m_shadeHeight, height))
        return;
    m_shadeHeight = height;
    redraw();
    Q_EMIT shadeHeightChanged();
}

void RoundedPicture::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    PictureItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        load();
}

void RoundedPicture::itemChange(ItemChange change, const ItemChangeData &value)
{
    PictureItem::itemChange(change, value);
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        load();
}

void RoundedPicture::load()
{
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize size = (QSizeF(width(), height()) * ratio).toSize();
    // Raising the generation makes a read under way stale, and clearing the loaded path and size
    // lets the same file be read again once the item has an area.
    if (m_path.isEmpty() || size.isEmpty()) {
        // Not shown: nothing read, and nothing kept.
        ++m_generation;
        m_loadedPath.clear();
        m_loadedSize = {};
        setPicture({});
        return;
    }
    // The request is recorded when the read starts, not when it succeeds, so an unreadable file is
    // not tried again until the path or pixel size changes.
    if (m_path == m_loadedPath && size == m_loadedSize)
        return;
    // A new size keeps the picture in hand, stretched, until the new one is read.
    if (m_path != m_loadedPath)
        setPicture({});
    m_loadedPath = m_path;
    m_loadedSize = size;
    const quint64 generation = ++m_generation;
    // The watcher goes with this item; a read still running then ends unheard.
    auto *watcher = new QFutureWatcher<QImage>(this);
    // Connected before the future is set, so that even a very quick read is heard. If a resize
    // starts read 2 while read 1 runs, read 1 finds 1 != 2 and is dropped, whichever ends first.
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, generation] {
        watcher->deleteLater();
        if (generation == m_generation)
            setPicture(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(coverPicture, m_path, size));
}

void RoundedPicture::setPicture(const QImage &picture)
{
    // ready() is derived from m_picture, so the old value has to be taken before the assignment;
    // swapping one picture for another emits nothing.
    const bool wasReady = ready();
    m_picture = picture;
    redraw();
    if (ready() != wasReady)
        Q_EMIT readyChanged();
}

QImage RoundedPicture::render(const QSize &pixels) const
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    if (m_picture.isNull() || pixels.isEmpty() || width() <= 0 || height() <= 0)
        return image;
    QPainter painter(&image);
    painter.scale(pixels.width() / width(), pixels.height() / height());
    // Filling the shape with the picture gives smooth corners; a clip path would not be.
    QBrush brush(m_picture);
    // Maps picture pixels to item units. A 200 pixel wide picture on an item 100 wide gets 0.5,
    // which the painter's scale of 2 cancels, so pixels land one to one.
    brush.setTransform(QTransform::fromScale(width() / m_picture.width(), height() / m_picture.height()));
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brush);
    const QPainterPath shape = ContinuousCorners::path(QRectF(0, 0, width(), height()), m_radius);
    painter.drawPath(shape);
    if (m_shadeHeight > 0) {
        // The gradient continues its end colours, so above its start it stays clear and the whole
        // shape can be filled again.
        QLinearGradient shade(0, height() - m_shadeHeight, 0, height());
        shade.setColorAt(0, Qt::transparent);
        shade.setColorAt(1, QColor(0, 0, 0, 153));
        painter.setBrush(shade);
        painter.drawPath(shape);
    }
    return image;
}

#include "moc_RoundedPicture.cpp"
