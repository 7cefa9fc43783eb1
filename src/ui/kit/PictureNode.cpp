/*
 * Builds and updates the scene-graph nodes that show an item's picture. Each builder takes the
 * item's previous node, keeps it if it is of the right kind and returns the node to use from then
 * on, so the caller must not hold on to the old pointer. Cache::node decides between the cheap
 * path, where place only moves the existing node, and the costly one, where the picture is drawn
 * and uploaded through image or banded.
 */
#include "kit/PictureNode.h"

#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGNinePatchNode>
#include <QSGRectangleNode>
#include <QSGRendererInterface>

#include <algorithm>
#include <cmath>

namespace PictureNode {

namespace {

// Takes over the old node: it is either returned or deleted. Null passes through both the cast and
// the delete, so a first call simply yields null and the caller creates a node.
template<typename Node> Node *reuse(QSGNode *old)
{
    if (auto *node = dynamic_cast<Node *>(old))
        return node;
    delete old;
    return nullptr;
}

// The bands of a banded picture, with the pixels each one shows, to compare the next picture with.
class BandedNode : public QSGNode
{
public:
    QSize picture;
    // Entry i holds the pixels of child node i; banded and placeBands index the children by it, so
    // both must grow together.
    QList<QImage> bands;
};

QSGImageNode *newImageNode(QQuickWindow &window)
{
    QSGImageNode *node = window.createImageNode();
    // The node deletes its texture when it gets another or is destroyed, so callers can set a new
    // one without freeing the last.
    node->setOwnsTexture(true);
    node->setFiltering(QSGTexture::Linear);
    return node;
}

void placeBands(BandedNode &node, const QRectF &rect)
{
    // Item units per picture row: 100 rows over a height of 50 give 0.5, so bands of 33, 33 and 34
    // rows start at 0, 16.5 and 33.
    const qreal unit = node.picture.height() > 0 ? rect.height() / node.picture.height() : 0;
    int top = 0;
    for (qsizetype i = 0; i < node.bands.size(); ++i) {
        const int rows = node.bands.at(i).height();
        auto *band = static_cast<QSGImageNode *>(node.childAtIndex(int(i)));
        const QRectF target(rect.x(), rect.y() + top * unit, rect.width(), rows * unit);
        // The software renderer repaints a band whose rectangle is set, even to the same one.
        if (band->rect() != target)
            band->setRect(target);
        top += rows;
    }
}

} // namespace

QSGNode *image(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect)
{
    QSGImageNode *node = reuse<QSGImageNode>(old);
    if (!node)
        node = newImageNode(window);
    node->setTexture(window.createTextureFromImage(image));
    node->setSourceRect(QRectF(QPointF(0, 0), image.size()));
    node->setRect(rect);
    return node;
}

QSGNode *banded(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect)
{
    // Bands as even as whole rows allow; a picture of another size starts afresh.
    BandedNode *node = reuse<BandedNode>(old);
    if (node && node->picture != image.size()) {
        // Deleting the parent also deletes its band nodes. With the size equal, the band count and
        // cuts below are the same as last time, so no surplus band can remain.
        delete node;
        node = nullptr;
    }
    if (!node) {
        node = new BandedNode;
        node->picture = image.size();
    }
    const int rows = image.height();
    const int count = std::max(1, (rows + maxBandRows - 1) / maxBandRows);
    for (int i = 0; i < count; ++i) {
        // Multiplying before dividing spreads the remainder: 100 rows make 3 bands, cut at 0, 33,
        // 66 and 100.
        const int top = i * rows / count;
        const QImage band = image.copy(0, top, image.width(), (i + 1) * rows / count - top);
        // Compares pixels; an equal band keeps its node and texture untouched.
        if (i < node->bands.size() && node->bands.at(i) == band)
            continue;
        QSGImageNode *child = nullptr;
        if (i < node->bands.size()) {
            child = static_cast<QSGImageNode *>(node->childAtIndex(i));
            node->bands[i] = band;
        } else {
            child = newImageNode(window);
            node->appendChildNode(child);
            node->bands.append(band);
        }
        child->setTexture(window.createTextureFromImage(band));
        child->setSourceRect(QRectF(QPointF(0, 0), band.size()));
    }
    // Runs even if no band changed, since new bands have no rectangle yet and the item may have
    // been resized.
    placeBands(*node, rect);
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
        if (picture->rect() != rect)
            picture->setRect(rect);
        return true;
    }
    if (auto *bands = dynamic_cast<BandedNode *>(node)) {
        placeBands(*bands, rect);
        return true;
    }
    if (auto *patch = dynamic_cast<QSGNinePatchNode *>(node)) {
        patch->setBounds(rect);
        // A nine-patch node applies changed bounds only on update.
        patch->update();
        return true;
    }
    // Null and the rectangle node of plain end here too, which makes Cache::node draw afresh.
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

QSGNode *Cache::node(QQuickItem &item, QSGNode *old, bool drawable, const std::function<QImage(const QSize &)> &draw,
    Cover cover, Update update)
{
    QQuickWindow *window = item.window();
    const qreal ratio = window ? window->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels(int(std::ceil(item.width() * ratio)), int(std::ceil(item.height() * ratio)));
    if (!drawable || pixels.isEmpty() || !window) {
        delete old;
        // With the node gone, the picture has to be drawn again once the item can be shown.
        m_valid = false;
        return nullptr;
    }
    // A width of 33 at ratio 1.25 is 41.25, rounded up to 42 pixels. WholePixels shows them 42 /
    // 1.25 = 33.6 wide, one to one but slightly past the item; Item squeezes them into 33.
    const QRectF rect = cover == Cover::WholePixels ? QRectF(0, 0, pixels.width() / ratio, pixels.height() / ratio)
                                                    : QRectF(0, 0, item.width(), item.height());
    // place comes last because it alters the node, and it fails if the scene graph no longer has
    // one. A resize that keeps the same whole pixel size only moves the picture.
    if (m_valid && pixels == m_size && place(old, rect))
        return old;
    m_valid = true;
    m_size = pixels;
    return update == Update::ChangedBands ? banded(*window, old, draw(pixels), rect)
                                          : image(*window, old, draw(pixels), rect);
}

void Cache::itemChanged(QQuickItem::ItemChange change)
{
    // A texture belongs to the window that created it, so the old node cannot serve another one.
    if (change == QQuickItem::ItemSceneChange || change == QQuickItem::ItemDevicePixelRatioHasChanged)
        m_valid = false;
}

} // namespace PictureNode
