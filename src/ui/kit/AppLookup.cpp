#include "kit/AppLookup.h"

#include "ApplicationDirectory.h"
#include "kit/EngineObjects.h"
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
    if (result.isNull() || result.pixmap(32).isNull())
        return genericIcon();
    return result;
}

} // namespace AppLookup

AppIcon::AppIcon(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
    setImplicitSize(32, 32);
    m_icon = AppLookup::genericIcon();
}

void AppIcon::setAppId(const QString &appId)
{
    if (appId == m_appId)
        return;
    m_appId = appId;
    if (isComponentComplete())
        refresh();
    Q_EMIT appIdChanged();
}

void AppIcon::componentComplete()
{
    QQuickPaintedItem::componentComplete();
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
    update();
}

void AppIcon::paint(QPainter *painter)
{
    const qreal side = std::min(width(), height());
    if (side <= 0)
        return;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 2.0;
    const QPixmap pixmap = m_icon.pixmap(QSize(int(side), int(side)), ratio);
    const QRectF square((width() - side) / 2, (height() - side) / 2, side, side);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawPixmap(square, pixmap, QRectF(pixmap.rect()));
}
