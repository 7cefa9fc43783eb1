#pragma once

// The small triangle beside a detail card that points at the row the card belongs to: the
// card's base colour with the item's tint over it. It points right (at a sidebar on the right)
// unless `flipped`.

#include "kit/PictureItem.h"

#include <QColor>
#include <QtQmlIntegration>

class DetailArrow : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QColor tint READ tint WRITE setTint NOTIFY appearanceChanged)
    Q_PROPERTY(bool flipped READ flipped WRITE setFlipped NOTIFY appearanceChanged)

public:
    explicit DetailArrow(QQuickItem *parent = nullptr);

    QColor tint() const { return m_tint; }
    void setTint(const QColor &tint);
    bool flipped() const { return m_flipped; }
    void setFlipped(bool flipped);

    // The arrow at a size in device pixels, as the scene shows it.
    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void appearanceChanged();

private:
    QColor m_tint;
    bool m_flipped = false;
};
