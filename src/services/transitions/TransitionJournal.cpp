/*
 * Turns one journal entry into a line of JSON and appends it to a file. line() fixes the text
 * form, fromJson() reads the four fields back, and append() writes the line with its line feed
 * through POSIX calls. Each append() opens and closes the file itself, so the object holds just
 * the path. Failures come back as text, success as an empty optional.
 */
#include "transitions/TransitionJournal.h"

#include "support/Json.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

template<> struct Json::EnumNames<TransitionJournal::Entry::Kind>
{
    // In the order of the enumerators: Joker, Emergency, Reason.
    static constexpr std::array<std::string_view, 3> names { "joker", "emergency", "reason" };
};

namespace {

// JSON text of one string, escapes included.
QByteArray quoted(const QString &text)
{
    // A QJsonDocument holds an object or an array, so the text goes into an array of one; the
    // brackets are then cut off at both ends.
    const QByteArray array = QJsonDocument(QJsonArray { text }).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QString systemError(const QString &what, int error)
{
    // Both values go into one arg() call, so a percent sign with a digit in the path is not taken
    // for a placeholder.
    return u"%1: %2"_s.arg(what, QString::fromLocal8Bit(std::strerror(error)));
}

} // namespace

QByteArray TransitionJournal::Entry::line() const
{
    // Built by hand: QJsonObject would sort the keys, and the journal keeps them in this order.
    return "{\"at\":" + quoted(Json::formatInstant(at)) + ",\"kind\":" + quoted(Json::rawValue(kind))
        + ",\"reason\":" + quoted(reason) + ",\"minutes\":" + QByteArray::number(minutes) + '}';
}

TransitionJournal::Entry TransitionJournal::Entry::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader reader(json);
    return { reader.required<QDateTime>("at"_L1), reader.required<Kind>("kind"_L1),
        reader.required<QString>("reason"_L1), reader.required<int>("minutes"_L1) };
}

QJsonValue TransitionJournal::Entry::toJson() const
{
    return QJsonDocument::fromJson(line()).object();
}

TransitionJournal::TransitionJournal(QString path)
    : m_path(std::move(path))
{ }

QString TransitionJournal::standardPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + u"/Kolvexa/transition-journal.jsonl"_s;
}

std::optional<QString> TransitionJournal::append(const Entry &entry) const
{
    const QByteArray bytes = entry.line() + '\n';
    const QString folder = QFileInfo(m_path).absolutePath();
    if (!QDir().mkpath(folder))
        return u"cannot create the folder %1"_s.arg(folder);
    // Appending in one write keeps every line whole, and opening never replaces what is there.
    const int fd = ::open(QFile::encodeName(m_path).constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return systemError(u"cannot open %1"_s.arg(m_path), errno);
    const ssize_t written = ::write(fd, bytes.constData(), size_t(bytes.size()));
    // Saved at once, because close() may overwrite errno.
    const int writeError = errno;
    ::close(fd);
    if (written < 0)
        return systemError(u"cannot write %1"_s.arg(m_path), writeError);
    // A short write sets no errno, so the message gives the byte counts instead.
    if (written != bytes.size())
        return u"cannot write %1: only %2 of %3 bytes written"_s.arg(m_path).arg(written).arg(bytes.size());
    return std::nullopt;
}
