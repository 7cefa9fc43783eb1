#pragma once

// An item that draws itself once into a picture of its own size in device pixels, shown as an
// image node. Moving, scaling and fading the item keep the picture; a new look (`redraw`), size,
// window or pixel ratio draws it again.

#include "kit/PictureNode.h"

#include <QImage>
#include <QQuickItem>
#include <QtQmlIntegration>

class PictureItem : public QQuickItem
{
    Q_OBJECT
    QML_ANONYMOUS

public:
    explicit PictureItem(QQuickItem *parent = nullptr,
        PictureNode::Cache::Cover cover = PictureNode::Cache::Cover::Item,
        PictureNode::Cache::Update update = PictureNode::Cache::Update::Whole);

    // The picture at a size in device pixels, as the scene shows it.
    virtual QImage render(const QSize &pixels) const = 0;

protected:
    // Whether there is anything to draw; the item shows nothing while there is not.
    virtual bool drawable() const { return true; }
    // The look changed: the next frame draws the picture again.
    void redraw();
    // The node no longer shows the cached picture (a subclass put another in it): the next
    // node draws it again.
    void forgetShown() { m_shown.invalidate(); }

    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    PictureNode::Cache::Cover m_cover;
    PictureNode::Cache::Update m_update;
    PictureNode::Cache m_shown;
};
