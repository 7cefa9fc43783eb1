/*
 * Ties a picture cache to the item's callbacks: redraw and itemChange invalidate it, and
 * updatePaintNode asks it for a node, calling render only when the cached picture no longer fits.
 */
#include "kit/PictureItem.h"

PictureItem::PictureItem(QQuickItem *parent, PictureNode::Cache::Cover cover, PictureNode::Cache::Update update)
    : QQuickItem(parent)
    , m_cover(cover)
    , m_update(update)
{
    setFlag(ItemHasContents);
}

void PictureItem::redraw()
{
    m_shown.invalidate();
    update();
}

QSGNode *PictureItem::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    return m_shown.node(
        *this, old, drawable(), [this](const QSize &pixels) { return render(pixels); }, m_cover, m_update);
}

void PictureItem::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // The node's rectangle is in item coordinates, so a mere move needs no update.
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void PictureItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    m_shown.itemChanged(change);
    QQuickItem::itemChange(change, value);
}

#include "moc_PictureItem.cpp"
