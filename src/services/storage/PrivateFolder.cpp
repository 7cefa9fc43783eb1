#include "storage/PrivateFolder.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFolder {

bool isPrivate(const QString &path)
{
    struct stat info = {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::getuid() && (info.st_mode & 077) == 0;
}

} // namespace PrivateFolder
