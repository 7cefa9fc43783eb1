#include "storage/PrivateFolder.h"

#include <QFile>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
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
    // Opened without following a link, so the folder checked is the folder written into.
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
    else if ((info.st_mode & 077) != 0)
        refused = u"%1 is open to others (mode %2)"_s.arg(path).arg(info.st_mode & 07777, 4, 8, QChar(u'0'));
    ::close(fd);
    return refused;
}

namespace {

QString reasonOfError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Writes all bytes, or says why not.
std::optional<QString> writeEveryByte(int fd, const QByteArray &bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return reasonOfError(n < 0 ? errno : EIO);
        written += n;
    }
    return std::nullopt;
}

// What stands at the name in the folder, links not followed: nothing, or why it may not be
// replaced.
std::optional<QString> whatBlocksTheName(int folder, const QByteArray &name, const QString &path, Replace replace)
{
    struct stat info = {};
    if (::fstatat(folder, name.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0)
        return std::nullopt;
    if (S_ISLNK(info.st_mode))
        return u"%1 is a link"_s.arg(path);
    if (replace == Replace::Never)
        return reasonOfError(EEXIST);
    if (!S_ISREG(info.st_mode))
        return u"%1 is no regular file"_s.arg(path);
    return std::nullopt;
}

} // namespace

std::optional<QString> writeFile(const QString &path, const QByteArray &bytes, unsigned mode, Replace replace)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString folderPath = slash > 0 ? path.left(slash) : (slash == 0 ? u"/"_s : u"."_s);
    const QByteArray name = QFile::encodeName(path.mid(slash + 1));
    if (name.isEmpty() || name == "." || name == "..")
        return u"%1 names no file"_s.arg(path);
    const int folder
        = ::open(QFile::encodeName(folderPath).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0) {
        const int error = errno;
        struct stat link = {};
        if (::lstat(QFile::encodeName(folderPath).constData(), &link) == 0 && S_ISLNK(link.st_mode))
            return u"%1 is a link"_s.arg(folderPath);
        return u"cannot open %1: %2"_s.arg(folderPath, reasonOfError(error));
    }
    if (auto refused = whatBlocksTheName(folder, name, path, replace)) {
        ::close(folder);
        return refused;
    }

    // A new file of ours, so its mode is ours to set: nobody else holds a link to it.
    QByteArray part;
    int fd = -1;
    for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
        char suffix[24];
        std::snprintf(suffix, sizeof suffix, ".%016llx",
            static_cast<unsigned long long>(QRandomGenerator::system()->generate64()));
        part = '.' + name + suffix;
        fd = ::openat(folder, part.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        const QString reason = u"cannot create a file in %1: %2"_s.arg(folderPath, reasonOfError(errno));
        ::close(folder);
        return reason;
    }
    std::optional<QString> failed;
    if (::fchmod(fd, mode) != 0)
        failed = reasonOfError(errno);
    if (!failed)
        failed = writeEveryByte(fd, bytes);
    if (!failed && ::fdatasync(fd) != 0)
        failed = reasonOfError(errno);
    if (::close(fd) != 0 && !failed)
        failed = reasonOfError(errno);
    // Looked at again right before the rename, which replaces a link put there since and never
    // writes through it.
    if (!failed)
        failed = whatBlocksTheName(folder, name, path, replace);
    if (!failed) {
        int renamed = replace == Replace::Never
            ? ::renameat2(folder, part.constData(), folder, name.constData(), RENAME_NOREPLACE)
            : ::renameat(folder, part.constData(), folder, name.constData());
        // A file system without the flag gets the same from a second name and the part's going.
        if (renamed != 0 && replace == Replace::Never && errno == EINVAL)
            renamed = ::linkat(folder, part.constData(), folder, name.constData(), 0);
        if (renamed != 0)
            failed = reasonOfError(errno);
    }
    // Gone after a rename; still there after a failure or the second name.
    ::unlinkat(folder, part.constData(), 0);
    ::close(folder);
    return failed;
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
