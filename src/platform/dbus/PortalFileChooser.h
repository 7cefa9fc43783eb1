#pragma once

// Asks the user for a folder or for files through the desktop portal's file chooser
// (org.freedesktop.portal.FileChooser), the desktop's own dialog, which also works inside a
// sandbox. The portal picks either folders or files, never both in one dialog. The chooser may
// go while it waits for the portal: the question then ends as cancelled.

#include "support/Lifeline.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <memory>
#include <optional>
#include <vector>

class QDBusMessage;

class PortalFileChooser : public QObject
{
    Q_OBJECT

public:
    explicit PortalFileChooser(QDBusConnection bus, QObject *parent = nullptr);
    ~PortalFileChooser() override;

    // The chosen folder's path; nothing when the user cancelled or no portal answered.
    QCoro::Task<std::optional<QString>> chooseFolder(QString title);
    // Several files; with `imageFilter` (the filter's name) only pictures can be chosen. The
    // chosen local files in the dialog's order; empty when the user cancelled or no portal
    // answered.
    QCoro::Task<QList<QUrl>> chooseFiles(QString title, std::optional<QString> imageFilter);

private Q_SLOTS:
    void onResponse(uint response, const QVariantMap &results, const QDBusMessage &message);

private:
    // The local files of the answer; empty for any answer but a choice.
    QCoro::Task<QList<QUrl>> open(QString title, QVariantMap options);

    struct Answer
    {
        uint response = 0;
        QVariantMap results;
    };

    QDBusConnection m_bus;
    // Answers heard on the request paths we listen to, until their dialog's call takes them.
    QHash<QString, Answer> m_answers;
    quint64 m_requests = 0;
    // The dialogs waiting for the next answer.
    std::vector<std::shared_ptr<Eventual<bool>>> m_waiting;
    Lifeline m_lifeline;
};
