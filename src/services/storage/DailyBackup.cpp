/*
 * Checks on each call whether today's backup is still owed, writes it and then prunes old ones.
 * The last attempted day key limits a day to one attempt; a settings change or an import clears
 * it, and an import also lets an existing file be overwritten.
 */
#include "storage/DailyBackup.h"

#include "model/DayKey.h"
#include "storage/AutoBackupSettings.h"
#include "storage/Backup.h"

#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>

namespace {
Q_LOGGING_CATEGORY(lcBackup, "com.zelmo.kolvexa.backup")
}

DailyBackup::DailyBackup(QSettings &settings, bool active, QString appVersion, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_active(active)
    , m_appVersion(std::move(appVersion))
{ }

void DailyBackup::backUpIfDue(
    const QDateTime &now, const Calendar &calendar, const std::function<StoredState()> &snapshot)
{
    if (!m_active || !AutoBackupSettings::enabled(m_settings))
        return;
    const std::optional<QString> folder = AutoBackupSettings::folder(m_settings);
    // Neither early return marks the day, so a backup switched on later today still runs.
    if (!folder)
        return;
    const QString today = DayKey::string(now, calendar);
    if (m_attemptedDay == today)
        return;
    // Before trying, so a failing folder is not retried on every tick of the day.
    m_attemptedDay = today;

    const QString target = QDir(*folder).filePath(Backup::dailyName(today));
    // A restart finds today's file and is done; after an import it is written again.
    if (!m_replaceToday && QFileInfo::exists(target)) {
        setFailed(false);
        return;
    }
    std::optional<QString> error = Backup::write(target, snapshot(), m_appVersion, now);
    if (!error) {
        // Cleared only after a successful write, so a failed one after an import still overwrites
        // the older file next time.
        m_replaceToday = false;
        error = Backup::rotate(*folder, kept, calendar); // a written file stays if only this fails
    }
    if (error) {
        setFailed(true);
        qCWarning(lcBackup).noquote() << "Kolvexa: daily backup failed:" << *error;
        return;
    }
    setFailed(false);
}

void DailyBackup::settingsChanged(
    const QDateTime &now, const Calendar &calendar, const std::function<StoredState()> &snapshot)
{
    // Otherwise the attempted-day check could end the call below before it tried the new folder.
    m_attemptedDay.reset();
    setFailed(false);
    backUpIfDue(now, calendar, snapshot);
}

void DailyBackup::stateImported()
{
    m_attemptedDay.reset();
    m_replaceToday = true;
}

void DailyBackup::setFailed(bool failed)
{
    // Failures on several days in a row emit one signal, not one each.
    if (m_failed == failed)
        return;
    m_failed = failed;
    Q_EMIT failedChanged();
}

#include "moc_DailyBackup.cpp"
