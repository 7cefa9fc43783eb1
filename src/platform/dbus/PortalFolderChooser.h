#pragma once

// Asks the user for a folder through the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser), which also works inside a sandbox.

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <optional>

class PortalFolderChooser : public QObject
{
    Q_OBJECT

public:
    explicit PortalFolderChooser(QDBusConnection bus, QObject *parent = nullptr);

    // The chosen folder's path; nothing when the user cancelled or no portal answered.
    QCoro::Task<std::optional<QString>> choose(QString title);

Q_SIGNALS:
    void answered(uint response, const QVariantMap &results);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);

private:
    QDBusConnection m_bus;
    quint64 m_requests = 0;
};
