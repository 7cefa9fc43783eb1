/*
 * Tests the pointer against three rectangles: anchor, panel and the corridor computed between
 * them.
 */
#include "pill/DetailPanelLayout.h"

#include <algorithm>

namespace DetailPanelLayout {

namespace {

// QRectF::contains also accepts the right and bottom edges, so the half-open test is written out.
bool containsHalfOpen(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

} // namespace

QRectF corridor(const QRectF &anchor, const QRectF &panel)
{
    const bool panelLeft = panel.center().x() < anchor.center().x();
    const QRectF &left = panelLeft ? panel : anchor;
    const QRectF &right = panelLeft ? anchor : panel;
    // With the left one ending at 150 and the right one starting at 170, the band runs from 149 to
    // 171. When they overlap the gap counts as 0, which leaves the width of 2.
    return { left.right() - 1, anchor.top(), std::max(right.left() - left.right(), 0.0) + 2, anchor.height() };
}

bool keepsOpen(QPointF mouse, const QRectF &anchor, const QRectF &panel)
{
    return containsHalfOpen(anchor, mouse) || containsHalfOpen(panel, mouse)
        || containsHalfOpen(corridor(anchor, panel), mouse);
}

} // namespace DetailPanelLayout
