#pragma once

// The drawing of a progress ring: a faint full track and, over it, an arc from twelve o'clock
// clockwise with round ends. Drawn once per change into a picture, so a new value costs one small
// picture and one frame; a vector shape would lay its path out again in the frame and ask for
// a second one, which the clock's tick of a running block's ring paid in every window. The
// track, whose anti-aliased circle is most of the drawing, is kept and only the arc drawn anew.

#include "kit/PictureItem.h"

#include <QColor>

class ProgressArc : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    // 0 … 1; an empty ring still shows a dot-long arc, anything past 1 a full one.
    Q_PROPERTY(qreal progress READ progress WRITE setProgress NOTIFY appearanceChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY appearanceChanged)
    Q_PROPERTY(QColor trackColor READ trackColor WRITE setTrackColor NOTIFY appearanceChanged)
    Q_PROPERTY(qreal lineWidth READ lineWidth WRITE setLineWidth NOTIFY appearanceChanged)

public:
    explicit ProgressArc(QQuickItem *parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    QColor trackColor() const { return m_trackColor; }
    void setTrackColor(const QColor &color);
    qreal lineWidth() const { return m_lineWidth; }
    void setLineWidth(qreal width);

    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void appearanceChanged();

private:
    template<typename T> void assign(T &field, const T &value);
    // The circle both the track and the arc follow, in item coordinates.
    QRectF circle() const;
    // The sweep of the arc for the current progress, as `QPainter::drawArc` takes it.
    int sweep() const;
    // What moving the arc's end between two sweeps can change, in the picture's pixels: the
    // stretch of the ring between the two ends, with the round caps and a pixel of smoothing.
    QRect endBand(int from, int to, const QSize &pixels) const;
    const QImage &track(const QSize &pixels) const;

    qreal m_progress = 0;
    QColor m_color = Qt::white;
    QColor m_trackColor = Qt::transparent;
    qreal m_lineWidth = 4;

    // The track drawn for the last picture, and what it was drawn for.
    struct TrackKey
    {
        QSize pixels;
        QSizeF size;
        QColor color;
        qreal lineWidth = 0;
        friend bool operator==(const TrackKey &, const TrackKey &) = default;
    };
    mutable TrackKey m_trackKey;
    mutable QImage m_track;
    // The last picture, drawn over by the next, and the sweep of its arc (sixteenths of a
    // degree, clockwise negative) over the track it was drawn on.
    mutable QImage m_arc;
    mutable TrackKey m_arcKey;
    mutable int m_arcSweep = 0;
    mutable QColor m_arcColor;
};
