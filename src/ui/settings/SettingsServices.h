#pragma once

// What the settings panes take from the composition root beyond the objects QML already has: the
// keyring, the user defaults, the daily backup, the build's version, the launch mode, and the
// desktop's session bus and programs. The root hands one over to each engine; tests make their
// own with fakes, temporary folders and a private bus.

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class DailyBackup;
class QSettings;
class SecretStore;

class SettingsServices : public QObject
{
    Q_OBJECT

public:
    struct Options
    {
        SecretStore *secrets = nullptr; // required
        QSettings *defaults = nullptr; // required: the user defaults
        DailyBackup *dailyBackup = nullptr; // required
        QString version;
        QString build;
        bool dryRun = false;
        QDBusConnection bus = QDBusConnection::sessionBus();
        // XDG_CURRENT_DESKTOP as the session set it.
        QString currentDesktops;
        // Whether a program of that name is on PATH; the machine's search when unset.
        std::function<bool(const QString &)> installed;
        // Starts a program with its arguments, detached; QProcess's when unset.
        std::function<bool(const QStringList &)> start;
    };

    explicit SettingsServices(Options options, QObject *parent = nullptr);

    const Options &options() const { return m_options; }

private:
    Options m_options;
};
