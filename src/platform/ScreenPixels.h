#pragma once

// Between Qt's logical coordinates (QScreen geometries, window geometries) and the X root's
// pixels. Qt keeps each screen's native top-left corner as its logical top-left and scales only
// what lies inside the screen, so a point converts as origin + (point − origin) × ratio: scaling
// the whole rectangle would put anything on a second monitor beyond the root.

#include <QPoint>
#include <QRect>

class QScreen;

namespace ScreenPixels {

// The screen's own rectangle in root pixels.
QRect nativeGeometry(const QScreen *screen);
// A logical rectangle or point on `screen` (none: ratio 1) in root pixels.
QRect toNative(const QRect &logical, const QScreen *screen);
QPoint toNative(const QPoint &logical, const QScreen *screen);
// A rectangle of root pixels on `screen` in logical coordinates.
QRect toLogical(const QRect &native, const QScreen *screen);
// A point in root pixels in logical coordinates, through the screen whose pixels hold it (the
// primary one when none does).
QPoint toLogical(const QPoint &native);
// A logical rectangle in root pixels through the screen that holds most of it.
QRect toNative(const QRect &logical);

} // namespace ScreenPixels
