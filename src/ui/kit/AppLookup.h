#pragma once

// Names and icons of installed applications, found by their desktop-file identifier
// ("org.gnome.Terminal", "firefox") in the desktop entries of the applications folders.

#include <QIcon>
#include <QQuickPaintedItem>
#include <QString>

namespace AppLookup {

// The path of the desktop entry of an application, or empty. An identifier is only ever
// looked up, never used as a path: anything but letters, digits, ".", "_" and "-" finds nothing.
QString desktopEntry(const QString &appId);

// The application's icon from its desktop entry (an icon-theme name or an absolute file), or
// the generic application icon when there is no such application or it names no usable icon.
QIcon icon(const QString &appId);

// The generic application icon: the icon theme's, else our own symbol.
QIcon genericIcon();

} // namespace AppLookup

// An application's icon in a view.
class AppIcon : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY appIdChanged)

public:
    explicit AppIcon(QQuickItem *parent = nullptr);

    QString appId() const { return m_appId; }
    void setAppId(const QString &appId);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void appIdChanged();

private:
    QString m_appId;
    QIcon m_icon;
};
