/*
 * Connects the data pane to the app state, the backup files and the stored daily-backup settings.
 * Importing and switching on the daily backup can each stop halfway for a dialog: m_pending holds
 * a backup that was read but not confirmed, m_dailyAfterChoice a switch that waits for a folder.
 * The dialog's result comes back through a second call, which finishes or drops what was waiting.
 * The daily switch and folder are held here and written to the defaults, and DailyBackup is told
 * after each write.
 */
#include "settings/DataSettingsModel.h"

#include "Clock.h"
#include "settings/DataExportNames.h"
#include "sources/CalendarExport.h"
#include "storage/AutoBackupSettings.h"
#include "storage/DailyBackup.h"
#include "storage/JSONStore.h"
#include "support/Json.h"

#include <QDir>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

using namespace Qt::StringLiterals;

DataSettingsModel::DataSettingsModel(QObject *parent)
    : SettingsPaneModel(parent)
{ }

void DataSettingsModel::recompute()
{
    Q_EMIT sourcesChanged();
    // The suggested file names depend on the current time and the plan's day, so they are
    // announced again along with the sources.
    Q_EMIT namesChanged();
}

void DataSettingsModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    // The null arguments match each signal and slot between the two objects, so a backup from
    // earlier services no longer reports here.
    if (m_services && m_services->options().dailyBackup)
        disconnect(m_services->options().dailyBackup, nullptr, this, nullptr);
    m_services = services;
    if (m_services && m_services->options().dailyBackup)
        connect(m_services->options().dailyBackup, &DailyBackup::failedChanged, this,
            &DataSettingsModel::dailyFailedChanged);
    readDefaults();
    Q_EMIT sourcesChanged();
    Q_EMIT dailyFailedChanged();
}

void DataSettingsModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    // Services set before completion are kept; the engine's are only the fallback.
    if (!m_services)
        setServices(engineObject<SettingsServices>());
}

void DataSettingsModel::readDefaults()
{
    // Read once, when the pane is made; afterwards only this pane's actions change them.
    if (!m_services)
        return;
    const QSettings &defaults = *m_services->options().defaults;
    m_dailyOn = AutoBackupSettings::enabled(defaults);
    m_folder = AutoBackupSettings::folder(defaults);
    Q_EMIT dailyChanged();
}

bool DataSettingsModel::hasFileStore() const
{
    return state() && state()->store();
}

bool DataSettingsModel::dailyAvailable() const
{
    return hasFileStore() && m_services && !m_services->options().dryRun;
}

QString DataSettingsModel::folderText() const
{
    if (!m_folder)
        return {};
    const QString home = QDir::homePath();
    const QString path = QDir::cleanPath(*m_folder);
    if (path == home)
        return u"~"_s;
    // The slash keeps sibling folders apart: with the home /home/a, /home/a/Docs becomes ~/Docs,
    // while /home/ab/Docs stays whole.
    if (path.startsWith(home + u'/'))
        return u"~"_s + path.mid(home.size());
    return path;
}

QUrl DataSettingsModel::folderUrl() const
{
    // Where the folder dialog can start: the current folder, else the suggested one, else an empty
    // URL.
    if (m_folder)
        return QUrl::fromLocalFile(*m_folder);
    if (const auto suggested = AutoBackupSettings::suggestedFolder())
        return QUrl::fromLocalFile(*suggested);
    return {};
}

bool DataSettingsModel::dailyFailed() const
{
    return m_services && m_services->options().dailyBackup && m_services->options().dailyBackup->failed();
}

QString DataSettingsModel::backupName() const
{
    return state() ? DataExportNames::backup(state()->now(), state()->calendar()) : QString();
}

QString DataSettingsModel::calendarName() const
{
    return state() ? DataExportNames::calendar(state()->plan().day) : QString();
}

QUrl DataSettingsModel::backupFile() const
{
    return QUrl::fromLocalFile(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(backupName()));
}

QUrl DataSettingsModel::calendarFile() const
{
    return QUrl::fromLocalFile(
        QDir(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)).filePath(calendarName()));
}

void DataSettingsModel::exportBackup(const QUrl &file)
{
    // A URL that is not a local file gives an empty path, which is treated like no choice at all.
    const QString path = file.toLocalFile();
    if (!state() || path.isEmpty())
        return;
    // While the store reports a kept file, no backup is written, and the alert names the store's
    // own path rather than the chosen target.
    if (const JSONStore *store = state()->store(); store && store->keptFile()) {
        Q_EMIT alert(L(u"data.error.kept"_s, { store->path() }));
        return;
    }
    if (const auto error = state()->exportBackup(path))
        Q_EMIT alert(L(u"data.error.write"_s, { *error }));
}

QString DataSettingsModel::message(const Backup::ReadError &error) const
{
    switch (error.kind) {
    case Backup::ReadError::Kind::NewerVersion:
        return L(u"data.error.newer"_s, { error.version });
    case Backup::ReadError::Kind::UnknownVersion:
        return L(u"data.error.unknown"_s, { error.version });
    case Backup::ReadError::Kind::TooLarge:
        return L(u"data.error.tooLarge"_s);
    // Damage takes the general text below, which also answers for a value outside the listed
    // kinds.
    case Backup::ReadError::Kind::Damaged:
        break;
    }
    return L(u"data.error.damaged"_s);
}

void DataSettingsModel::readBackup(const QUrl &file)
{
    const QString path = file.toLocalFile();
    if (!state() || !hasFileStore() || path.isEmpty())
        return;
    const Backup::Read read = Backup::read(path, state()->now());
    if (!read) {
        Q_EMIT alert(message(read.error.value_or(Backup::ReadError {})));
        return;
    }
    // Only held here: the app state stays untouched until confirmImport().
    m_pending = *read.backup;
    const QLocale locale = this->locale();
    // Shown in the calendar's time zone, which can change the date: 23:30 UTC on the 4th reads as
    // 00:30 on the 5th one hour further east.
    const QDateTime created = m_pending->createdAt.toTimeZone(state()->calendar().timeZone());
    m_confirmTitle = L(u"data.import.title"_s,
        { locale.toString(created.date(), QLocale::LongFormat) + u' '
            + locale.toString(created.time(), QLocale::ShortFormat) });
    // From here on this name hides the state() accessor, so calls to it have to come earlier in
    // the function.
    const StoredState &state = m_pending->state;
    m_confirmSummary = L(u"data.import.summary"_s,
        { qlonglong(state.routines.size()), qlonglong(state.goals.size()), qlonglong(state.reminders.size()) });
    Q_EMIT confirmationWanted();
}

void DataSettingsModel::confirmImport()
{
    if (!m_pending || !state())
        return;
    // Emptied before the import runs, so a second confirmation does nothing, and after a failed
    // import the file has to be read again.
    const Backup backup = *std::exchange(m_pending, std::nullopt);
    if (const auto error = state()->importBackup(backup))
        Q_EMIT alert(L(u"data.error.import"_s, { *error }));
}

void DataSettingsModel::cancelImport()
{
    m_pending.reset();
}

void DataSettingsModel::setDaily(bool on)
{
    if (!m_services || !dailyAvailable())
        return;
    QSettings &defaults = *m_services->options().defaults;
    if (on) {
        if (!m_folder) {
            // The switch follows once a folder is chosen; a cancelled choice writes nothing.
            m_dailyAfterChoice = true;
            Q_EMIT folderWanted();
            // The stored value has not changed; the signal makes the view read it again after the
            // user's click.
            Q_EMIT dailyChanged();
            return;
        }
        // This also fixes a suggested folder as the chosen one.
        defaults.setValue(AutoBackupSettings::folderKey, *m_folder);
    }
    // Switching off leaves the folder in place, so switching on again needs no new choice.
    m_dailyOn = on;
    defaults.setValue(AutoBackupSettings::enabledKey, on);
    Q_EMIT dailyChanged();
    settingsChanged();
}

void DataSettingsModel::chooseFolder(const QUrl &folder)
{
    const QString path = folder.toLocalFile();
    if (!m_services || path.isEmpty()) {
        // Clears the waiting switch too; otherwise a later, unrelated choice of folder would turn
        // the backup on.
        folderChoiceCancelled();
        return;
    }
    QSettings &defaults = *m_services->options().defaults;
    m_folder = QDir::cleanPath(path);
    defaults.setValue(AutoBackupSettings::folderKey, *m_folder);
    // Reads and clears the flag in one step. When only the folder is being changed it is false,
    // and the switch keeps its state.
    if (std::exchange(m_dailyAfterChoice, false)) {
        m_dailyOn = true;
        defaults.setValue(AutoBackupSettings::enabledKey, true);
    }
    Q_EMIT dailyChanged();
    settingsChanged();
}

void DataSettingsModel::folderChoiceCancelled()
{
    m_dailyAfterChoice = false;
    Q_EMIT dailyChanged(); // the switch shows off again
}

void DataSettingsModel::settingsChanged()
{
    DailyBackup *daily = m_services ? m_services->options().dailyBackup : nullptr;
    AppState *appState = state();
    if (!daily || !appState)
        return;
    // Neither switch nor folder is passed along, so callers write the defaults first. The snapshot
    // is handed over as a function and made only when that is called; it uses the AppState
    // pointer, which must still be valid then.
    daily->settingsChanged(appState->now(), appState->calendar(), [appState] { return appState->snapshot(); });
}

void DataSettingsModel::exportCalendar(const QUrl &file)
{
    const QString path = file.toLocalFile();
    if (!state() || path.isEmpty())
        return;
    const QString text = CalendarExport::ics(
        state()->plan(), [this](Category category) { return L(u"category."_s + Json::rawValue(category)); },
        state()->calendar().timeZone(), state()->clock().now());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // export leaves an existing file as it was.
    QSaveFile out(path);
    // The chain stops at the first step that fails, and errorString() then describes that step.
    if (!out.open(QIODevice::WriteOnly) || out.write(text.toUtf8()) < 0 || !out.commit())
        Q_EMIT alert(L(u"data.error.write"_s, { out.errorString() }));
}

#include "moc_DataSettingsModel.cpp"
