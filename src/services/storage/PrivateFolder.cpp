#include "storage/PrivateFolder.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace PrivateFolder {

bool isPrivate(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

std::optional<QString> prepare(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    const auto failure = [&](const char *what) {
        return u"%1 %2: %3"_s.arg(QLatin1StringView(what), path, QString::fromLocal8Bit(std::strerror(errno)));
    };
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST)
        return failure("cannot create");
    // Opened without following a link, so the folder checked is the folder tightened.
    const int fd = ::open(name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        struct stat link = {};
        const bool isLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
        return isLink ? u"%1 is a link"_s.arg(path) : failure("cannot open");
    }
    struct stat info = {};
    std::optional<QString> refused;
    if (::fstat(fd, &info) != 0)
        refused = failure("cannot read");
    else if (info.st_uid != ::getuid())
        refused = u"%1 belongs to another user"_s.arg(path);
    else if ((info.st_mode & 07777) != 0700 && ::fchmod(fd, 0700) != 0)
        refused = failure("cannot make private");
    ::close(fd);
    return refused;
}

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes, unsigned mode)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (::fchmod(file.handle(), mode) != 0) {
        const QString reason = QString::fromLocal8Bit(std::strerror(errno));
        file.cancelWriting();
        return reason;
    }
    if (file.write(bytes) != bytes.size() || !file.commit())
        return file.errorString();
    return std::nullopt;
}

std::optional<QByteArray> readRegularFile(const QString &path, qint64 limit)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info = {};
    std::optional<QByteArray> contents;
    if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size <= limit) {
        QByteArray bytes(qsizetype(info.st_size) + 1, Qt::Uninitialized);
        qsizetype filled = 0;
        while (filled < bytes.size()) {
            const ssize_t n = ::read(fd, bytes.data() + filled, size_t(bytes.size() - filled));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            filled += n;
        }
        // A file that grew past the limit while it was read is refused like a large one.
        if (filled <= limit) {
            bytes.truncate(filled);
            contents = bytes;
        }
    }
    ::close(fd);
    return contents;
}

} // namespace PrivateFolder
