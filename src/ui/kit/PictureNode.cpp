#include "kit/PictureNode.h"

#include <QImage>
#include <QMarginsF>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNinePatchNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

#include <cmath>

namespace PictureNode {

namespace {

template<typename Node> Node *reuse(QSGNode *old)
{
    if (auto *node = dynamic_cast<Node *>(old))
        return node;
    delete old;
    return nullptr;
}

} // namespace

QSGNode *image(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect)
{
    QSGImageNode *node = reuse<QSGImageNode>(old);
    if (!node) {
        node = window.createImageNode();
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setTexture(window.createTextureFromImage(image));
    node->setSourceRect(QRectF(QPointF(0, 0), image.size()));
    node->setRect(rect);
    return node;
}

QSGNode *stretched(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect, const QMarginsF &fixed)
{
    QSGNinePatchNode *node = reuse<QSGNinePatchNode>(old);
    if (!node)
        node = window.createNinePatchNode();
    // The node owns the texture from here on.
    node->setTexture(window.createTextureFromImage(image));
    node->setDevicePixelRatio(image.devicePixelRatio());
    node->setPadding(fixed.left(), fixed.top(), fixed.right(), fixed.bottom());
    node->setBounds(rect);
    node->update();
    return node;
}

bool place(QSGNode *node, const QRectF &rect)
{
    if (auto *picture = dynamic_cast<QSGImageNode *>(node)) {
        picture->setRect(rect);
        return true;
    }
    if (auto *patch = dynamic_cast<QSGNinePatchNode *>(node)) {
        patch->setBounds(rect);
        patch->update();
        return true;
    }
    return false;
}

QSGNode *plain(QQuickWindow &window, QSGNode *old, const QColor &colour, const QRectF &rect)
{
    QSGRectangleNode *node = reuse<QSGRectangleNode>(old);
    if (!node)
        node = window.createRectangleNode();
    node->setColor(colour);
    node->setRect(rect);
    return node;
}

bool canStretch(const QQuickWindow &window, qreal ratio)
{
    return window.rendererInterface()->graphicsApi() != QSGRendererInterface::Software || qFuzzyCompare(ratio, 1.0);
}

QSGNode *Cache::node(
    QQuickItem &item, QSGNode *old, bool drawable, const std::function<QImage(const QSize &)> &draw, Cover cover)
{
    QQuickWindow *window = item.window();
    const qreal ratio = window ? window->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(item.width() * ratio)), int(std::ceil(item.height() * ratio)));
    if (!drawable || pixels.isEmpty() || !window) {
        delete old;
        m_valid = false;
        return nullptr;
    }
    const QRectF rect = cover == Cover::WholePixels ? QRectF(0, 0, pixels.width() / ratio, pixels.height() / ratio)
                                                    : QRectF(0, 0, item.width(), item.height());
    if (m_valid && pixels == m_size && place(old, rect))
        return old;
    m_valid = true;
    m_size = pixels;
    return image(*window, old, draw(pixels), rect);
}

void Cache::itemChanged(QQuickItem::ItemChange change)
{
    if (change == QQuickItem::ItemSceneChange || change == QQuickItem::ItemDevicePixelRatioHasChanged)
        m_valid = false;
}

} // namespace PictureNode
