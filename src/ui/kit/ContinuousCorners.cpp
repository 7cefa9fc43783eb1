#include "kit/ContinuousCorners.h"

#include <algorithm>
#include <array>

namespace ContinuousCorners {

namespace {

// How far along each edge the smoothed corner reaches, in radii.
constexpr qreal reach = 1.52866483;

struct Corner
{
    QPointF at; // the rectangle's corner
    QPointF incoming; // unit direction of the edge that arrives at the corner
    QPointF outgoing; // unit direction of the edge that leaves it
};

// One smoothed corner, as offsets `back` along the incoming edge and `along` the outgoing one.
void addCorner(QPainterPath &path, const Corner &c, qreal r)
{
    const auto p = [&](qreal back, qreal along) { return c.at - c.incoming * back * r + c.outgoing * along * r; };
    path.lineTo(p(reach, 0));
    path.cubicTo(p(1.08849323, 0), p(0.86840689, 0.02185291), p(0.66993427, 0.06549600));
    path.lineTo(p(0.63149399, 0.07491100));
    path.cubicTo(p(0.37282392, 0.16905899), p(0.16905899, 0.37282392), p(0.07491100, 0.63149399));
    path.lineTo(p(0.06549600, 0.66993427));
    path.cubicTo(p(0.02185291, 0.86840689), p(0, 1.08849323), p(0, reach));
}

} // namespace

QPainterPath path(const QRectF &rect, qreal radius)
{
    QPainterPath result;
    if (rect.isEmpty())
        return result;
    const qreal shorter = std::min(rect.width(), rect.height());
    const qreal r = std::max<qreal>(radius, 0);
    if (r <= 0) {
        result.addRect(rect);
        return result;
    }
    if (r * reach > shorter / 2) {
        const qreal circular = std::min(r, shorter / 2);
        result.addRoundedRect(rect, circular, circular);
        return result;
    }
    const std::array<Corner, 4> corners { {
        { rect.topRight(), { 1, 0 }, { 0, 1 } },
        { rect.bottomRight(), { 0, 1 }, { -1, 0 } },
        { rect.bottomLeft(), { -1, 0 }, { 0, -1 } },
        { rect.topLeft(), { 0, -1 }, { 1, 0 } },
    } };
    result.moveTo(rect.left() + r * reach, rect.top());
    for (const Corner &corner : corners)
        addCorner(result, corner, r);
    result.closeSubpath();
    return result;
}

qreal extent(const QSizeF &size, qreal radius)
{
    if (size.isEmpty() || radius <= 0)
        return 0;
    const qreal half = std::min(size.width(), size.height()) / 2;
    return radius * reach > half ? std::min(radius, half) : radius * reach;
}

} // namespace ContinuousCorners
