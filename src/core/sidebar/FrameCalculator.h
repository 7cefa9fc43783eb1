#pragma once

// Where another application's window must go so that it no longer covers the strip reserved for
// the sidebar: beside the strip, narrowed to end at it, or nowhere. Works in any space in which x
// grows to the right, as long as all inputs share it; y and height are never changed.

#include <QList>
#include <QRectF>
#include <QSizeF>

#include <optional>

namespace FrameCalculator {

// `screens` are the full frames of all displays in the system's order; only the width of
// `minSize` matters. Nothing when the window should stay where it is.
std::optional<QRectF> targetFrame(
    const QRectF &window, const QRectF &strip, const QList<QRectF> &screens, QSizeF minSize, bool canResize);

} // namespace FrameCalculator
