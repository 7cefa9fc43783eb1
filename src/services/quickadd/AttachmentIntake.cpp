#include "quickadd/AttachmentIntake.h"

#include "Clock.h"
#include "support/Uuid.h"

#include <QBuffer>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QFutureWatcher>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QSet>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <atomic>
#include <mutex>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString newAttachmentID()
{
    return Uuid::text(QUuid::createUuid());
}

using Made = AttachmentIntake::Made;

Made refused(const QString &name, AttachmentFiles::Refusal why)
{
    return { std::nullopt, name, why };
}

// Safe on any thread: the folder's operations touch only the file system.
Made fileAt(const AttachmentFiles &files, const QUrl &url, const QDateTime &now, const std::function<bool()> &cancelled)
{
    const QFileInfo info(url.toLocalFile());
    // A folder is referenced in place, whatever its name.
    if (Attachment::isImageExtension(info.suffix().toLower()) && !info.isDir()) {
        AttachmentFiles::Refusal why = AttachmentFiles::Refusal::Failed;
        if (std::optional<Attachment> copy = files.importImage(url, now, nullptr, &why, cancelled))
            return { copy, copy->name, std::nullopt };
        return refused(info.fileName(), why);
    }
    if (!url.isLocalFile())
        return {};
    Attachment attachment;
    attachment.id = newAttachmentID();
    attachment.kind = Attachment::Kind::File;
    // A folder dropped as "…/folder/" still has its own name.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    attachment.name = QFileInfo(path).fileName();
    attachment.location = path;
    attachment.addedAt = now;
    return { attachment, attachment.name, std::nullopt };
}

Made imageAt(const AttachmentFiles &files, const QByteArray &bytes, const QString &extension, const QString &name,
    const QDateTime &now)
{
    if (bytes.size() > AttachmentFiles::maxCopyBytes)
        return refused(name, AttachmentFiles::Refusal::TooLarge);
    const std::optional<QString> path = files.write(bytes, extension);
    if (!path)
        return refused(name, AttachmentFiles::Refusal::Failed);
    Attachment attachment;
    attachment.id = newAttachmentID();
    attachment.kind = Attachment::Kind::Image;
    attachment.name = name;
    attachment.location = *path;
    attachment.addedAt = now;
    return { attachment, name, std::nullopt };
}

} // namespace

// Image copies between their making on a worker and their delivery on the intake's thread. Once
// the intake is gone nobody will deliver them: what is here then is removed, and a copy that
// finishes later removes itself.
struct AttachmentIntake::Copies
{
    std::mutex lock;
    bool closed = false;
    QSet<QString> paths;
    std::atomic<bool> stop = false;
};

AttachmentIntake::AttachmentIntake(Options options, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_clock(clock)
    , m_copies(std::make_shared<Copies>())
{ }

AttachmentIntake::~AttachmentIntake()
{
    QSet<QString> strays;
    {
        const std::lock_guard guard(m_copies->lock);
        m_copies->closed = true;
        m_copies->stop = true;
        strays = std::exchange(m_copies->paths, {});
    }
    m_options.files.remove(strays);
}

QList<AttachmentIntake::Job> AttachmentIntake::fileJobs(const QList<QUrl> &urls) const
{
    QList<Job> jobs;
    const QDateTime now = m_clock.now();
    const AttachmentFiles files = m_options.files;
    const std::function<bool()> cancelled = [copies = std::weak_ptr(m_copies)] {
        const auto alive = copies.lock();
        return !alive || alive->stop;
    };
    for (const QUrl &url : urls)
        jobs.append([files, url, now, cancelled] { return fileAt(files, url, now, cancelled); });
    return jobs;
}

void AttachmentIntake::deliver(const Destination &destination, const Made &made) const
{
    if (!made.attachment) {
        // Every refusal is told, a failed write too: a view that waits for all a paste
        // announced counts it, even though it names only files that are no picture-sized file.
        if (made.refusal && destination.receiver && destination.refused)
            destination.refused(made.name, *made.refusal);
        return;
    }
    if (!destination.extrasKey.isEmpty() && m_options.fileUnder) {
        m_options.fileUnder(destination.extrasKey, *made.attachment);
        return;
    }
    if (destination.receiver && destination.add) {
        destination.add(*made.attachment);
        return;
    }
    // Nobody will ever reference this copy, so nothing would ever delete it.
    if (made.attachment->kind == Attachment::Kind::Image)
        m_options.files.remove({ made.attachment->location });
}

void AttachmentIntake::run(QList<Job> jobs, Destination destination)
{
    // One background run per drop, so the attachments arrive in the order they were dropped.
    // The watcher is this object's child: once the intake is gone nothing is delivered, and the
    // copies are the ones its destructor or the worker removes. Its signal comes through the
    // event loop, so every delivery is after the caller returned.
    auto *watcher = new QFutureWatcher<QList<Made>>(this);
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, destination = std::move(destination)] {
        const QList<Made> made = watcher->result();
        watcher->deleteLater();
        // Taken: from here on the state's commits remove what nobody references.
        {
            const std::lock_guard guard(m_copies->lock);
            for (const Made &one : made) {
                if (one.attachment)
                    m_copies->paths.remove(one.attachment->location);
            }
        }
        for (const Made &one : made)
            deliver(destination, one);
    });
    watcher->setFuture(QtConcurrent::run([jobs = std::move(jobs), copies = m_copies, files = m_options.files] {
        QList<Made> made;
        for (const Job &job : jobs) {
            Made one = job();
            if (one.attachment && one.attachment->kind == Attachment::Kind::Image) {
                const std::lock_guard guard(copies->lock);
                if (copies->closed) {
                    files.remove({ one.attachment->location });
                    one.attachment.reset();
                } else {
                    copies->paths.insert(one.attachment->location);
                }
            }
            made.append(std::move(one));
        }
        return made;
    }));
}

Qt::DropAction AttachmentIntake::load(const QMimeData &data, Qt::DropActions allowed, Destination destination)
{
    if (!allowed.testFlag(Qt::CopyAction))
        return Qt::IgnoreAction;
    const QDateTime now = m_clock.now();
    const AttachmentFiles files = m_options.files;
    QList<Job> jobs;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile()) {
            if (QFileInfo::exists(url.toLocalFile()))
                jobs.append(fileJobs({ url }));
        } else if (auto link
            = Attachment::link(url.toString(QUrl::FullyEncoded), std::nullopt, now, newAttachmentID())) {
            jobs.append([link] { return Made { link, link->name, std::nullopt }; });
        }
    }
    if (jobs.isEmpty()) {
        for (const QString &format : data.formats()) {
            if (!format.startsWith(u"image/"_s))
                continue;
            QByteArray bytes = data.data(format);
            if (bytes.isEmpty())
                break;
            QString extension = QMimeDatabase().mimeTypeForName(format).preferredSuffix();
            if (extension.isEmpty())
                extension = u"png"_s;
            jobs.append([files, bytes = std::move(bytes), extension, name = m_options.pastedImageName(), now] {
                return imageAt(files, bytes, extension, name, now);
            });
            break;
        }
    }
    if (jobs.isEmpty())
        return Qt::IgnoreAction;
    run(std::move(jobs), std::move(destination));
    return Qt::CopyAction;
}

int AttachmentIntake::paste(const QMimeData &data, bool imagesOnly, Destination destination)
{
    QList<Job> jobs;
    if (!imagesOnly) {
        QList<QUrl> localFiles;
        for (const QUrl &url : data.urls()) {
            if (url.isLocalFile())
                localFiles.append(url);
        }
        // Files on the clipboard decide, even when none of them can be taken.
        if (!localFiles.isEmpty())
            jobs = fileJobs(localFiles);
    }
    if (jobs.isEmpty() && data.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
        if (!picture.isNull()) {
            // Encoded on the worker: a screenshot's PNG takes a while.
            jobs.append([files = m_options.files, picture, name = m_options.pastedImageName(), now = m_clock.now()] {
                QByteArray png;
                QBuffer buffer(&png);
                if (!buffer.open(QIODevice::WriteOnly) || !picture.save(&buffer, "PNG"))
                    return refused(name, AttachmentFiles::Refusal::Failed);
                return imageAt(files, png, u"png"_s, name, now);
            });
        }
    }
    if (jobs.isEmpty() && !imagesOnly && data.hasText()) {
        if (std::optional<Attachment> link
            = Attachment::link(data.text(), std::nullopt, m_clock.now(), newAttachmentID()))
            jobs.append([link] { return Made { link, link->name, std::nullopt }; });
    }
    const int count = int(jobs.size());
    if (count > 0)
        run(std::move(jobs), std::move(destination));
    return count;
}

void AttachmentIntake::choose(bool images, Destination destination)
{
    if (!m_options.chooseFiles)
        return;
    // The intake outlives any view; the view may be closed while the chooser is open, which is
    // why the destination was fixed before it opened.
    QCoro::connect(m_options.chooseFiles(images), this, [this, destination](const QList<QUrl> &chosen) {
        if (!chosen.isEmpty())
            run(fileJobs(chosen), destination);
    });
}

bool AttachmentIntake::exists(const Attachment &attachment)
{
    return attachment.kind == Attachment::Kind::Link || QFileInfo::exists(attachment.location);
}

void AttachmentIntake::open(const Attachment &attachment) const
{
    if (attachment.kind == Attachment::Kind::Link) {
        if (const auto link = Attachment::link(attachment.location, std::nullopt, m_clock.now(), attachment.id))
            m_options.openUrl(QUrl(link->location));
        return;
    }
    if (exists(attachment))
        m_options.openUrl(QUrl::fromLocalFile(attachment.location));
}

void AttachmentIntake::reveal(const Attachment &attachment)
{
    if (attachment.kind == Attachment::Kind::Link || !exists(attachment))
        return;
    const QUrl folder = QUrl::fromLocalFile(QFileInfo(attachment.location).absolutePath());
    const QDBusConnection bus = m_options.sessionBus ? m_options.sessionBus() : QDBusConnection(u"none"_s);
    if (!bus.isConnected()) {
        m_options.openUrl(folder);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(u"org.freedesktop.FileManager1"_s,
        u"/org/freedesktop/FileManager1"_s, u"org.freedesktop.FileManager1"_s, u"ShowItems"_s);
    call << QStringList { QUrl::fromLocalFile(attachment.location).toString(QUrl::FullyEncoded) } << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, folder](QDBusPendingCallWatcher *finished) {
        finished->deleteLater();
        // No file manager that shows items: the folder itself is the next best thing.
        if (finished->isError())
            m_options.openUrl(folder);
    });
}

#include "moc_AttachmentIntake.cpp"
