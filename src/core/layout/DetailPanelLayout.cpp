/*
 * Computes panel geometry from rectangles alone, with no state and no order of calls. place turns
 * usable area, anchor and card height into a frame and an arrow offset. keepsOpen tests the
 * pointer against anchor, panel and the band from corridor, so the band drawn and the band tested
 * agree.
 */
#include "layout/DetailPanelLayout.h"

#include <algorithm>

namespace DetailPanelLayout {

namespace {

bool containsHalfOpen(const QRectF &rect, QPointF point)
{
    // QRectF::contains would count the right and bottom edges too; here a span from 0 to 10 holds
    // 0 but not 10.
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

QRectF corridor(const QRectF &anchor, const QRectF &panel)
{
    const bool panelLeft = panel.center().x() < anchor.center().x();
    const QRectF &left = panelLeft ? panel : anchor;
    const QRectF &right = panelLeft ? anchor : panel;
    // An anchor ending at 200 and a panel starting at 210 give a band from 199 to 211.
    return { left.right() - 1, anchor.top(), std::max(right.left() - left.right(), 0.0) + 2, anchor.height() };
}

bool keepsOpen(QPointF mouse, const QRectF &anchor, const QRectF &panel)
{
    return containsHalfOpen(anchor, mouse) || containsHalfOpen(panel, mouse)
        || containsHalfOpen(corridor(anchor, panel), mouse);
}

std::optional<qsizetype> screenFor(const QRectF &anchor, const QList<QRectF> &screenFrames)
{
    if (screenFrames.isEmpty())
        return std::nullopt;
    const auto meets = std::find_if(screenFrames.cbegin(), screenFrames.cend(),
        [&anchor](const QRectF &frame) { return frame.intersects(anchor); });
    // Index 0 is valid because the empty list has already returned. A shared edge is no
    // intersection for QRectF.
    return meets == screenFrames.cend() ? 0 : meets - screenFrames.cbegin();
}

std::optional<Placement> place(
    const QRectF &usable, const QRectF &anchor, double sidebarEdge, bool dockedLeft, double cardHeight)
{
    // Written as a negation so that NaN is turned away along with zero and negative heights.
    if (!(cardHeight > 0))
        return std::nullopt;
    const double height = std::min(cardHeight, usable.height() - 2 * screenMargin);
    const double x = dockedLeft ? std::min(sidebarEdge, usable.right() - screenMargin - panelWidth)
                                : std::max(sidebarEdge - panelWidth, usable.left() + screenMargin);
    // Level with the anchor, lifted to keep clear of the bottom, then lowered to keep clear of
    // the top: a card taller than the screen shows its top part.
    const double top
        = std::max(usable.top() + screenMargin, std::min(anchor.top(), usable.bottom() - screenMargin - height));
    const QRectF frame(x, top, panelWidth, height);
    const double lo = frame.top() + arrowMargin;
    // On a panel 30 high the lower limit would be 8 and the upper one 22 from the top; std::clamp
    // needs them in order, so both become 22.
    const double hi = std::max(frame.bottom() - arrowMargin, lo);
    const double arrowY = std::clamp(anchor.center().y(), lo, hi);
    return Placement { frame, arrowY - frame.top() };
}

} // namespace DetailPanelLayout
