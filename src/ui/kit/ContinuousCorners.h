#pragma once

// Rounded rectangles with continuous ("squircle") corners: the curvature ramps up along the
// edge instead of jumping at the start of a circular arc, which is the look of the product's
// cards and buttons.

#include <QPainterPath>
#include <QRectF>
#include <QSizeF>

namespace ContinuousCorners {

// The outline of the rectangle with corners of the given radius. When the rectangle is too
// small for the smooth corner to fit (pills, circles), the corners become circular arcs of at
// most half the shorter side.
QPainterPath path(const QRectF &rect, qreal radius);

// How far from each corner along its two edges the outline of `path` is curved; past that the
// edges are straight.
qreal extent(const QSizeF &size, qreal radius);

} // namespace ContinuousCorners
