#include "storage/JSONStore.h"

#include "model/StateSalvage.h"
#include "support/JsonText.h"
#include "support/Uuid.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QStandardPaths>
#include <QUuid>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

Q_LOGGING_CATEGORY(lcState, "com.zelmo.kolvexa.state")

struct FileContents
{
    enum class Kind { Missing, Read, Unreadable };
    Kind kind = Kind::Missing;
    QByteArray bytes;
    QString problem;
};

// Only "no such file" means a fresh start. Anything else that keeps us from the bytes (no
// permission, an I/O error, a folder or a pipe in its place, a link to nothing) is reported as
// unreadable, so the caller keeps the file instead of replacing it.
FileContents readFile(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    struct stat info = {};
    if (::lstat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return { FileContents::Kind::Missing, {}, {} };
        return { FileContents::Kind::Unreadable, {}, qt_error_string(errno) };
    }
    if (::stat(native.constData(), &info) != 0) {
        if (errno == ENOENT)
            return { FileContents::Kind::Unreadable, {}, u"it is a link to a missing file"_s };
        return { FileContents::Kind::Unreadable, {}, qt_error_string(errno) };
    }
    // Checked before opening: reading a pipe would block the start for good.
    if (!S_ISREG(info.st_mode))
        return { FileContents::Kind::Unreadable, {}, u"it is not a regular file"_s };

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return { FileContents::Kind::Unreadable, {}, file.errorString() };
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return { FileContents::Kind::Unreadable, {}, file.errorString() };
    return { FileContents::Kind::Read, std::move(bytes), {} };
}

// Writes a file that must not exist yet and waits until it and its name are on the disk, so the
// copy of a damaged state file survives a crash that follows right after.
bool writeNewDurably(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    if (file.write(bytes) != bytes.size() || !file.flush() || ::fsync(file.handle()) != 0) {
        file.close();
        file.remove();
        return false;
    }
    file.close();
    const int folder = ::open(QFile::encodeName(QFileInfo(path).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

QString stamp(const QDateTime &now)
{
    return Json::formatInstant(now).replace(u':', u'-');
}

} // namespace

JSONStore::JSONStore(QString path)
    : m_path(std::move(path))
{ }

QString JSONStore::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + u"/Kolvexa/state.json"_s;
}

QByteArray JSONStore::encode(const QJsonObject &object)
{
    return JsonText::pretty(object); // QJsonObject keeps its keys sorted
}

std::optional<QString> JSONStore::writeAtomically(const QString &path, const QByteArray &bytes)
{
    const QString folder = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(folder))
        return u"cannot create the folder %1"_s.arg(folder);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    if (file.write(bytes) != bytes.size()) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

JSONStore::Encoding JSONStore::encode(const StoredState &state)
{
    QStringList clamped;
    const Json::ClampScope scope(clamped);
    const auto encoded = state.encode();
    if (!encoded)
        return { {}, encoded.error->message, {} };
    return { encode(encoded.value.toObject()), std::nullopt, clamped };
}

void JSONStore::reportClamped(const QStringList &clamped) const
{
    for (const QString &path : clamped) {
        if (m_reportedClamps.contains(path))
            continue;
        m_reportedClamps.insert(path);
        qCWarning(lcState).noquote() << "Kolvexa: a point in time outside the years 1 to 9999 was saved as the"
                                     << "nearest one the state file can hold:" << path;
    }
}

std::optional<QString> JSONStore::save(const StoredState &state) const
{
    if (m_keptFileReason)
        return *m_keptFileReason;
    const Encoding encoding = encode(state);
    if (encoding.error)
        return encoding.error;
    reportClamped(encoding.clamped);
    return write(encoding.bytes);
}

std::optional<QString> JSONStore::write(const QByteArray &bytes) const
{
    if (m_keptFileReason)
        return *m_keptFileReason;
    return writeAtomically(m_path, bytes);
}

JSONStore::Loaded JSONStore::load(const QDateTime &now)
{
    const FileContents contents = readFile(m_path);
    switch (contents.kind) {
    case FileContents::Kind::Missing:
        return {};
    case FileContents::Kind::Unreadable:
        m_keptFileReason
            = u"the state file %1 could not be read at start (%2); it is kept as it is"_s.arg(m_path, contents.problem);
        m_keptFile = KeptFile { KeptFile::Why::Unreadable, contents.problem };
        qCWarning(lcState).noquote() << "Kolvexa: not saving over" << m_path
                                     << "in this run: it could not be read:" << contents.problem;
        return { Loaded::Outcome::Unreadable, std::nullopt, contents.problem, {} };
    case FileContents::Kind::Read:
        break;
    }

    QString problem;
    {
        const Json::LossyScope strict(false);
        QJsonParseError parseError;
        const QJsonDocument document = QJsonDocument::fromJson(contents.bytes, &parseError);
        if (parseError.error != QJsonParseError::NoError) {
            problem = parseError.errorString();
        } else if (!document.isObject()) {
            problem = u"the top level is no object"_s;
        } else {
            auto decoded = StoredState::decode(document.object(), now);
            if (decoded)
                return { Loaded::Outcome::Read, std::move(decoded.value), {}, {} };
            problem = decoded.error.message;
        }
    }

    // Copied aside before anything else, so no later write can destroy the only copy. The file
    // itself stays until the salvaged document replaces it in one atomic step: a state file
    // exists at every moment, and a start that is killed before the replacement finds the
    // damaged file again and salvages it again.
    const std::optional<QString> setAsidePath = backUpCorruptFile(contents.bytes, now);
    if (!setAsidePath) {
        m_keptFileReason = u"the damaged state file %1 could not be copied aside; it is kept as it is"_s.arg(m_path);
        m_keptFile = KeptFile { KeptFile::Why::NotSetAside, problem };
        qCWarning(lcState).noquote() << "Kolvexa: not saving over" << m_path
                                     << "in this run: it is damaged and could not be set aside:" << problem;
    }

    std::optional<StoredState> salvaged = StateSalvage::salvage(contents.bytes, now); // lossy inside
    if (setAsidePath) {
        std::optional<QString> notReplaced;
        if (salvaged) {
            const Encoding encoding = encode(*salvaged);
            notReplaced = encoding.error ? encoding.error : write(encoding.bytes);
        } else if (!QFile::remove(m_path)) {
            // With nothing to salvage the file goes, as on a first start.
            notReplaced = u"it could not be removed"_s;
        }
        if (notReplaced)
            qCWarning(lcState).noquote() << "Kolvexa: the damaged state file" << m_path
                                         << "could not be replaced yet:" << *notReplaced;
    }
    const auto outcome = salvaged ? Loaded::Outcome::Salvaged : Loaded::Outcome::Unusable;
    return { outcome, std::move(salvaged), problem, setAsidePath.value_or(QString()) };
}

std::optional<QString> JSONStore::backUpCorruptFile(const QByteArray &bytes, const QDateTime &now) const
{
    const QDir folder = QFileInfo(m_path).absoluteDir();
    const QString named = folder.filePath(u"state.corrupt-%1.json"_s.arg(stamp(now)));
    if (writeNewDurably(named, bytes))
        return named;
    const QString unique
        = folder.filePath(u"state.corrupt-%1-%2.json"_s.arg(stamp(now), Uuid::text(QUuid::createUuid())));
    if (writeNewDurably(unique, bytes))
        return unique;
    return std::nullopt;
}
