#pragma once

// A soft colour glow: a disc whose edge fades out, drawn once as a radial falloff into a small
// texture that the view scales up. Stands in for a live blur, which would cost every frame.

#include "kit/PictureNode.h"

#include <QColor>
#include <QImage>
#include <QQuickItem>

class GlowSpot : public QQuickItem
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
    QImage render(const QSize &pixels) const;

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    QColor m_color = Qt::white;
    qreal m_core = 0.4;
    // The texture the scene shows, until the look or the size changes; scaling and moving the
    // item (the screens' breathing) keeps it.
    PictureNode::Cache m_shown;
};
