#pragma once

#include "AppServices.h"
#include "DayFixture.h"
#include "SimulatedClock.h"
#include "storage/AutoBackupSettings.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimeZone>

#include <functional>
#include <memory>

using namespace Qt::StringLiterals;

// The services with a clock the test moves, in a private home, on Monday 2 March 2026 in Berlin.
class TickHarness
{
public:
    // `beforeStart` sees the home before the services are made, to lay out files there;
    // `configure` puts fakes of the platform's edge into the configuration.
    explicit TickHarness(const QStringList &arguments = {}, bool backups = false,
        const std::function<void(TickHarness &)> &beforeStart = {},
        const std::function<void(AppServices::Config &)> &configure = {})
        : clock(day.at(u"09:00"))
        , zone(day.calendar().timeZone())
    {
        qputenv("HOME", home.filePath(u"home"_s).toLocal8Bit());
        qputenv("XDG_DATA_HOME", home.filePath(u"data"_s).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", home.filePath(u"config"_s).toLocal8Bit());
        QDir(home.path()).mkdir(u"runtime"_s);
        QFile::setPermissions(home.filePath(u"runtime"_s), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", home.filePath(u"runtime"_s).toLocal8Bit());
        if (backups) {
            QSettings settings;
            settings.setValue(AutoBackupSettings::enabledKey, true);
            settings.setValue(AutoBackupSettings::folderKey, backupFolder());
            settings.sync();
        }
        AppServices::Config config;
        config.version = u"1.0"_s;
        config.build = u"1"_s;
        config.clock = &clock;
        config.timeZone = [this] { return zone; };
        if (beforeStart)
            beforeStart(*this);
        if (configure)
            configure(config);
        services = std::make_unique<AppServices>(TestSwitches::fromArguments(arguments), std::move(config));
    }

    QString backupFolder() const { return home.filePath(u"backups"_s); }
    QString statePath() const { return home.filePath(u"data/Kolvexa/state.json"_s); }
    QStringList backups() const { return QDir(backupFolder()).entryList(QDir::Files); }

    QTemporaryDir home;
    DayFixture::LocalDay day;
    SimulatedClock clock;
    // The system's time zone as the services see it; a test changes it between ticks.
    QTimeZone zone;
    std::unique_ptr<AppServices> services;
};
