#pragma once

// What the attachment rows and drop targets of the views ask of the intake: whether an
// attachment still exists, opening and revealing it, and turning a drop into attachments.
// Attachments travel to QML as maps with the keys of their stored form.

#include "model/Attachment.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

class AttachmentIntake;

class AttachmentActions : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    explicit AttachmentActions(AttachmentIntake &intake, QObject *parent = nullptr);
    static AttachmentActions *create(QQmlEngine *, QJSEngine *engine);

    static QVariantMap toMap(const Attachment &attachment);
    static std::optional<Attachment> fromMap(const QVariantMap &map);

    Q_INVOKABLE bool exists(const QVariantMap &attachment) const;
    Q_INVOKABLE void open(const QVariantMap &attachment) const;
    Q_INVOKABLE void reveal(const QVariantMap &attachment);
    // The address of a local path, for pictures.
    Q_INVOKABLE QUrl fileUrl(const QString &path) const { return QUrl::fromLocalFile(path); }
    // The host of a link's address; empty when it has none.
    Q_INVOKABLE QString host(const QString &location) const;

    AttachmentIntake &intake() const { return m_intake; }

private:
    AttachmentIntake &m_intake;
};

// A drop target's side of a drop: the view hands over what the drop carries, and each
// attachment it yields arrives later through `added`, as long as this object exists.
class AttachmentDropTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT

public:
    using QObject::QObject;

    // Answers the action to accept (Qt.CopyAction) or Qt.IgnoreAction. `imageFormat` and
    // `imageBytes` are the drop's first image format and its bytes, if any.
    Q_INVOKABLE int take(
        const QList<QUrl> &urls, const QString &imageFormat, const QByteArray &imageBytes, int supportedActions);

Q_SIGNALS:
    void added(const QVariantMap &attachment);
};
