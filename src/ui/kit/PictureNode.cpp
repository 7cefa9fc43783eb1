#include "kit/PictureNode.h"

#include <QImage>
#include <QMarginsF>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNinePatchNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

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

} // namespace PictureNode
