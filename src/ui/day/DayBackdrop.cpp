/*
 * Paints a base colour, three soft glows and an optional veil into a reduced image, and gives that
 * image to the scene graph as a node stretched over the item. The setters and the size and scene
 * hooks only mark the picture as stale. updatePaintNode later decides whether to keep the old node
 * or paint again, so a change that affects the look must clear m_pictureValid as well as call
 * update().
 */
#include "DayBackdrop.h"

#include "kit/PictureNode.h"

#include <QImage>
#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

namespace {

struct Glow
{
    QColor colour;
    double opacity = 0;
    double diameter = 0;
    double blur = 0;
};

// Matched by position with the points from glowCentres, and paint() indexes this array by centre,
// so both need the same number of entries in the same order.
const Glow glows[] = {
    { QColor(109, 74, 255), 0.5, 820, 160 },
    { QColor(255, 138, 61), 0.36, 760, 170 },
    { QColor(31, 181, 163), 0.28, 720, 160 },
};

// A blurred disc seen from its centre: full strength well inside the rim, fading smoothly to
// nothing a blur radius beyond it.
void paintGlow(QPainter *painter, const QPointF &centre, const Glow &glow)
{
    const double radius = glow.diameter / 2;
    // For the first glow, radius 410 and blur 160 give an outer edge of 570; the fade runs from
    // 250 to 570.
    const double outer = radius + glow.blur;
    QRadialGradient gradient(centre, outer);
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const double r = outer * i / steps;
        // Position relative to the blurred rim, from -1 (inside) to 1 (outside), smoothed.
        const double t = std::clamp((r - (radius - glow.blur)) / (2 * glow.blur), 0.0, 1.0);
        // Smoothstep, flat at both ends so no ring shows: t = 0.25 leaves 0.84 of the strength, t
        // = 0.5 exactly half.
        const double strength = 1 - t * t * (3 - 2 * t);
        QColor colour = glow.colour;
        colour.setAlphaF(float(glow.opacity * strength));
        gradient.setColorAt(double(i) / steps, colour);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(gradient);
    painter->drawEllipse(centre, outer, outer);
}

} // namespace

DayBackdrop::DayBackdrop(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Without this flag the scene graph does not call updatePaintNode.
    setFlag(ItemHasContents);
}

void DayBackdrop::changeLook()
{
    // A colour change leaves the pixel size as it was, so the size test in updatePaintNode would
    // not notice it.
    m_pictureValid = false;
    update();
    Q_EMIT appearanceChanged();
}

void DayBackdrop::setTinted(bool tinted)
{
    if (m_tinted == tinted)
        return;
    m_tinted = tinted;
    changeLook();
}

void DayBackdrop::setBase(const QColor &colour)
{
    if (m_base == colour)
        return;
    m_base = colour;
    changeLook();
}

void DayBackdrop::setVeil(const QColor &colour)
{
    if (m_veil == colour)
        return;
    m_veil = colour;
    changeLook();
}

QList<QPointF> DayBackdrop::glowCentres(const QSizeF &size)
{
    // At 1200 by 800 these are (210, 170), (1180, 600) and (540, 800).
    return { QPointF(210, 170), QPointF(size.width() - 20, size.height() * 0.75),
        QPointF(size.width() * 0.45, size.height()) };
}

void DayBackdrop::paint(QPainter *painter, const QSizeF &size) const
{
    const QRectF bounds(QPointF(0, 0), size);
    painter->fillRect(bounds, m_base);
    painter->setRenderHint(QPainter::Antialiasing);
    const QList<QPointF> centres = glowCentres(bounds.size());
    for (qsizetype i = 0; i < centres.size(); ++i)
        paintGlow(painter, centres.at(i), glows[i]);
    if (m_tinted) {
        QColor veil = m_veil;
        // Replaces the veil colour's own alpha, so a tenth of the glows still shows through.
        veil.setAlphaF(0.9f);
        painter->fillRect(bounds, veil);
    }
}

QSGNode *DayBackdrop::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    // Returning null means giving up the node, so it is deleted here and the next picture starts
    // afresh.
    if (size().isEmpty() || !window()) {
        delete old;
        m_pictureValid = false;
        return nullptr;
    }
    const QRectF rect(QPointF(0, 0), size());
    const QSize pixels(int(std::ceil(width() / reduction)), int(std::ceil(height() / reduction)));
    if (m_pictureValid && pixels == m_pictureSize && PictureNode::place(old, rect))
        return old;
    // Opaque, so that the renderer draws nothing beneath it.
    QImage image(pixels, QImage::Format_RGB32);
    QPainter painter(&image);
    // The pixel size was rounded up, so the exact ratio is used instead of a quarter: a width of
    // 1001 gives 251 pixels, and the painting still reaches the last one.
    painter.scale(qreal(pixels.width()) / width(), qreal(pixels.height()) / height());
    paint(&painter, size());
    painter.end();
    m_pictureValid = true;
    m_pictureSize = pixels;
    return PictureNode::image(*window(), old, image, rect);
}

void DayBackdrop::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        // The glows sit relative to the size.
        m_pictureValid = false;
        update();
    }
}

void DayBackdrop::itemChange(ItemChange change, const ItemChangeData &value)
{
    // The node is made for one window, so another scene needs a new picture.
    if (change == ItemSceneChange)
        m_pictureValid = false;
    QQuickItem::itemChange(change, value);
}

#include "moc_DayBackdrop.cpp"
