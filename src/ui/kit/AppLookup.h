#pragma once

// Icons of installed applications, found by their desktop-file identifier ("org.gnome.Terminal",
// "firefox") in the application directory the composition root hands to the engine.

#include <QIcon>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>

class ApplicationDirectory;

namespace AppLookup {

// The application's icon from its desktop entry (an icon-theme name or an absolute file), or
// the generic application icon when there is no directory, no such application or no usable icon.
QIcon icon(const ApplicationDirectory *directory, const QString &appId);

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

protected:
    void componentComplete() override;

private:
    // Looks the icon up again: the directory reads its entries off the main thread and again
    // whenever an application is installed or removed.
    void refresh();

    QString m_appId;
    QIcon m_icon;
    QPointer<ApplicationDirectory> m_directory;
};
