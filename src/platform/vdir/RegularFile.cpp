#include "vdir/RegularFile.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace RegularFile {

namespace {

QString lastError()
{
    return QString::fromLocal8Bit(std::strerror(errno));
}

struct Descriptor
{
    int fd;
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

} // namespace

Contents read(const QString &path, qint64 limit)
{
    Contents contents;
    // Without O_NONBLOCK, opening a pipe waits for a writer that may never come; a regular file
    // reads the same either way.
    const Descriptor file { ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY) };
    if (file.fd < 0) {
        contents.problem = lastError();
        return contents;
    }
    // The descriptor's own type and size, not the path's: the entry may be swapped meanwhile.
    struct stat status = {};
    if (::fstat(file.fd, &status) != 0) {
        contents.problem = lastError();
        return contents;
    }
    if (!S_ISREG(status.st_mode)) {
        contents.outcome = Contents::Outcome::NotRegular;
        contents.problem = u"not a regular file"_s;
        return contents;
    }
    if (status.st_size > limit) {
        contents.outcome = Contents::Outcome::TooLarge;
        return contents;
    }
    // One byte beyond the limit tells a file that grew past it since the fstat.
    const qint64 most = limit + 1;
    QByteArray bytes(qsizetype(std::min<qint64>(status.st_size + 1, most)), Qt::Uninitialized);
    qint64 filled = 0;
    for (;;) {
        if (filled == bytes.size()) {
            if (filled == most)
                break;
            bytes.resize(qsizetype(std::min<qint64>(std::max<qint64>(filled * 2, 4096), most)));
        }
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            contents.problem = lastError();
            return contents;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > limit) {
        contents.outcome = Contents::Outcome::TooLarge;
        return contents;
    }
    bytes.truncate(qsizetype(filled));
    contents.outcome = Contents::Outcome::Read;
    contents.bytes = std::move(bytes);
    return contents;
}

} // namespace RegularFile
