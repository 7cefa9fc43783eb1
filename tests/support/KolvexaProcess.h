#pragma once

// What the tests that start the real program share: the check for a running instance and the
// environment that puts it on the private test display with its own XDG folders.

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <optional>

namespace KolvexaProcess {

inline bool instanceOnBus()
{
    return QDBusConnection::sessionBus().interface()->isServiceRegistered(QStringLiteral("com.zelmo.kolvexa"));
}

// Nothing when the test display of scripts/test is not there.
inline std::optional<QProcessEnvironment> environment(const QTemporaryDir &home)
{
    const QByteArray display = qgetenv("KOLVEXA_TEST_DISPLAY");
    if (display.isEmpty())
        return std::nullopt;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
    env.insert(QStringLiteral("XDG_DATA_HOME"), home.filePath(QStringLiteral("data")));
    return env;
}

} // namespace KolvexaProcess
