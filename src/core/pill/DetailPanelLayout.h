#pragma once

// The geometry that keeps a detail card open while the pointer travels from the element it
// belongs to (its anchor) over to the card's panel.

#include <QPointF>
#include <QRectF>

namespace DetailPanelLayout {

// On the anchor, on the panel, or in the corridor between them: the band at the anchor's height
// across the gap, one point wider on each side (two points wide when they overlap
// horizontally). Containment is half-open.
bool keepsOpen(QPointF mouse, const QRectF &anchor, const QRectF &panel);

// The corridor itself, for drawing and tests.
QRectF corridor(const QRectF &anchor, const QRectF &panel);

} // namespace DetailPanelLayout
