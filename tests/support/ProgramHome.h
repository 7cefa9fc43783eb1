#pragma once

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

// A home of its own for a program a test starts: its XDG folders in a temporary folder (the
// runtime one for its owner only, as the XDG base directories ask), and the environment
// that sends the program there, to a given X display and session bus. The installed applications
// are only those the test writes into "data/applications" and "system".
class ProgramHome
{
public:
    // Makes the folders, with `more` (relative paths) beside them; false if one could not be made.
    bool make(const QStringList &more = {})
    {
        if (!m_folder.isValid())
            return false;
        QDir root(m_folder.path());
        for (const QString &folder : QStringList { QStringLiteral("home"), QStringLiteral("config"),
                                         QStringLiteral("data/applications"), QStringLiteral("system") }
                + more)
            if (!root.mkpath(folder))
                return false;
        return root.mkdir(QStringLiteral("runtime"))
            && QFile::setPermissions(
                filePath(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    QString path() const { return m_folder.path(); }
    QString filePath(const QString &relative) const { return m_folder.filePath(relative); }

    QProcessEnvironment environment(const QString &display, const QString &busAddress) const
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.insert(QStringLiteral("DISPLAY"), display);
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
        environment.insert(QStringLiteral("HOME"), filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), filePath(QStringLiteral("config")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), filePath(QStringLiteral("runtime")));
        environment.insert(QStringLiteral("XDG_DATA_DIRS"), filePath(QStringLiteral("system")));
        return environment;
    }

private:
    QTemporaryDir m_folder;
};
