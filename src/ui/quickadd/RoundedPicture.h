#pragma once

// A picture from a file, cropped to fill the item and cut to its rounded shape (the same
// continuous corners as the surface it sits on). Children of a surface are not clipped to its
// corners, and the software renderer has no shader to mask them, so the picture is painted into
// the shape itself: once per file, size and look, into a texture of the item's size, never per
// frame. The file is read and scaled on a worker thread, at the size it is shown.

#include "kit/PictureItem.h"

#include <QImage>
#include <QQmlEngine>
#include <QString>

class RoundedPicture : public PictureItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString path READ path WRITE setPath NOTIFY pathChanged)
    Q_PROPERTY(qreal radius READ radius WRITE setRadius NOTIFY radiusChanged)
    // The height of a shade along the bottom edge, from clear to black at 0.6, for a label on
    // the picture; 0: none. Painted inside the shape, so it keeps the corners.
    Q_PROPERTY(qreal shadeHeight READ shadeHeight WRITE setShadeHeight NOTIFY shadeHeightChanged)
    // Whether the picture of the current file is in hand; false while it loads and when the file
    // cannot be read as a picture.
    Q_PROPERTY(bool ready READ ready NOTIFY readyChanged)

public:
    explicit RoundedPicture(QQuickItem *parent = nullptr);

    QString path() const { return m_path; }
    void setPath(const QString &path);
    qreal radius() const { return m_radius; }
    void setRadius(qreal radius);
    qreal shadeHeight() const { return m_shadeHeight; }
    void setShadeHeight(qreal height);
    bool ready() const { return !m_picture.isNull(); }

    // The picture cut to its shape at a size in device pixels, as the scene shows it.
    QImage render(const QSize &pixels) const override;

Q_SIGNALS:
    void pathChanged();
    void radiusChanged();
    void shadeHeightChanged();
    void readyChanged();

protected:
    bool drawable() const override { return ready(); }
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Reads the file again when the file or the size in device pixels changed.
    void load();
    void setPicture(const QImage &picture);

    QString m_path;
    qreal m_radius = 0;
    qreal m_shadeHeight = 0;
    QImage m_picture;
    // What the picture in hand, or the read under way, was made for.
    QString m_loadedPath;
    QSize m_loadedSize;
    quint64 m_generation = 0;
};
