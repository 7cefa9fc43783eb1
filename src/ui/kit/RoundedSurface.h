#pragma once

// The one surface every card, chip and button is drawn on: a rounded rectangle with continuous
// corners, a fill, a rim drawn inside the shape (so it never grows it) and, for raised cards, a
// faint top highlight that fades out towards the middle. Painted once per change of size or
// colour, never per frame.

#include <QColor>
#include <QQuickPaintedItem>

class RoundedSurface : public QQuickPaintedItem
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

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void appearanceChanged();

private:
    template<typename T> void assign(T &field, const T &value);

    qreal m_radius = 0;
    QColor m_color = Qt::transparent;
    QColor m_borderColor = Qt::transparent;
    qreal m_borderWidth = 0;
    QColor m_highlightColor = Qt::transparent;
};
