#include "contacts/ContactListFile.h"

#include "contacts/ContactListText.h"
#include "contacts/LinkedInListParser.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ContactListFile {

namespace {

ContactListRead unreadable(ContactListRead::Problem problem)
{
    return { ContactListRead::Outcome::Unreadable, problem, {} };
}

// Closes the descriptor on every way out.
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

Result read(const QString &path, const std::optional<Signature> &known)
{
    Result result;
    if (path.isEmpty()) {
        result.read = ContactListRead {};
        return result;
    }
    // Opened without blocking, so a FIFO put at the path after any check still never waits for
    // a writer; what it is, is then asked of the open descriptor itself.
    const Descriptor file { ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) };
    if (file.fd < 0) {
        result.read = errno == ENOENT || errno == ENOTDIR || errno == ENXIO || errno == ELOOP
            ? ContactListRead {}
            : unreadable(ContactListRead::Problem::ReadFailed);
        return result;
    }
    struct stat status
    {
    };
    if (::fstat(file.fd, &status) != 0) {
        result.read = unreadable(ContactListRead::Problem::ReadFailed);
        return result;
    }
    if (!S_ISREG(status.st_mode)) {
        result.read = ContactListRead {};
        return result;
    }
    result.signature = { qint64(status.st_dev), qint64(status.st_ino), qint64(status.st_size),
        qint64(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec };
    if (known && *known == result.signature)
        return result;
    if (status.st_size > ContactListText::maximumBytes) {
        result.read = unreadable(ContactListRead::Problem::TooLarge);
        return result;
    }

    // Reads up to one byte past the limit, so a file that grew since fstat is still refused.
    QByteArray bytes;
    bytes.resize(qsizetype(ContactListText::maximumBytes) + 1);
    qsizetype filled = 0;
    while (filled < bytes.size()) {
        const ssize_t got = ::read(file.fd, bytes.data() + filled, size_t(bytes.size() - filled));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0) {
            result.read = unreadable(ContactListRead::Problem::ReadFailed);
            return result;
        }
        if (got == 0)
            break;
        filled += got;
    }
    if (filled > ContactListText::maximumBytes) {
        result.read = unreadable(ContactListRead::Problem::TooLarge);
        return result;
    }
    bytes.truncate(filled);
    const std::optional<QString> text = ContactListText::decode(bytes);
    if (!text) {
        result.read = unreadable(ContactListRead::Problem::NotUtf8);
        return result;
    }
    result.read = ContactListRead { ContactListRead::Outcome::Listed, ContactListRead::Problem::None,
        LinkedInListParser::parse(*text) };
    return result;
}

} // namespace ContactListFile
