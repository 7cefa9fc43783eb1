#pragma once

// The one way attachments enter the system: dropped, pasted and chosen files, links and image
// bytes become Attachment values. Image files are copied and image bytes written into the attachments
// folder; every other file stays where it is and is referenced by its path; a link is kept as
// its address. A copy is taken only of a regular file of a picture's size, off the main thread;
// what is refused (no picture-sized file, or a copy or write that failed) is reported by name
// and left out.
//
// Also answers whether an attachment still exists, opens it and shows it in the file manager.

#include "model/Attachment.h"
#include "storage/AttachmentFiles.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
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
        // Appends an attachment to the extras of an item key (the state's own operation).
        std::function<void(const QString &extrasKey, const Attachment &)> fileUnder;
    };

    // Where the attachments of one drop, paste or choice go. With an extras key, taken when the
    // intake starts, they are filed under that key: the card that asked may have moved to
    // another item or closed by the time a copy is done or the chooser answers. Without one,
    // each goes to `add` while `receiver` exists. An image copy that ends nowhere is removed.
    struct Destination
    {
        QString extrasKey;
        QPointer<QObject> receiver;
        std::function<void(const Attachment &)> add;
        // A file or picture that was not taken, by its name and why, while `receiver` exists.
        std::function<void(const QString &name, AttachmentFiles::Refusal why)> refused;
    };

    // The clock must outlive the intake.
    AttachmentIntake(Options options, const Clock &clock, QObject *parent = nullptr);
    // Copies still on their way, or made and not yet delivered, are removed.
    ~AttachmentIntake() override;

    // A drop, read at once: each entry of its address list is one attachment (local files and
    // folders that exist, http and https addresses with a host); without any, the bytes of its
    // first image format. Answers the action to accept, copy or ignore: a drop whose source
    // does not allow copying is ignored, since a source may delete what it moved, and so is a
    // drop without a usable entry. Copies and writes run on a worker thread and arrive on this
    // object's thread after this call returned, one by one in the drop's order, all of them within
    // one turn of the event loop.
    Qt::DropAction load(const QMimeData &data, Qt::DropActions allowed, Destination destination);

    // The clipboard's content: its local files, else an image on it (stored as PNG), else its
    // text as a link; with `imagesOnly`, only the image counts. Delivered like a drop; answers
    // how many attachments are on their way.
    int paste(const QMimeData &data, bool imagesOnly, Destination destination);

    // Lets the user pick files (with `images`, only pictures) and makes them attachments as a
    // drop does, in the chooser's order. Nothing arrives when the user cancels.
    void choose(bool images, Destination destination);

    // A link always exists; a file or image while its path does.
    static bool exists(const Attachment &attachment);
    // Opens a link in the browser and a file that exists in its default application.
    void open(const Attachment &attachment) const;
    // Shows a file or image selected in the file manager, or opens the folder that holds it.
    void reveal(const Attachment &attachment);

    const AttachmentFiles &files() const { return m_options.files; }

    // What one entry of a drop, paste or choice became: an attachment, or the reason it was
    // refused.
    struct Made
    {
        std::optional<Attachment> attachment;
        QString name;
        std::optional<AttachmentFiles::Refusal> refusal;
    };

private:
    struct Copies;
    using Job = std::function<Made()>;
    QList<Job> fileJobs(const QList<QUrl> &urls) const;
    void run(QList<Job> jobs, Destination destination);
    void deliver(const Destination &destination, const Made &made) const;

    Options m_options;
    const Clock &m_clock;
    // The image copies made on worker threads and not yet delivered; shared with the workers.
    std::shared_ptr<Copies> m_copies;
};
