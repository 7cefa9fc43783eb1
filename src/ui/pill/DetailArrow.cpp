#include "DetailArrow.h"

#include <QPainter>
#include <QPainterPath>

DetailArrow::DetailArrow(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void DetailArrow::setTint(const QColor &tint)
{
    if (m_tint == tint)
        return;
    m_tint = tint;
    Q_EMIT appearanceChanged();
    update();
}

void DetailArrow::setFlipped(bool flipped)
{
    if (m_flipped == flipped)
        return;
    m_flipped = flipped;
    Q_EMIT appearanceChanged();
    update();
}

void DetailArrow::paint(QPainter *painter)
{
    const QRectF box = boundingRect();
    QPainterPath path;
    if (m_flipped) {
        path.moveTo(box.right(), box.top());
        path.lineTo(box.left(), box.center().y());
        path.lineTo(box.right(), box.bottom());
    } else {
        path.moveTo(box.left(), box.top());
        path.lineTo(box.right(), box.center().y());
        path.lineTo(box.left(), box.bottom());
    }
    path.closeSubpath();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillPath(path, QColor(26, 29, 39));
    QColor over = m_tint;
    over.setAlphaF(0.18F);
    painter->fillPath(path, over);
}
