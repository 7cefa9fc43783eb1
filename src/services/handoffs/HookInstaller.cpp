#include "handoffs/HookInstaller.h"

#include "handoffs/HandoffStore.h"
#include "storage/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 settingsLimit = 16 << 20;
constexpr unsigned scriptMode = 0755;

HookInstaller::Error fileError(QString message)
{
    return { HookInstaller::Error::Kind::File, std::move(message) };
}

// Reads the settings (through a link) when they exist; an error for anything else than a
// regular file we can read.
std::optional<HookInstaller::Error> readSettings(const QString &path, std::optional<QByteArray> &contents)
{
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return std::nullopt;
    const QString target = info.canonicalFilePath();
    if (target.isEmpty() || !QFileInfo(target).isFile())
        return fileError(u"%1 is no readable file"_s.arg(path));
    contents = PrivateFolder::readRegularFile(target, settingsLimit);
    if (!contents)
        return fileError(u"cannot read %1"_s.arg(path));
    return std::nullopt;
}

std::optional<unsigned> modeOf(const QString &path)
{
    struct stat info = {};
    if (::stat(QFile::encodeName(path).constData(), &info) != 0)
        return std::nullopt;
    return unsigned(info.st_mode & 07777);
}

bool isLink(const QString &path)
{
    struct stat info = {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISLNK(info.st_mode);
}

// The contents of the regular file a link leads to, for comparing only; nothing for anything
// else.
std::optional<QByteArray> readLinkedFile(const QString &path)
{
    const QString target = QFileInfo(path).canonicalFilePath();
    if (target.isEmpty())
        return std::nullopt;
    return PrivateFolder::readRegularFile(target, HandoffStore::maxFileSize);
}

// The folder of a path with the links in it resolved, so a file is written into the folder the
// user's links lead to; the name itself is never followed.
QString resolvedFolderPath(const QString &path)
{
    const QFileInfo info(path);
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? path : folder + u'/' + info.fileName();
}

bool isExecutableFile(const QString &path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isExecutable();
}

} // namespace

HookInstaller::HookInstaller(QString home, std::optional<QString> scriptSource)
    : m_home(std::move(home))
    , m_scriptSource(std::move(scriptSource))
{ }

QString HookInstaller::defaultScriptSource()
{
    return u":/kolvexa/hooks/kolvexa-claude-hook.sh"_s;
}

QString HookInstaller::settingsPath() const
{
    return QDir(m_home).filePath(u".claude/settings.json"_s);
}

QString HookInstaller::backupPath() const
{
    return settingsPath() + u".kolvexa-backup"_s;
}

QString HookInstaller::scriptPath() const
{
    return HandoffStore(HandoffStore::rootIn(m_home)).hooksFolder() + u'/'
        + QLatin1StringView(HookSettings::scriptName);
}

std::optional<HookInstaller::Error> HookInstaller::installHooks() const
{
    QByteArray script;
    if (m_scriptSource) {
        QFile source(*m_scriptSource);
        if (source.open(QIODevice::ReadOnly))
            script = source.readAll();
    }
    if (script.isEmpty())
        return Error { Error::Kind::ScriptMissing, u"the program carries no hook script"_s };

    std::optional<QByteArray> current;
    if (auto error = readSettings(settingsPath(), current))
        return error;
    const HookSettings::Result merged = HookSettings::installing(current, scriptPath());
    if (merged.error)
        return Error { Error::Kind::Settings, merged.error->detail };
    // The backup is ours alone: a link there names some other file of the user's, which the
    // settings' text would replace.
    const bool backs = current && !HookSettings::containsOurs(current);
    if (backs && isLink(backupPath())) {
        qCWarning(lcHandoffs).noquote() << "not writing the settings backup:" << backupPath() << "is a link";
        return fileError(u"%1 is a link"_s.arg(backupPath()));
    }

    const HandoffStore store(HandoffStore::rootIn(m_home));
    if (auto refused = store.preparedFolder(u"hooks"_s))
        return fileError(*refused);
    if (auto failed = PrivateFolder::writeFile(scriptPath(), script, scriptMode)) {
        qCWarning(lcHandoffs).noquote() << "not installing the hook script:" << *failed;
        return fileError(*failed);
    }

    // Only a file without any entry of ours is the user's own: a backup taken after a partial
    // install would overwrite the pristine copy.
    if (backs) {
        if (auto failed = PrivateFolder::writeFile(resolvedFolderPath(backupPath()), *current, backupMode()))
            return fileError(*failed);
    }
    return writeSettings(merged.bytes);
}

std::optional<HookInstaller::Error> HookInstaller::uninstallHooks() const
{
    std::optional<QByteArray> current;
    if (auto error = readSettings(settingsPath(), current))
        return error;
    if (current) {
        const HookSettings::Result removed = HookSettings::uninstalling(*current);
        if (removed.error)
            return Error { Error::Kind::Settings, removed.error->detail };
        if (removed.bytes != *current) {
            if (auto error = writeSettings(removed.bytes))
                return error;
        }
    }
    QFile::remove(scriptPath());
    return std::nullopt;
}

bool HookInstaller::isInstalled() const
{
    std::optional<QByteArray> current;
    if (readSettings(settingsPath(), current) || !current)
        return false;
    return HookSettings::isInstalled(current) && isExecutableFile(scriptPath());
}

void HookInstaller::refreshInstalledScript() const
{
    // The mode is set on the backup itself, never through a link at its place, and only on a
    // file no other name shares: a hard link there may be any file of the user's.
    const int backup
        = ::open(QFile::encodeName(backupPath()).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (backup >= 0) {
        struct stat info = {};
        if (::fstat(backup, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1 && info.st_uid == ::getuid()
            && (info.st_mode & 07777) != backupMode())
            ::fchmod(backup, backupMode());
        ::close(backup);
    }
    if (!m_scriptSource || !isExecutableFile(scriptPath()))
        return;
    QFile source(*m_scriptSource);
    if (!source.open(QIODevice::ReadOnly))
        return;
    const QByteArray script = source.readAll();
    if (isLink(scriptPath())) {
        // The user's own file stands there: it is theirs to keep, even where it is outdated.
        if (readLinkedFile(scriptPath()) != script)
            qCWarning(lcHandoffs).noquote() << "not refreshing the hook script:" << scriptPath() << "is a link";
        return;
    }
    if (PrivateFolder::readRegularFile(scriptPath(), HandoffStore::maxFileSize) == script)
        return;
    const HandoffStore store(HandoffStore::rootIn(m_home));
    if (store.preparedFolder(u"hooks"_s))
        return;
    if (auto failed = PrivateFolder::writeFile(scriptPath(), script, scriptMode))
        qCWarning(lcHandoffs).noquote() << "cannot refresh the hook script:" << *failed;
}

std::optional<HookInstaller::Error> HookInstaller::writeSettings(const QByteArray &contents) const
{
    const QString path = settingsPath();
    const QFileInfo info(path);
    QString target = path;
    std::optional<unsigned> mode;
    if (info.exists() || info.isSymLink()) {
        // The settings are the user's, and a link there is how a dotfile manager keeps them: the
        // new text goes to the file the link leads to, as a new file renamed over it in that
        // file's own folder, and the link stays. Files of ours are never written through a link.
        target = info.canonicalFilePath();
        if (target.isEmpty())
            return fileError(u"%1 leads nowhere"_s.arg(path));
        struct stat owner = {};
        if (::stat(QFile::encodeName(target).constData(), &owner) != 0 || owner.st_uid != ::getuid())
            return fileError(u"%1 belongs to another user"_s.arg(target));
        mode = modeOf(target);
    } else {
        const QString folder = info.absolutePath();
        if (!QFileInfo::exists(folder) && ::mkdir(QFile::encodeName(folder).constData(), 0700) != 0)
            return fileError(u"cannot create %1"_s.arg(folder));
        target = resolvedFolderPath(path);
    }
    if (auto failed = PrivateFolder::writeFile(target, contents, mode.value_or(0600)))
        return fileError(*failed);
    return std::nullopt;
}

unsigned HookInstaller::backupMode() const
{
    return modeOf(settingsPath()).value_or(0600);
}
