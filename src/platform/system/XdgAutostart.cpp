#include "system/XdgAutostart.h"

#include "support/DesktopEntry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

XdgAutostart::XdgAutostart(QString folder, QString program, QByteArray shippedEntry, QObject *parent)
    : LoginItem(parent)
    , m_folder(std::move(folder))
    , m_program(std::move(program))
    , m_shippedEntry(std::move(shippedEntry))
{ }

QString XdgAutostart::standardFolder()
{
    return QDir(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)).filePath(u"autostart"_s);
}

QByteArray XdgAutostart::builtInEntry()
{
    QFile file(u":/kolvexa/com.zelmo.kolvexa.desktop"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString XdgAutostart::path() const
{
    return QDir(m_folder).filePath(fileName);
}

QByteArray XdgAutostart::entry() const
{
    // The shipped entry with its Exec line pointing at this binary. Keys that only serve the
    // applications menu are left out, and so are its actions (a login starts the program, nothing
    // else) and the version; a TryExec would name the installed program, which need not be the one
    // running.
    static const QList<QByteArray> leftOut { "Exec", "TryExec", "Version", "SingleMainWindow", "X-GNOME-SingleWindow",
        "Categories", "Keywords", "MimeType", "Actions" };
    QByteArray out;
    bool inEntry = false;
    for (const QByteArray &line : m_shippedEntry.split('\n')) {
        const QByteArray trimmed = line.trimmed();
        if (trimmed.startsWith('['))
            inEntry = trimmed == "[Desktop Entry]";
        // The groups of the actions go with the "Actions" key that lists them.
        if (!inEntry)
            continue;
        // "Keywords[de]" counts as "Keywords".
        const QByteArray key = trimmed.left(trimmed.indexOf('=')).trimmed().split('[').first();
        if (trimmed.contains('=') && leftOut.contains(key))
            continue;
        out += line + '\n';
        if (trimmed == "[Desktop Entry]")
            out += "Exec=" + DesktopEntry::quotedExec(m_program).toUtf8() + '\n';
    }
    while (out.endsWith("\n\n"))
        out.chop(1);
    return out;
}

LoginItem::Status XdgAutostart::status() const
{
    QFile file(path());
    if (!file.open(QIODevice::ReadOnly))
        return Status::NotRegistered;
    const auto parsed = DesktopEntry::parse(file.read(256 * 1024));
    return parsed && !parsed->hidden && parsed->autostartEnabled ? Status::Enabled : Status::NotRegistered;
}

std::optional<QString> XdgAutostart::setRegistered(bool on)
{
    if (!on) {
        QFile file(path());
        if (!file.exists() || file.remove())
            return std::nullopt;
        return file.errorString();
    }
    if (!QDir().mkpath(m_folder))
        return u"cannot create %1"_s.arg(m_folder);
    QSaveFile file(path());
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    file.write(entry());
    if (!file.commit())
        return file.errorString();
    return std::nullopt;
}

#include "moc_XdgAutostart.cpp"
