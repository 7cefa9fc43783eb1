#pragma once

// The one surface every card, chip and button is drawn on: a rounded rectangle with continuous
// corners, a fill, a rim drawn inside the shape (so it never grows it) and, for raised cards, a
// faint top highlight that fades out towards the middle. Painted once per change of look into an
// image of its corners (and, with a highlight, its full height) that the renderer stretches, so a
// card costs a few kilobytes however large it is, and resizing it repaints nothing.

#include <QColor>
#include <QQuickItem>

class RoundedSurface : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal borderWidth READ borderWidth WRITE setBorderWidth NOTIFY appearanceChanged)
    // Transparent (the default) draws no highlight.
    Q_PROPERTY(QColor highlightColor READ highlightColor WRITE setHighlightColor NOTIFY appearanceChanged)

public:
    explicit RoundedSurface(QQuickItem *parent = nullptr);

    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor borderColor() const { return m_borderColor; }
    void setBorderColor(const QColor &color);
    qreal borderWidth() const { return m_borderWidth; }
    void setBorderWidth(qreal width);
    QColor highlightColor() const { return m_highlightColor; }
    void setHighlightColor(const QColor &color);

    // The whole surface at `size`, as the renderer shows it.
    void paint(QPainter *painter, const QSizeF &size) const;

Q_SIGNALS:
    void appearanceChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // What the image the renderer stretches depends on; equal plans give equal images.
    struct Plan
    {
        QSize image; // device pixels
        QSize whole; // the whole surface, device pixels, rounded up
        bool stretchX = false;
        bool stretchY = false;
        int fixed = 0; // device pixels drawn 1:1 at each stretched side
        // Sixteenths of a pixel: how far the corners reach, and where the far edges fall within
        // their last pixel (which their antialiasing shows).
        int reach = 0;
        QPoint phase;
        bool operator==(const Plan &other) const;
    };

    template<typename T> void assign(T &field, const T &value);
    Plan plan(qreal ratio, bool canStretch) const;
    QImage picture(const Plan &plan, qreal ratio) const;

    bool m_pictureValid = false;
    Plan m_plan;

    qreal m_radius = 0;
    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    QColor m_highlightColor = Qt::transparent;
};
