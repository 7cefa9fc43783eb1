#pragma once

// A soft colour glow: a disc whose edge fades out, drawn once as a radial falloff into a small
// texture that the view scales up. Stands in for a live blur, which would cost every frame.

#include "kit/PictureItem.h"

#include <QColor>
#include <QImage>

class GlowSpot : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    // The disc's radius and the width of its fading edge, as fractions of half the item's size.
    Q_PROPERTY(qreal core READ core WRITE setCore NOTIFY appearanceChanged)

public:
    explicit GlowSpot(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal core() const { return m_core; }
    void setCore(qreal core);

    // The glow at a size in device pixels, as the scene shows it.
    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void appearanceChanged();

private:
    QColor m_color = Qt::white;
    qreal m_core = 0.4;
};
