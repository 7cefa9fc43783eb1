#include "quickadd/AttachmentIntake.h"

#include "Clock.h"
#include "support/Uuid.h"

#include <QBuffer>
#include <QCoroFuture>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QMimeData>
#include <QMimeDatabase>
#include <QPointer>
#include <QSaveFile>
#include <QUuid>
#include <QtConcurrent/QtConcurrentRun>

#include <utility>

using namespace Qt::StringLiterals;

namespace {

QString newAttachmentID()
{
    return Uuid::text(QUuid::createUuid());
}

// Safe on any thread: the folder's operations touch only the file system.
std::optional<Attachment> fileAt(const AttachmentFiles &files, const QUrl &url, const QDateTime &now)
{
    const QFileInfo info(url.toLocalFile());
    if (Attachment::isImageExtension(info.suffix().toLower()))
        return files.importImage(url, now);
    if (!url.isLocalFile())
        return std::nullopt;
    Attachment attachment;
    attachment.id = newAttachmentID();
    attachment.kind = Attachment::Kind::File;
    // A folder dropped as "…/folder/" still has its own name.
    const QString path = QDir::cleanPath(info.absoluteFilePath());
    attachment.name = QFileInfo(path).fileName();
    attachment.location = path;
    attachment.addedAt = now;
    return attachment;
}

std::optional<Attachment> imageAt(const AttachmentFiles &files, const QByteArray &bytes, const QString &extension,
    const QString &name, const QDateTime &now)
{
    const std::optional<QUrl> target = files.newURL(extension);
    if (!target)
        return std::nullopt;
    // Written under a temporary name and renamed, so a failed write leaves no partial file.
    QSaveFile file(target->toLocalFile());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return std::nullopt;
    Attachment attachment;
    attachment.id = newAttachmentID();
    attachment.kind = Attachment::Kind::Image;
    attachment.name = name;
    attachment.location = target->toLocalFile();
    attachment.addedAt = now;
    return attachment;
}

} // namespace

AttachmentIntake::AttachmentIntake(Options options, const Clock &clock, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_clock(clock)
{ }

std::optional<Attachment> AttachmentIntake::file(const QUrl &url) const
{
    return fileAt(m_options.files, url, m_clock.now());
}

std::optional<Attachment> AttachmentIntake::image(const QByteArray &bytes, const QString &extension) const
{
    return imageAt(m_options.files, bytes, extension, m_options.pastedImageName(), m_clock.now());
}

Qt::DropAction AttachmentIntake::load(
    const QMimeData &data, Qt::DropActions allowed, QObject *receiver, std::function<void(const Attachment &)> add)
{
    if (!allowed.testFlag(Qt::CopyAction))
        return Qt::IgnoreAction;
    const QDateTime now = m_clock.now();
    const AttachmentFiles files = m_options.files;
    QList<std::function<std::optional<Attachment>()>> jobs;
    for (const QUrl &url : data.urls()) {
        if (url.isLocalFile()) {
            if (QFileInfo::exists(url.toLocalFile()))
                jobs.append([files, url, now] { return fileAt(files, url, now); });
        } else if (auto link
            = Attachment::link(url.toString(QUrl::FullyEncoded), std::nullopt, now, newAttachmentID())) {
            jobs.append([link] { return link; });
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

    const QPointer<QObject> target(receiver);
    const auto deliver = [target, add, files](const std::optional<Attachment> &made) {
        if (!made)
            return;
        if (target) {
            add(*made);
        } else if (made->kind == Attachment::Kind::Image) {
            // Nobody will ever reference this copy, so nothing would ever delete it.
            files.remove({ made->location });
        }
    };
    // One background run for the whole drop, so the attachments arrive in the order they were
    // dropped. A run that is done before the continuation is attached would deliver right here,
    // inside the drop; going through the event loop keeps every delivery after this call returned.
    QtConcurrent::run([jobs = std::move(jobs)] {
        QList<std::optional<Attachment>> made;
        for (const auto &job : jobs)
            made.append(job());
        return made;
    }).then(this, [this, deliver](const QList<std::optional<Attachment>> &made) {
        QMetaObject::invokeMethod(
            this,
            [deliver, made] {
                for (const std::optional<Attachment> &attachment : made)
                    deliver(attachment);
            },
            Qt::QueuedConnection);
    });
    return Qt::CopyAction;
}

QList<Attachment> AttachmentIntake::fromPasteboard(const QMimeData &data, bool imagesOnly) const
{
    QList<Attachment> result;
    if (!imagesOnly) {
        QList<QUrl> localFiles;
        for (const QUrl &url : data.urls()) {
            if (url.isLocalFile())
                localFiles.append(url);
        }
        if (!localFiles.isEmpty()) {
            for (const QUrl &url : std::as_const(localFiles)) {
                if (std::optional<Attachment> attachment = file(url))
                    result.append(*attachment);
            }
            return result;
        }
    }
    if (data.hasImage()) {
        const QImage picture = qvariant_cast<QImage>(data.imageData());
        QByteArray png;
        QBuffer buffer(&png);
        if (!picture.isNull() && buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG")) {
            if (std::optional<Attachment> attachment = image(png, u"png"_s))
                result.append(*attachment);
            return result;
        }
    }
    if (!imagesOnly && data.hasText()) {
        if (std::optional<Attachment> link
            = Attachment::link(data.text(), std::nullopt, m_clock.now(), newAttachmentID()))
            result.append(*link);
    }
    return result;
}

QCoro::Task<QList<Attachment>> AttachmentIntake::choose(bool images)
{
    if (!m_options.chooseFiles)
        co_return {};
    const QPointer<AttachmentIntake> self(this);
    const QList<QUrl> chosen = co_await m_options.chooseFiles(images);
    if (!self || chosen.isEmpty())
        co_return {};
    // Made outside the awaited expression: GCC 12 destroys a lambda's captures twice when the
    // lambda is a temporary of a full expression that suspends.
    QFuture<QList<Attachment>> copies = QtConcurrent::run([files = m_options.files, chosen, now = m_clock.now()] {
        QList<Attachment> made;
        for (const QUrl &url : chosen) {
            if (std::optional<Attachment> attachment = fileAt(files, url, now))
                made.append(*attachment);
        }
        return made;
    });
    const QList<Attachment> made = co_await copies;
    co_return made;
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
