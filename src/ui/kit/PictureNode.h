#pragma once

// Scene-graph nodes for items that draw themselves once into a small image. Compared with a
// painted item, the renderer keeps one texture of the image's size per item instead of a
// full-size pixmap (and, on the software renderer, the copy it makes whenever the item repaints),
// and moving, scaling or resizing the item never repaints it.

#include <QQuickItem>
#include <QSize>

#include <functional>

class QColor;
class QImage;
class QMarginsF;
class QQuickWindow;
class QRectF;
class QSGNode;

namespace PictureNode {

// A node that shows `image` over `rect`, smoothly filtered when scaled. `old` is reused when it
// is a node of this kind and deleted otherwise. The image's device pixel ratio is ignored: `rect`
// is in the item's coordinates.
QSGNode *image(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect);

// Shows `image` over `rect` as horizontal bands of at most `maxBandRows` rows of the image, each
// a node of its own. `old`, a node of this kind, keeps the bands whose pixels are unchanged, so
// the renderer repaints only the rows that did change. The software renderer splits a fill of
// 96 rows or more across a thread pool; a repaint confined to one band stays on its own thread.
constexpr int maxBandRows = 48;
QSGNode *banded(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect);

// Shows `image` over `rect`, drawing the parts within `fixed` (item coordinates) at its own size
// and stretching only the one row and column between them.
QSGNode *stretched(QQuickWindow &window, QSGNode *old, const QImage &image, const QRectF &rect, const QMarginsF &fixed);

// Moves a picture made by `image`, `banded` or `stretched` to `rect` without touching its
// textures; false when `node` is none of these.
bool place(QSGNode *node, const QRectF &rect);

// A rectangle of one colour, which needs no texture at all.
QSGNode *plain(QQuickWindow &window, QSGNode *old, const QColor &colour, const QRectF &rect);

// Whether the renderer can stretch a picture at this ratio without scaling its fixed parts (the
// software renderer draws them only at one pixel per unit).
bool canStretch(const QQuickWindow &window, qreal ratio);

// The picture an item draws of itself, kept while it fits: drawn again only when the look, the
// item's size in device pixels, its window or the window's pixel ratio changes. Moving, scaling
// and fading the item keep it.
class Cache
{
public:
    // How the picture covers the item: its own rectangle, or one snapped to whole device pixels
    // so that thin strokes stay sharp.
    enum class Cover { Item, WholePixels };
    // How a new picture replaces the old one: as a whole, or only in the bands that changed
    // (for a picture that changes often, a little at a time).
    enum class Update { Whole, ChangedBands };

    // The node to show for `item`: `old`, moved over the item, while the picture still fits;
    // otherwise a node of `draw(pixels)`. None while the item has no window or no size, or while
    // `drawable` is false.
    QSGNode *node(QQuickItem &item, QSGNode *old, bool drawable, const std::function<QImage(const QSize &)> &draw,
        Cover cover = Cover::Item, Update update = Update::Whole);

    // The look changed: the next node draws again.
    void invalidate() { m_valid = false; }

    // For the item's `itemChange`: another window or pixel ratio draws again.
    void itemChanged(QQuickItem::ItemChange change);

private:
    QSize m_size;
    bool m_valid = false;
};

} // namespace PictureNode
