/*
 * Keeps a second process out with an exclusive flock: the open descriptor in m_fd carries the
 * lock, so acquire() stores it only on success and the destructor closes it.
 */
#include "InstanceLock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

QString InstanceLock::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kolvexa/instance.lock"_s;
}

InstanceLock::InstanceLock(QString path)
    : m_path(std::move(path))
{ }

InstanceLock::~InstanceLock()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

InstanceLock::Outcome InstanceLock::acquire()
{
    // A second open of the file would count as a separate lock owner, so without this check a
    // repeated call would collide with its own lock and report Taken.
    if (m_fd >= 0)
        return Outcome::Held;
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder)) {
        m_error = u"cannot create the folder %1"_s.arg(folder);
        return Outcome::Unavailable;
    }
    // Close-on-exec: a terminal or agent the program starts must not keep the lock after the
    // program ends.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        m_error = QString::fromLocal8Bit(std::strerror(errno));
        return Outcome::Unavailable;
    }
    int result = 0;
    do
        result = ::flock(fd, LOCK_EX | LOCK_NB);
    while (result != 0 && errno == EINTR);
    if (result != 0) {
        // Saved first, since close() may overwrite errno before it is compared and reported.
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return Outcome::Taken;
        m_error = QString::fromLocal8Bit(std::strerror(error));
        return Outcome::Unavailable;
    }
    m_fd = fd;
    return Outcome::Held;
}
