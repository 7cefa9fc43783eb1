#include "storage/Backup.h"

#include "model/DayKey.h"
#include "support/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

namespace {

Backup::Read failed(Backup::ReadError::Kind kind, qint64 version = 0)
{
    return { std::nullopt, Backup::ReadError { kind, version } };
}

QString fileStamp(const QDateTime &now)
{
    return Json::formatInstant(now).replace(u':', u'-');
}

} // namespace

Backup::Read Backup::read(const QString &path, const QDateTime &now)
{
    // Size first: a huge file is refused without reading a byte of it.
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::stat(native.constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return failed(ReadError::Kind::Damaged);
    if (info.st_size > maximumSize)
        return failed(ReadError::Kind::TooLarge);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(ReadError::Kind::Damaged);
    // One byte more than it had, so a file that grew past the limit since the check is still
    // refused without reading all of it.
    const QByteArray bytes = file.read(qint64(info.st_size) + 1);
    if (file.error() != QFileDevice::NoError)
        return failed(ReadError::Kind::Damaged);
    return decode(bytes, now);
}

Backup::Read Backup::decode(const QByteArray &bytes, const QDateTime &now)
{
    if (bytes.size() > maximumSize)
        return failed(ReadError::Kind::TooLarge);

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &parseError);
    if (parseError.error != QJsonParseError::NoError || !document.isObject())
        return failed(ReadError::Kind::Damaged);
    const QJsonObject object = document.object();

    // The header alone first: a later format may change everything but this key.
    const auto version = Json::decode<qint64>(object.value("formatVersion"_L1));
    if (!version)
        return failed(ReadError::Kind::Damaged);
    if (*version.value >= 2)
        return failed(ReadError::Kind::NewerVersion, *version.value);
    if (*version.value <= 0)
        return failed(ReadError::Kind::UnknownVersion, *version.value);

    const Json::LossyScope strict(false); // backups are taken whole or not at all
    Backup backup;
    backup.formatVersion = *version.value;
    const auto appVersion = Json::decode<QString>(object.value("appVersion"_L1));
    const auto createdAt = Json::decode<QDateTime>(object.value("createdAt"_L1));
    const QJsonValue stateValue = object.value("state"_L1);
    if (!appVersion || !createdAt || !stateValue.isObject())
        return failed(ReadError::Kind::Damaged);
    auto state = StoredState::decode(stateValue.toObject(), now);
    if (!state)
        return failed(ReadError::Kind::Damaged);
    backup.appVersion = *appVersion.value;
    backup.createdAt = *createdAt.value;
    backup.state = std::move(*state.value);
    return { std::move(backup), std::nullopt };
}

JSONStore::Encoding Backup::encode() const
{
    const auto encodedState = state.encode();
    const auto created = Json::encode(createdAt);
    if (!encodedState)
        return { {}, encodedState.error->message, {} };
    if (!created)
        return { {}, created.error->message, {} };
    QJsonObject object;
    object.insert("formatVersion"_L1, formatVersion);
    object.insert("appVersion"_L1, appVersion);
    object.insert("createdAt"_L1, created.value);
    object.insert("state"_L1, encodedState.value);
    return { JSONStore::encode(object), std::nullopt, {} };
}

std::optional<QString> Backup::write(
    const QString &path, const StoredState &state, const QString &appVersion, const QDateTime &createdAt)
{
    const JSONStore::Encoding encoding = Backup { currentFormatVersion, appVersion, createdAt, state }.encode();
    if (encoding.error)
        return encoding.error;
    return JSONStore::writeAtomically(path, encoding.bytes);
}

Backup::Written Backup::writeSafetyCopy(
    const StoredState &state, const QString &folder, const QString &appVersion, const QDateTime &now)
{
    const QDir dir(folder);
    QString path = dir.filePath(safetyCopyPrefix + fileStamp(now) + suffix);
    if (QFile::exists(path))
        path = dir.filePath(safetyCopyPrefix + fileStamp(now) + u'-' + Uuid::text(QUuid::createUuid()) + suffix);
    return { path, write(path, state, appVersion, now) };
}

QString Backup::dailyName(const QString &dayKey)
{
    return dailyPrefix + dayKey + suffix;
}

bool Backup::isDailyName(QStringView name, const Calendar &calendar)
{
    if (!name.endsWith(suffix))
        return false;
    QStringView key;
    if (name.startsWith(dailyPrefix))
        key = name.mid(dailyPrefix.size());
    else if (name.startsWith(legacyDailyPrefix))
        key = name.mid(legacyDailyPrefix.size());
    else
        return false;
    key.chop(suffix.size());
    // The day key reader is lenient ("2025-3-1", the 30th of February); only a key that
    // formats back to exactly the same text names a daily backup.
    const auto day = DayKey::date(key, calendar);
    return day && DayKey::string(*day, calendar) == key;
}

std::optional<QString> Backup::rotate(const QString &folder, int keep, const Calendar &calendar)
{
    // Read directly: QDir gives an empty list for a folder it cannot read, which would look
    // like a folder without backups.
    DIR *dir = ::opendir(QFile::encodeName(folder).constData());
    if (!dir)
        return u"cannot list %1: %2"_s.arg(folder, qt_error_string(errno));
    QStringList names;
    int listError = 0;
    for (;;) {
        errno = 0; // readdir answers null both at the end and on an error
        const dirent *entry = ::readdir(dir);
        if (!entry) {
            listError = errno;
            break;
        }
        const QString name = QFile::decodeName(entry->d_name);
        if (isDailyName(name, calendar))
            names.append(name);
    }
    ::closedir(dir);
    if (listError != 0)
        return u"cannot list %1: %2"_s.arg(folder, qt_error_string(listError));

    std::sort(names.begin(), names.end(), std::greater<QString>());
    const QDir base(folder);
    for (qsizetype i = std::max(keep, 0); i < names.size(); ++i) {
        QFile file(base.filePath(names.at(i)));
        if (!file.remove())
            return u"cannot remove %1: %2"_s.arg(file.fileName(), file.errorString());
    }
    return std::nullopt;
}

Backup::Imported Backup::import(const Backup &backup, const JSONStore &store, const StoredState &current,
    const QString &appVersion, const QDateTime &systemNow, const std::function<void(StoredState &)> &prepare)
{
    // A state file kept because it could not be read must not be replaced by an import either.
    if (const auto &kept = store.keptFileReason())
        return { std::nullopt, {}, kept };
    const QString folder = QFileInfo(store.path()).absolutePath();
    const Written safetyCopy = writeSafetyCopy(current, folder, appVersion, systemNow);
    if (safetyCopy.error)
        return { std::nullopt, {}, safetyCopy.error };

    StoredState imported = backup.state;
    imported.writeBack = WriteBackQueue();
    if (prepare)
        prepare(imported);

    if (const auto error = store.save(imported))
        return { std::nullopt, safetyCopy.path, error };
    return { std::move(imported), safetyCopy.path, std::nullopt };
}
