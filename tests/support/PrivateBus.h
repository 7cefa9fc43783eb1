#pragma once

// A session bus of a test's own, without service activation: the program claims its single
// instance name on it, so a test that starts the program runs beside the others that do.

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

class PrivateBus
{
public:
    explicit PrivateBus(const QTemporaryDir &folder)
    {
        const QString address = QStringLiteral("unix:path=") + folder.filePath(QStringLiteral("bus"));
        QFile config(folder.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return;
        config.write(
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-BUS Bus Configuration 1.0//EN\" "
            "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n<busconfig><type>session</type><listen>"
            + address.toUtf8()
            + "</listen><auth>EXTERNAL</auth><policy context=\"default\"><allow send_destination=\"*\" "
              "eavesdrop=\"true\"/><allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n");
        config.close();
        m_daemon.start(QStringLiteral("dbus-daemon"),
            { QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        // The address comes once the bus takes connections.
        if (m_daemon.waitForStarted() && m_daemon.waitForReadyRead(10'000))
            m_address = address;
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished();
    }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    QString address() const { return m_address; }

private:
    QProcess m_daemon;
    QString m_address;
};
