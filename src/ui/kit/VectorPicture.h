#pragma once

// A picture of our own (an SVG compiled into the program) drawn into an item, with the masks the
// components need: the logo's rounded tile and the mascot's soft circular vignette. The picture is
// rasterised once per size and source; motion is done by transforming the item, never by
// repainting it, except for the swell below.

#include "kit/PictureItem.h"

#include <QHash>
#include <QImage>

#include <limits>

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
    // The picture grown by this fraction about its bottom centre and lifted by as much of its
    // height: a breath. A scaled item makes the software renderer filter the whole texture anew on
    // every step of a breath that runs all day; instead each swell is drawn once at its own size
    // on whole device pixels and kept, so a step only copies a picture that is ready.
    Q_PROPERTY(qreal swell READ swell WRITE setSwell NOTIFY swellChanged)
    // Never turned or skewed (a rotation would make a copied swell jagged): a swell under a scaled
    // parent is then drawn at the scale it is shown at and copied, not filtered.
    Q_PROPERTY(bool upright READ upright WRITE setUpright NOTIFY uprightChanged)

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
    qreal swell() const { return m_swell; }
    void setSwell(qreal swell);
    bool upright() const { return m_upright; }
    void setUpright(bool upright);

    // The rectangle, in item coordinates on whole device pixels, that the picture covers at a swell.
    static QRectF swollen(const QSizeF &size, qreal swell, qreal ratio);
    // The swell drawn for `swell` on a picture `height` points tall: the nearest of the steps that
    // lift its top by 3/4 of a device pixel each, the least movement a breath redraws for. A breath
    // then passes the same few steps again and again, each drawn once and kept, where the swell of
    // each moment would never come again and every step would draw anew.
    static qreal stepped(qreal swell, qreal height, qreal ratio);

    // The picture as painted at a size and pixel ratio (for tests and for the paint itself).
    QImage render(const QSize &pixels) const override;
    // The picture at a swell, covering `swollen(…)` at `ratio` device pixels per point.
    QImage renderSwollen(qreal swell, qreal ratio) const;
    // The bytes of the swells drawn and kept for the steps to come.
    qsizetype keptSwellBytes() const { return m_swellBytes; }

Q_SIGNALS:
    void sourceChanged();
    void appearanceChanged();
    void swellChanged();
    void uprightChanged();

protected:
    bool drawable() const override { return isValid(); }
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Draws the picture into `image` over `frame` (device pixels of the image).
    void paint(QImage &image, const QRectF &frame) const;
    void forgetSwells();

    QString m_source;
    QByteArray m_svg;
    FillMode m_fillMode = FillMode::Fit;
    Mask m_mask = Mask::NoMask;
    qreal m_cornerRadius = 0;
    static constexpr qint64 noSwellShown = std::numeric_limits<qint64>::min();
    // What the kept swells of one picture may take: a mascot of the day window's size keeps its
    // whole breath; one as large as a full-screen ritual's keeps the steps nearest rest and draws
    // the others as they come, which holds the screen's memory without costing the small ones.
    static constexpr qsizetype maxSwellBytes = 4 * 1024 * 1024;
    qreal m_swell = 0;
    bool m_upright = false;
    // The swell the node shows, in millionths; `noSwellShown` while it shows the still picture.
    qint64 m_swellShown = noSwellShown;
    // The swells drawn so far at the item's present size and scale in pixels, by swell in millionths.
    QHash<qint64, QImage> m_swells;
    qsizetype m_swellBytes = 0;
    qreal m_swellRatio = 0;
};
