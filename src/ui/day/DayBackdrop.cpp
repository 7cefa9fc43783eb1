#include "DayBackdrop.h"

#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

struct Glow
{
    QColor colour;
    double opacity = 0;
    double diameter = 0;
    double blur = 0;
};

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
    const double outer = radius + glow.blur;
    QRadialGradient gradient(centre, outer);
    constexpr int steps = 12;
    for (int i = 0; i <= steps; ++i) {
        const double r = outer * i / steps;
        // Position relative to the blurred rim, from -1 (inside) to 1 (outside), smoothed.
        const double t = std::clamp((r - (radius - glow.blur)) / (2 * glow.blur), 0.0, 1.0);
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
    : QQuickPaintedItem(parent)
{
    setOpaquePainting(true);
}

void DayBackdrop::setTinted(bool tinted)
{
    if (m_tinted == tinted)
        return;
    m_tinted = tinted;
    update();
    Q_EMIT appearanceChanged();
}

void DayBackdrop::setBase(const QColor &colour)
{
    if (m_base == colour)
        return;
    m_base = colour;
    update();
    Q_EMIT appearanceChanged();
}

void DayBackdrop::setVeil(const QColor &colour)
{
    if (m_veil == colour)
        return;
    m_veil = colour;
    update();
    Q_EMIT appearanceChanged();
}

QList<QPointF> DayBackdrop::glowCentres(const QSizeF &size)
{
    return { QPointF(210, 170), QPointF(size.width() - 20, size.height() * 0.75),
        QPointF(size.width() * 0.45, size.height()) };
}

void DayBackdrop::paint(QPainter *painter)
{
    const QRectF bounds(0, 0, width(), height());
    painter->fillRect(bounds, m_base);
    painter->setRenderHint(QPainter::Antialiasing);
    const QList<QPointF> centres = glowCentres(bounds.size());
    for (qsizetype i = 0; i < centres.size(); ++i)
        paintGlow(painter, centres.at(i), glows[i]);
    if (m_tinted) {
        QColor veil = m_veil;
        veil.setAlphaF(0.9f);
        painter->fillRect(bounds, veil);
    }
}
