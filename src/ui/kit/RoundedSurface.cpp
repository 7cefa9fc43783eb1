#include "kit/RoundedSurface.h"

#include "kit/ContinuousCorners.h"
#include "kit/PictureNode.h"

#include <QLinearGradient>
#include <QMarginsF>
#include <QPainter>
#include <QQuickWindow>

#include <cmath>
#include <vector>

namespace {

// A run of the image's pixels taken from the whole surface's, along one axis.
struct Run
{
    int from; // in the whole surface
    int to; // in the image
    int length;
};

// Stretched: the first `fixed` pixels and the one after them, then the last `fixed` pixels.
std::vector<Run> runs(int whole, bool stretched, int fixed)
{
    if (!stretched)
        return { { 0, 0, whole } };
    return { { 0, 0, fixed + 1 }, { whole - fixed, fixed + 1, fixed } };
}

} // namespace

RoundedSurface::RoundedSurface(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
}

template<typename T> void RoundedSurface::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    m_pictureValid = false;
    update();
    Q_EMIT appearanceChanged();
}

void RoundedSurface::setRadius(qreal radius)
{
    assign(m_radius, radius);
}

void RoundedSurface::setColor(const QColor &color)
{
    assign(m_color, color);
}

void RoundedSurface::setBorderColor(const QColor &color)
{
    assign(m_borderColor, color);
}

void RoundedSurface::setBorderWidth(qreal width)
{
    assign(m_borderWidth, width);
}

void RoundedSurface::setHighlightColor(const QColor &color)
{
    assign(m_highlightColor, color);
}

void RoundedSurface::paint(QPainter *painter, const QSizeF &size) const
{
    const QRectF bounds(QPointF(0, 0), size);
    if (bounds.isEmpty())
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(Qt::NoPen);
    if (m_color.alpha() > 0) {
        painter->setBrush(m_color);
        painter->drawPath(ContinuousCorners::path(bounds, m_radius));
    }
    painter->setBrush(Qt::NoBrush);
    // A rim inside the shape: the outline of the shape shrunk by half the line width.
    const auto rim = [&](qreal inset, qreal lineWidth, const QBrush &brush) {
        const qreal half = inset + lineWidth / 2;
        const QRectF inner = bounds.adjusted(half, half, -half, -half);
        painter->setPen(QPen(brush, lineWidth));
        painter->drawPath(ContinuousCorners::path(inner, std::max<qreal>(m_radius - half, 0)));
    };
    if (m_borderWidth > 0 && m_borderColor.alpha() > 0)
        rim(0, m_borderWidth, m_borderColor);
    if (m_highlightColor.alpha() > 0) {
        QLinearGradient fade(0, 0, 0, size.height() / 2);
        fade.setColorAt(0, m_highlightColor);
        fade.setColorAt(1, Qt::transparent);
        rim(1, 1, fade);
    }
}

bool RoundedSurface::Plan::operator==(const Plan &other) const
{
    // `whole` only says where the picture goes: a stretched surface keeps its picture when resized.
    return image == other.image && stretchX == other.stretchX && stretchY == other.stretchY && fixed == other.fixed
        && reach == other.reach && phase == other.phase;
}

RoundedSurface::Plan RoundedSurface::plan(qreal ratio, bool canStretch) const
{
    const QSizeF logical = size();
    Plan plan;
    plan.whole = QSize(int(std::ceil(logical.width() * ratio)), int(std::ceil(logical.height() * ratio)));
    const qreal reach = ContinuousCorners::extent(logical, m_radius);
    const bool highlight = m_highlightColor.alpha() > 0;
    // Past the corners and the rims, every row (column) of the surface is the same. A rim's
    // shape is its own: inside a pill with circular ends it may be a smooth corner that reaches
    // further along the edge.
    const auto rimReach = [&](qreal inset, qreal lineWidth) {
        const qreal half = inset + lineWidth / 2;
        const QSizeF inner = logical - QSizeF(2 * half, 2 * half);
        return std::max(
            inset + lineWidth, half + ContinuousCorners::extent(inner, std::max<qreal>(m_radius - half, 0)));
    };
    qreal edge = reach;
    if (m_borderWidth > 0)
        edge = std::max(edge, rimReach(0, m_borderWidth));
    if (highlight)
        edge = std::max(edge, rimReach(1, 1));
    plan.fixed = int(std::ceil(edge * ratio)) + 1;
    const int stretchable = 2 * plan.fixed + 1;
    plan.stretchX = canStretch && plan.whole.width() > stretchable;
    // The highlight fades over the upper half: its sides differ from row to row.
    plan.stretchY = canStretch && !highlight && plan.whole.height() > stretchable;
    plan.image
        = QSize(plan.stretchX ? stretchable : plan.whole.width(), plan.stretchY ? stretchable : plan.whole.height());
    plan.reach = int(std::lround(reach * 16));
    plan.phase = QPoint(int(std::lround((plan.whole.width() - logical.width() * ratio) * 16)),
        int(std::lround((plan.whole.height() - logical.height() * ratio) * 16)));
    return plan;
}

QImage RoundedSurface::picture(const Plan &plan, qreal ratio) const
{
    QImage image(plan.image, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    for (const Run &x : runs(plan.whole.width(), plan.stretchX, plan.fixed)) {
        for (const Run &y : runs(plan.whole.height(), plan.stretchY, plan.fixed)) {
            painter.save();
            painter.setClipRect(QRect(x.to, y.to, x.length, y.length));
            painter.translate(x.to - x.from, y.to - y.from);
            painter.scale(ratio, ratio);
            paint(&painter, size());
            painter.restore();
        }
    }
    painter.end();
    image.setDevicePixelRatio(ratio);
    return image;
}

QSGNode *RoundedSurface::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const bool rim = m_borderWidth > 0 && m_borderColor.alpha() > 0;
    const bool highlight = m_highlightColor.alpha() > 0;
    if (size().isEmpty() || !window() || (m_color.alpha() == 0 && !rim && !highlight)) {
        delete old;
        m_pictureValid = false;
        return nullptr;
    }
    QQuickWindow &scene = *window();
    if (m_radius <= 0 && !rim && !highlight) {
        m_pictureValid = false;
        return PictureNode::plain(scene, old, m_color, QRectF(QPointF(0, 0), size()));
    }
    const qreal ratio = scene.effectiveDevicePixelRatio();
    const Plan next = plan(ratio, PictureNode::canStretch(scene, ratio));
    const QRectF rect(0, 0, next.whole.width() / ratio, next.whole.height() / ratio);
    if (m_pictureValid && next == m_plan && PictureNode::place(old, rect))
        return old;
    m_plan = next;
    m_pictureValid = true;
    const QImage image = picture(next, ratio);
    if (!next.stretchX && !next.stretchY)
        return PictureNode::image(scene, old, image, rect);
    const qreal fixedX = next.stretchX ? next.fixed / ratio : 0;
    const qreal fixedY = next.stretchY ? next.fixed / ratio : 0;
    return PictureNode::stretched(scene, old, image, rect, QMarginsF(fixedX, fixedY, fixedX, fixedY));
}

void RoundedSurface::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size())
        update();
}

void RoundedSurface::itemChange(ItemChange change, const ItemChangeData &value)
{
    // A new window has its own textures and maybe another pixel ratio.
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged)
        m_pictureValid = false;
    QQuickItem::itemChange(change, value);
}

#include "moc_RoundedSurface.cpp"
