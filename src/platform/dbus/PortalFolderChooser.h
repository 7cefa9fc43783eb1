#pragma once

// Asks the user for a folder through the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser), which also works inside a sandbox. The chooser may go
// while it waits for the portal: the question then ends as cancelled.

#include "support/Lifeline.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class PortalFolderChooser : public QObject
{
    Q_OBJECT

public:
    explicit PortalFolderChooser(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalFolderChooser() override;

    // The chosen folder's path; nothing when the user cancelled or no portal answered.
    QCoro::Task<std::optional<QString>> choose(QString title);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results);

private:
    struct Answer
    {
        uint response = 0;
        QVariantMap results;
    };

    QDBusConnection m_bus;
    quint64 m_requests = 0;
    // The questions waiting for the portal's answer.
    std::vector<std::shared_ptr<Eventual<Answer>>> m_waiting;
    Lifeline m_lifeline;
};
