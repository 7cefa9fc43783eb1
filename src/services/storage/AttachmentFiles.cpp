#include "storage/AttachmentFiles.h"

#include "support/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUuid>

#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Closes a descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int fd)
        : m_fd(fd)
    { }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    ~Descriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int get() const { return m_fd; }
    // Closes now; whether the last writes were taken.
    bool close()
    {
        const int fd = std::exchange(m_fd, -1);
        return fd < 0 || ::close(fd) == 0;
    }

private:
    int m_fd;
};

QString systemError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

// A new file only this user may read and write; never an existing file or a link.
int createPrivate(const QString &path)
{
    const int fd = ::open(
        QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::fchmod(fd, S_IRUSR | S_IWUSR);
    return fd;
}

bool writeAll(int fd, const char *data, qint64 size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size_t(size));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        data += written;
        size -= written;
    }
    return true;
}

} // namespace

AttachmentFiles AttachmentFiles::standardDirectory()
{
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return { QDir(data).filePath(u"Kolvexa/attachments"_s) };
}

std::optional<QUrl> AttachmentFiles::newURL(const QString &extension, QString *error) const
{
    if (!QDir().mkpath(directory)) {
        if (error)
            *error = u"cannot create the folder %1"_s.arg(directory);
        return std::nullopt;
    }
    // The copies are the user's pictures: nobody else lists or reads them.
    QFile::setPermissions(directory, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only letters and digits, so an extension from a file name can never leave the folder.
    QString cleaned;
    for (const QChar c : extension.toLower()) {
        if (c.isLetterOrNumber())
            cleaned.append(c);
    }
    if (cleaned.isEmpty())
        cleaned = u"png"_s;
    const QString name = Uuid::text(QUuid::createUuid()) + u'.' + cleaned;
    return QUrl::fromLocalFile(QDir(directory).filePath(name));
}

std::optional<Attachment> AttachmentFiles::importImage(const QUrl &source, const QDateTime &now, QString *error,
    Refusal *refusal, const std::function<bool()> &cancelled) const
{
    const auto refuse = [&](Refusal why, const QString &reason) {
        if (error)
            *error = reason;
        if (refusal)
            *refusal = why;
        return std::nullopt;
    };
    const QFileInfo sourceInfo(source.toLocalFile());
    // Opened without waiting: a pipe or a device named like a picture opens at once and is then
    // refused by its type, where a plain open would wait for a writer that never comes.
    const Descriptor in(
        ::open(QFile::encodeName(sourceInfo.filePath()).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.get() < 0) {
        const Refusal why = errno == ENOENT ? Refusal::NotAFile : Refusal::Failed;
        return refuse(why, systemError());
    }
    struct stat info = {};
    if (::fstat(in.get(), &info) != 0)
        return refuse(Refusal::Failed, systemError());
    if (!S_ISREG(info.st_mode))
        return refuse(Refusal::NotAFile, u"not a regular file"_s);
    if (info.st_size > maxCopyBytes)
        return refuse(Refusal::TooLarge, u"larger than %1 bytes"_s.arg(maxCopyBytes));

    const std::optional<QUrl> target = newURL(sourceInfo.suffix(), error);
    if (!target)
        return refuse(Refusal::Failed, error ? *error : QString());
    const QString targetPath = target->toLocalFile();
    Descriptor out(createPrivate(targetPath));
    if (out.get() < 0)
        return refuse(Refusal::Failed, systemError());
    const auto fail = [&](Refusal why, const QString &reason) {
        out.close();
        QFile::remove(targetPath);
        return refuse(why, reason);
    };
    // A file that grows while it is copied is held to the same limit.
    std::array<char, 64 * 1024> block {};
    qint64 copied = 0;
    for (;;) {
        if (cancelled && cancelled())
            return fail(Refusal::Failed, u"cancelled"_s);
        const ssize_t got = ::read(in.get(), block.data(), block.size());
        if (got < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (got < 0)
            return fail(Refusal::Failed, systemError());
        if (got == 0)
            break;
        copied += got;
        if (copied > maxCopyBytes)
            return fail(Refusal::TooLarge, u"larger than %1 bytes"_s.arg(maxCopyBytes));
        if (!writeAll(out.get(), block.data(), got))
            return fail(Refusal::Failed, systemError());
    }
    if (!out.close())
        return fail(Refusal::Failed, systemError());
    Attachment attachment;
    attachment.id = Uuid::text(QUuid::createUuid());
    attachment.kind = Attachment::Kind::Image;
    attachment.name = sourceInfo.fileName();
    attachment.location = targetPath;
    attachment.addedAt = now;
    return attachment;
}

std::optional<QString> AttachmentFiles::write(const QByteArray &bytes, const QString &extension, QString *error) const
{
    const std::optional<QUrl> target = newURL(extension, error);
    if (!target)
        return std::nullopt;
    const QString path = target->toLocalFile();
    Descriptor out(createPrivate(path));
    if (out.get() < 0) {
        if (error)
            *error = systemError();
        return std::nullopt;
    }
    // A fresh name of our own: a failed write removes its partial file and nothing else.
    if (!writeAll(out.get(), bytes.constData(), bytes.size()) || !out.close()) {
        if (error)
            *error = systemError();
        out.close();
        QFile::remove(path);
        return std::nullopt;
    }
    return path;
}

void AttachmentFiles::remove(const QSet<QString> &paths) const
{
    const QString folder = QFileInfo(directory).canonicalFilePath();
    if (folder.isEmpty())
        return; // no folder, so nothing of ours to delete
    for (const QString &path : paths) {
        const QFileInfo info(path);
        // Paths come from stored data: only absolute ones name a file we made.
        if (!info.isAbsolute() || info.fileName() == u"."_s || info.fileName() == u".."_s)
            continue;
        // The folder that holds the file itself: symbolic links and ".." in it are resolved, the
        // file's own name is not, so a link in our folder is removed as a link.
        if (info.absoluteDir().canonicalPath() != folder)
            continue;
        if (info.isSymLink() || info.isFile())
            QFile::remove(info.absoluteFilePath());
    }
}
