/*
 * Pure rectangle arithmetic for docking: a drop point is matched to a display first, and the edge
 * is then chosen from that display's centre. The inputs must share one coordinate space.
 */
#include "sidebar/SidebarGeometry.h"

#include <cmath>

namespace SidebarGeometry {

bool containsHalfOpen(const QRectF &rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

namespace {

double distance(const QRectF &rect, QPointF point)
{
    // At most one of the outer terms is positive; between the two sides both are at most zero, so
    // the axis adds nothing.
    const double dx = std::max({ rect.left() - point.x(), 0.0, point.x() - rect.right() });
    const double dy = std::max({ rect.top() - point.y(), 0.0, point.y() - rect.bottom() });
    return std::hypot(dx, dy);
}

} // namespace

std::optional<DropTarget> dropTarget(QPointF point, const QList<QRectF> &screens)
{
    if (screens.isEmpty())
        return std::nullopt;
    qsizetype target = -1;
    for (qsizetype i = 0; i < screens.size() && target < 0; ++i) {
        if (containsHalfOpen(screens[i], point))
            target = i;
    }
    // A point in a gap, or on the outermost right or bottom border, lies in no display by the
    // half-open test.
    if (target < 0) {
        target = 0;
        double best = distance(screens[0], point);
        for (qsizetype i = 1; i < screens.size(); ++i) {
            const double d = distance(screens[i], point);
            // The strict comparison keeps the earlier display on a tie.
            if (d < best) {
                best = d;
                target = i;
            }
        }
    }
    const SidebarEdge edge = point.x() < screens[target].center().x() ? SidebarEdge::Left : SidebarEdge::Right;
    return DropTarget { target, edge };
}

QRectF frame(const QRectF &usable, SidebarEdge edge, double width)
{
    const double x = edge == SidebarEdge::Right ? usable.right() - width : usable.left();
    return { x, usable.top(), width, usable.height() };
}

} // namespace SidebarGeometry
