/*
 * Finds the icon of an application and paints it as a picture in the Qt Quick scene. A new
 * identifier, a change in the directory or the end of component creation leads to refresh(), which
 * looks the icon up and drops the old picture. The polish step then renders the icon to an image
 * on the GUI thread, and updatePaintNode() gives that image to a scene node. m_pictureTaken links
 * the two: while it is false the node must take the image, once true moving the old node is
 * enough.
 */
#include "kit/AppLookup.h"

#include "ApplicationDirectory.h"
#include "kit/EngineObjects.h"
#include "kit/PictureNode.h"
#include "kit/Symbols.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace AppLookup {

QIcon genericIcon()
{
    QIcon themed = QIcon::fromTheme(u"application-x-executable"_s);
    if (!themed.isNull())
        return themed;
    // Drawn once, on the first call that finds nothing in the theme; the theme itself is asked at
    // each call.
    static const QIcon own = [] {
        QSvgRenderer renderer(Symbols::svg(u"app"_s, QColor(0xA9, 0xAE, 0xBC)));
        QPixmap pixmap(128, 128);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        renderer.render(&painter);
        return QIcon(pixmap);
    }();
    return own;
}

QIcon icon(const ApplicationDirectory *directory, const QString &appId)
{
    const std::optional<InstalledApplication> application
        = directory ? directory->find(appId, QString()) : std::nullopt;
    if (!application)
        return genericIcon();
    const QString &name = application->icon;
    QIcon result;
    if (QDir::isAbsolutePath(name)) {
        if (QFileInfo(name).isFile())
            result = QIcon(name);
    } else if (!name.isEmpty()) {
        result = QIcon::fromTheme(name);
    }
    // An icon made from a file that can't be decoded is not null, so a trial picture at 32 pixels
    // decides.
    if (result.isNull() || result.pixmap(32).isNull())
        return genericIcon();
    return result;
}

} // namespace AppLookup

AppIcon::AppIcon(QQuickItem *parent)
    : QQuickItem(parent)
{
    setFlag(ItemHasContents);
    setImplicitSize(32, 32);
    m_icon = AppLookup::genericIcon();
}

void AppIcon::setAppId(const QString &appId)
{
    if (appId == m_appId)
        return;
    m_appId = appId;
    // Before completion there is no directory to ask; componentComplete() does the first lookup.
    if (isComponentComplete())
        refresh();
    Q_EMIT appIdChanged();
}

void AppIcon::componentComplete()
{
    QQuickItem::componentComplete();
    if (QQmlEngine *engine = qmlEngine(this)) {
        m_directory = EngineObjects::of(*engine).get<ApplicationDirectory>();
        if (m_directory)
            connect(m_directory, &ApplicationDirectory::changed, this, &AppIcon::refresh);
    }
    refresh();
}

void AppIcon::refresh()
{
    m_icon = AppLookup::icon(m_directory, m_appId);
    // An empty picture makes updatePolish() render again even though size and ratio are unchanged.
    m_picture = {};
    polish();
}

void AppIcon::updatePolish()
{
    const qreal side = std::min(width(), height());
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = QSizeF(side * ratio, side * ratio).toSize();
    if (!m_picture.isNull() && pixels == m_picture.size() && qFuzzyCompare(ratio, m_pictureRatio))
        return;
    // An icon without a picture of this size gives its nearest one, which the node stretches.
    m_picture = side > 0 ? m_icon.pixmap(QSize(int(side), int(side)), ratio).toImage() : QImage();
    m_pictureRatio = ratio;
    m_pictureTaken = false;
    update();
}

QSGNode *AppIcon::updatePaintNode(QSGNode *old, UpdatePaintNodeData *)
{
    const qreal side = std::min(width(), height());
    if (m_picture.isNull() || side <= 0 || !window()) {
        delete old;
        m_pictureTaken = false;
        return nullptr;
    }
    // An item of 48 by 32 gets a square of 32 starting at x = 8, y = 0.
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    if (m_pictureTaken && PictureNode::place(old, square))
        return old;
    m_pictureTaken = true;
    return PictureNode::image(*window(), old, m_picture, square);
}

void AppIcon::geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (newGeometry.size() != oldGeometry.size()) {
        polish();
        // Going from 48 by 32 to 60 by 32 keeps the side at 32, so polishing may stop early, yet
        // the square moves from x = 8 to 14 and needs a repaint.
        update();
    }
}

void AppIcon::itemChange(ItemChange change, const ItemChangeData &value)
{
    if (change == ItemSceneChange || change == ItemDevicePixelRatioHasChanged) {
        // The node is made for one window, so the picture is taken again even when polishing keeps
        // it.
        m_pictureTaken = false;
        polish();
    }
    QQuickItem::itemChange(change, value);
}

#include "moc_AppLookup.cpp"
