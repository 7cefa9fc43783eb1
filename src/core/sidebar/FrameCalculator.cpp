/*
 * Works out where a window must go so that a strip at the side of its display no longer covers it.
 * The geometry is written for a strip on the right; one on the left is mirrored, solved the same
 * way and mirrored back. No result means that the window should be left alone.
 */
#include "sidebar/FrameCalculator.h"

#include <algorithm>
#include <cmath>

namespace FrameCalculator {

namespace {

// Overlaps up to this area are rounding, not covering.
constexpr double negligibleArea = 0.5;
// Differences below this are another application's rounding; acting on them would never end.
constexpr double tolerance = 0.5;

double overlapArea(const QRectF &a, const QRectF &b)
{
    const double w = std::min(a.right(), b.right()) - std::max(a.left(), b.left());
    const double h = std::min(a.bottom(), b.bottom()) - std::max(a.top(), b.top());
    return w > 0 && h > 0 ? w * h : 0;
}

// The display with the largest share of `rect`; ties go to the earlier one.
qsizetype displayOf(const QRectF &rect, const QList<QRectF> &screens)
{
    // Needs at least one display; targetFrame() rules out an empty list before calling.
    qsizetype best = 0;
    double bestArea = overlapArea(screens[0], rect);
    for (qsizetype i = 1; i < screens.size(); ++i) {
        const double area = overlapArea(screens[i], rect);
        if (area > bestArea) {
            bestArea = area;
            best = i;
        }
    }
    return best;
}

// Reflects about x = 0, so the old right edge becomes the new left one; applying it twice restores
// the rectangle.
QRectF mirrored(const QRectF &r)
{
    return { -r.right(), r.top(), r.width(), r.height() };
}

} // namespace

std::optional<QRectF> targetFrame(
    const QRectF &window, const QRectF &strip, const QList<QRectF> &screens, QSizeF minSize, bool canResize)
{
    if (overlapArea(window, strip) <= negligibleArea || screens.isEmpty())
        return std::nullopt;
    const qsizetype stripScreen = displayOf(strip, screens);
    // displayOf() falls back to index 0 when nothing overlaps, so a strip lying off all displays
    // is caught here.
    if (overlapArea(screens[stripScreen], strip) <= 0)
        return std::nullopt;
    if (screens[displayOf(window, screens)] != screens[stripScreen])
        return std::nullopt;

    const QRectF &s = screens[stripScreen];
    // After mirroring, the strip's centre lies right of the display's, so the recursion goes one
    // level deep.
    if (strip.center().x() < s.center().x()) {
        QList<QRectF> flipped;
        flipped.reserve(screens.size());
        for (const QRectF &screen : screens)
            flipped.append(mirrored(screen));
        const auto target = targetFrame(mirrored(window), mirrored(strip), flipped, minSize, canResize);
        return target ? std::optional(mirrored(*target)) : std::nullopt;
    }

    const double m = minSize.width();
    const double free = strip.left() - s.left();
    double x = 0;
    double width = 0;
    // A window that fits, or cannot be resized, is only moved, at most to the display's left edge.
    if (!canResize || window.width() <= free) {
        x = std::max(strip.left() - window.width(), s.left());
        width = window.width();
    } else {
        // The left edge is kept if the minimum width still fits before the strip. With the display
        // from 0, the strip at 900, a minimum of 400 and a window 950 wide at 600, x becomes 500
        // and the width 400.
        x = std::max(window.left(), s.left());
        x = std::min(x, strip.left() - m);
        x = std::max(x, s.left());
        width = std::max(strip.left() - x, m);
    }
    if (std::abs(x - window.left()) < tolerance && std::abs(width - window.width()) < tolerance)
        return std::nullopt;
    return QRectF(x, window.top(), width, window.height());
}

} // namespace FrameCalculator
