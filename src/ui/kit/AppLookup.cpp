#include "kit/AppLookup.h"

#include "kit/Symbols.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSvgRenderer>

#include <cmath>

using namespace Qt::StringLiterals;

namespace AppLookup {

namespace {

bool isPlainIdentifier(const QString &appId)
{
    static const QRegularExpression plain(u"^[A-Za-z0-9_][A-Za-z0-9._-]*$"_s);
    return appId.size() <= 255 && plain.match(appId).hasMatch();
}

// The value of "Icon=" in the [Desktop Entry] group; other groups (actions) are skipped.
QString iconName(const QString &entryPath)
{
    QFile file(entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == u"[Desktop Entry]"_s;
            continue;
        }
        if (inEntry && line.startsWith(u"Icon"_s)) {
            const qsizetype equals = line.indexOf(u'=');
            if (equals > 0 && line.left(equals).trimmed() == u"Icon"_s)
                return line.mid(equals + 1).trimmed();
        }
    }
    return {};
}

} // namespace

QString desktopEntry(const QString &appId)
{
    if (!isPlainIdentifier(appId))
        return {};
    const QString fileName = appId + u".desktop"_s;
    for (const QString &folder : QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation)) {
        const QFileInfo entry(QDir(folder), fileName);
        if (entry.isFile())
            return entry.filePath();
    }
    return {};
}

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

QIcon icon(const QString &appId)
{
    const QString entry = desktopEntry(appId);
    if (entry.isEmpty())
        return genericIcon();
    const QString name = iconName(entry);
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
    m_icon = AppLookup::icon(appId);
    update();
    Q_EMIT appIdChanged();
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
