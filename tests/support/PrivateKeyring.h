#pragma once

// A real gnome-keyring on a session bus of its own, with a home of its own, so a test can store,
// read and remove secrets the way the desktop does while the user's real secrets are never near.
// The bus has no service activation, so nothing on it can start a keyring the test does not
// control. Starting points this process at that bus and home: it must happen before anything in
// the process opens the session bus, since Qt and libsecret read the address once.

#include "PrivateBus.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

class PrivateKeyring
{
public:
    static constexpr auto serviceName = "org.freedesktop.secrets";

    PrivateKeyring() = default;
    ~PrivateKeyring()
    {
        stop();
        m_bus.reset();
    }
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    // Where the keyring is: without it the tests that need one skip.
    static QString program() { return QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon")); }

    // Starts the bus and an unlocked keyring on it; why it could not, or empty once the keyring
    // answers on the bus.
    QString start()
    {
        if (!m_dir.isValid())
            return QStringLiteral("no temporary folder");
        for (const auto *sub : { "home", "data", "config", "runtime" })
            if (!QDir(m_dir.path()).mkpath(QString::fromLatin1(sub)))
                return QStringLiteral("cannot make the keyring's folders");
        QFile::setPermissions(path(QStringLiteral("runtime")), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        m_bus = std::make_unique<PrivateBus>(m_dir);
        if (m_bus->address().isEmpty())
            return QStringLiteral("the private bus did not start");

        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_DATA_HOME"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), path(QStringLiteral("runtime")));
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_bus->address());
        for (const char *name : { "HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "DBUS_SESSION_BUS_ADDRESS" })
            qputenv(name, env.value(QString::fromLatin1(name)).toLocal8Bit());

        m_keyring.setProgram(program());
        m_keyring.setArguments(
            { QStringLiteral("--foreground"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets") });
        m_keyring.setProcessEnvironment(env);
        m_keyring.start();
        if (!m_keyring.waitForStarted())
            return m_keyring.errorString();
        m_keyring.write("pw"); // the login keyring's password: it is created and unlocked with it
        m_keyring.closeWriteChannel();

        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected())
            return QStringLiteral("this process is not on the keyring's bus");
        for (QDeadlineTimer deadline(10'000); !deadline.hasExpired();) {
            if (bus.interface()->isServiceRegistered(QString::fromLatin1(serviceName)))
                return {};
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        return QStringLiteral("the keyring did not come up");
    }

    // Ends the keyring and leaves the bus, so calls then find no keyring.
    void stop()
    {
        if (m_keyring.state() == QProcess::NotRunning)
            return;
        m_keyring.terminate();
        if (!m_keyring.waitForFinished(5000))
            m_keyring.kill();
        m_keyring.waitForFinished(5000);
    }

    // A folder of the keyring's home ("home", "data", "config", "runtime").
    QString path(const QString &sub) const { return m_dir.filePath(sub); }

private:
    QTemporaryDir m_dir;
    std::unique_ptr<PrivateBus> m_bus;
    QProcess m_keyring;
};
