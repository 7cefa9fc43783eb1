#pragma once

// A picture of our own (an SVG compiled into the program) drawn into an item, with the masks the
// components need: the logo's rounded tile and the mascot's soft circular vignette. The picture is
// rasterised once per size and source; motion is done by transforming the item, never by
// repainting it.

#include "kit/PictureItem.h"

#include <QImage>

class VectorPicture : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    // A compiled-in resource: ":/…" or "qrc:/…". Anything else draws nothing.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(FillMode fillMode READ fillMode WRITE setFillMode NOTIFY appearanceChanged)
    Q_PROPERTY(Mask mask READ mask WRITE setMask NOTIFY appearanceChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY appearanceChanged)
    Q_PROPERTY(bool valid READ isValid NOTIFY sourceChanged)

public:
    enum class FillMode {
        Fit, // the whole picture, centred, aspect kept
        Crop, // the frame filled, aspect kept, overflow cut off
    };
    Q_ENUM(FillMode)
    enum class Mask {
        NoMask,
        RoundedRect, // continuous corners of `cornerRadius`
        RadialFade, // fully visible inside 80 % of the radius, fading out to the circle's edge
    };
    Q_ENUM(Mask)

    explicit VectorPicture(QQuickItem *parent = nullptr);

    QString source() const { return m_source; }
    void setSource(const QString &source);
    FillMode fillMode() const { return m_fillMode; }
    void setFillMode(FillMode mode);
    Mask mask() const { return m_mask; }
    void setMask(Mask mask);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    bool isValid() const { return !m_svg.isEmpty(); }

    // The picture as painted at a size and pixel ratio (for tests and for the paint itself).
    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void sourceChanged();
    void appearanceChanged();

protected:
    bool drawable() const override { return isValid(); }

private:
    QString m_source;
    QByteArray m_svg;
    FillMode m_fillMode = FillMode::Fit;
    Mask m_mask = Mask::NoMask;
    qreal m_cornerRadius = 0;
};
