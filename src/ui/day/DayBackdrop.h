#pragma once

// The day window's background: a dark base with three large, soft colour glows, optionally veiled
// by the panel colour. The glows are painted as radial falloffs once per size, instead of live
// blurred circles, so the backdrop costs nothing while the window stands still. Nothing in it is
// sharper than the glows' falloff of well over a hundred points, so it is painted at a quarter of
// the window's resolution and stretched smoothly: a sixteenth of a full-size picture's memory.

#include <QColor>
#include <QQuickItem>

class DayBackdrop : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tinted READ tinted WRITE setTinted NOTIFY appearanceChanged)
    // The theme's backdrop and panel colours.
    Q_PROPERTY(QColor base READ base WRITE setBase NOTIFY appearanceChanged)
    Q_PROPERTY(QColor veil READ veil WRITE setVeil NOTIFY appearanceChanged)

public:
    explicit DayBackdrop(QQuickItem *parent = nullptr);

    bool tinted() const { return m_tinted; }
    void setTinted(bool tinted);
    QColor base() const { return m_base; }
    void setBase(const QColor &colour);
    QColor veil() const { return m_veil; }
    void setVeil(const QColor &colour);

    // The glow centres for a backdrop of the given size (violet, orange, teal).
    static QList<QPointF> glowCentres(const QSizeF &size);

    // The backdrop at `size`, in the item's coordinates.
    void paint(QPainter *painter, const QSizeF &size) const;

    // How much smaller than the window the picture is painted.
    static constexpr int reduction = 4;

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    void changeLook();

    bool m_pictureValid = false;
    QSize m_pictureSize;
    bool m_tinted = true;
    QColor m_base = Qt::black;
    QColor m_veil = Qt::black;
};
