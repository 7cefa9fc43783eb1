#pragma once

// What the attachment rows and drop targets of the views ask of the intake: whether an
// attachment still exists, opening and revealing it, and turning a drop into attachments.
// Attachments travel to QML as maps with the keys of their stored form.

#include "model/Attachment.h"
#include "quickadd/AttachmentIntake.h"

#include <QObject>
#include <QPointer>
#include <QQmlEngine>
#include <QUrl>
#include <QVariantMap>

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

// Where a view's attachments come from: a drop, the clipboard or the file chooser. With an
// `itemID`, what arrives is filed under that item's extras, as the item was when the drop,
// paste or choice started; without one, each attachment arrives through `added`, as long as
// this object exists.
class AttachmentDropTarget : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The timeline item whose extras take what arrives; empty: `added` takes it.
    Q_PROPERTY(QString itemID READ itemID WRITE setItemID NOTIFY itemIDChanged)

public:
    using QObject::QObject;

    QString itemID() const { return m_itemID; }
    void setItemID(const QString &id);

    // A drop; the attachments arrive later. Answers the action to accept (Qt.CopyAction) or
    // Qt.IgnoreAction. `imageFormat` and `imageBytes` are the drop's first image format and
    // its bytes, if any.
    Q_INVOKABLE int take(
        const QList<QUrl> &urls, const QString &imageFormat, const QByteArray &imageBytes, int supportedActions);
    // The paste command: the clipboard's files, else its picture, else its text as a link; with
    // `imagesOnly` only the picture. The attachments arrive later; answers how many are coming.
    Q_INVOKABLE int paste(bool imagesOnly);
    // The desktop's file chooser for several files (with `images`, pictures only); the
    // attachments arrive once the user has chosen, none when the user cancels.
    Q_INVOKABLE void choose(bool images);

Q_SIGNALS:
    void itemIDChanged();
    void added(const QVariantMap &attachment);
    // Every attachment of one drop together, after the last of them came through `added`.
    void droppedTogether(const QVariantList &attachments);
    // A file or picture that was not taken: its name and why, "notFile" (a folder, pipe or
    // device named like a picture), "tooLarge", or "failed" (the copy or write failed).
    void refused(const QString &name, const QString &reason);

private:
    AttachmentIntake *intake() const;
    // Where attachments go; with `together`, every attachment of one drop also comes through
    // `droppedTogether`.
    AttachmentIntake::Destination destination(bool together = false);

    QString m_itemID;
};
