#pragma once

// Icons of installed applications, found by their desktop-file identifier ("org.gnome.Terminal",
// "firefox") in the application directory the composition root hands to the engine.

#include <QIcon>
#include <QPointer>
#include <QQuickItem>
#include <QString>

class ApplicationDirectory;

namespace AppLookup {

// The application's icon from its desktop entry (an icon-theme name or an absolute file), or
// the generic application icon when there is no directory, no such application or no usable icon.
QIcon icon(const ApplicationDirectory *directory, const QString &appId);

// The generic application icon: the icon theme's, else our own symbol.
QIcon genericIcon();

} // namespace AppLookup

// An application's icon in a view, centred in the largest square that fits. The icon is drawn
// into a texture of that square's size, once per icon and size.
class AppIcon : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString appId READ appId WRITE setAppId NOTIFY appIdChanged)

public:
    explicit AppIcon(QQuickItem *parent = nullptr);

    QString appId() const { return m_appId; }
    void setAppId(const QString &appId);

Q_SIGNALS:
    void appIdChanged();

protected:
    void componentComplete() override;
    void updatePolish() override;
    QSGNode *updatePaintNode(QSGNode *old, UpdatePaintNodeData *data) override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;

private:
    // Looks the icon up again: the directory reads its entries off the main thread and again
    // whenever an application is installed or removed.
    void refresh();

    QString m_appId;
    QIcon m_icon;
    QPointer<ApplicationDirectory> m_directory;
    // The icon at the size shown, made on the GUI thread (pixmaps belong there), and whether the
    // scene still has to take it; the scene keeps its texture until the icon or the size changes.
    QImage m_picture;
    qreal m_pictureRatio = 0;
    bool m_pictureTaken = false;
};
