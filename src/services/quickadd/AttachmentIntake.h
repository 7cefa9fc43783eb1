#pragma once

// The one way attachments enter the system: dropped, pasted and chosen files, links and image
// bytes become Attachment values. Image files are copied and image bytes written into the attachments
// folder; every other file stays where it is and is referenced by its path; a link is kept as
// its address. Failures are silent: what cannot be read or copied is left out.
//
// Also answers whether an attachment still exists, opens it and shows it in the file manager.

#include "model/Attachment.h"
#include "storage/AttachmentFiles.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

class Clock;
class QDBusConnection;
class QMimeData;

class AttachmentIntake : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        AttachmentFiles files;
        // The name of an attachment made from image bytes, looked up when it is made.
        std::function<QString()> pastedImageName;
        // Opens a file or web address in its default application.
        std::function<void(const QUrl &)> openUrl;
        // The bus of the file manager; none: folders are opened instead of showing the item.
        std::function<QDBusConnection()> sessionBus;
        // The desktop's file chooser for several files, with `images` only pictures: the local
        // files chosen, empty when the user cancelled. None: nothing can be chosen.
        std::function<QCoro::Task<QList<QUrl>>(bool images)> chooseFiles;
    };

    // The clock must outlive the intake.
    AttachmentIntake(Options options, const Clock &clock, QObject *parent = nullptr);

    // One file: an image (by its extension, in any case) is copied into the folder, anything
    // else, folders too, is referenced in place. Nothing when the copy fails or the address is
    // no local file.
    std::optional<Attachment> file(const QUrl &url) const;
    // Image bytes as a new file in the folder; nothing when it cannot be written.
    std::optional<Attachment> image(const QByteArray &bytes, const QString &extension) const;

    // A drop, read at once: each entry of its address list is one attachment (local files and
    // folders that exist, http and https addresses with a host); without any, the bytes of its
    // first image format. Answers the action to accept, copy or ignore: a drop whose source
    // does not allow copying is ignored, since a source may delete what it moved, and so is a
    // drop without a usable entry. Copies and writes run on a worker thread; `add` runs on this
    // object's thread after this call returned, once per attachment and all of them within one
    // turn of the event loop, in the drop's order, while `receiver` exists;
    // once it is gone, an image made for it is removed again.
    Qt::DropAction load(
        const QMimeData &data, Qt::DropActions allowed, QObject *receiver, std::function<void(const Attachment &)> add);

    // The clipboard's content: its local files, else an image on it (stored as PNG), else its
    // text as a link; with `imagesOnly`, only the image counts.
    QList<Attachment> fromPasteboard(const QMimeData &data, bool imagesOnly) const;

    // Lets the user pick files (with `images`, only pictures) and makes them attachments as
    // `file` does, in the chooser's order; copies run on a worker thread. Empty when the user
    // cancelled. An image copied for a caller that is gone by then is the caller's to remove.
    QCoro::Task<QList<Attachment>> choose(bool images);

    // A link always exists; a file or image while its path does.
    static bool exists(const Attachment &attachment);
    // Opens a link in the browser and a file that exists in its default application.
    void open(const Attachment &attachment) const;
    // Shows a file or image selected in the file manager, or opens the folder that holds it.
    void reveal(const Attachment &attachment);

    const AttachmentFiles &files() const { return m_options.files; }

private:
    Options m_options;
    const Clock &m_clock;
};
