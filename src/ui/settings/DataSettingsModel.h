#pragma once

// The view model of the data pane: exporting and importing backups, the daily backup's switch
// and folder, and the day's plan as an iCalendar file. The pane's dialogs choose the files; this
// model does the rest and reports what failed through `alert`.
//
// Importing takes two steps: `readBackup` reads the file and asks for confirmation
// (`confirmationWanted`, with `confirmTitle` and `confirmSummary`); only `confirmImport` replaces
// the state, after its safety copy. Switching the daily backup on without a folder asks for one
// first (`folderWanted`); when that is cancelled, nothing is written and the switch stays off.

#include "settings/SettingsPaneModel.h"
#include "settings/SettingsServices.h"
#include "storage/Backup.h"

#include <QPointer>
#include <QUrl>
#include <QtQmlIntegration>

#include <optional>

class DataSettingsModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    // Without a state file (sample data) there is nothing to import into and nothing to back up daily.
    Q_PROPERTY(bool hasFileStore READ hasFileStore NOTIFY sourcesChanged)
    Q_PROPERTY(bool dailyAvailable READ dailyAvailable NOTIFY sourcesChanged)
    Q_PROPERTY(bool dailyOn READ dailyOn NOTIFY dailyChanged)
    // The folder with the home folder written as "~"; empty when there is none.
    Q_PROPERTY(QString folderText READ folderText NOTIFY dailyChanged)
    Q_PROPERTY(QUrl folderUrl READ folderUrl NOTIFY dailyChanged)
    Q_PROPERTY(bool dailyFailed READ dailyFailed NOTIFY dailyFailedChanged)
    Q_PROPERTY(QString backupName READ backupName NOTIFY namesChanged)
    Q_PROPERTY(QString calendarName READ calendarName NOTIFY namesChanged)
    // The names in the documents folder, where the save dialogs start.
    Q_PROPERTY(QUrl backupFile READ backupFile NOTIFY namesChanged)
    Q_PROPERTY(QUrl calendarFile READ calendarFile NOTIFY namesChanged)
    Q_PROPERTY(QString confirmTitle READ confirmTitle NOTIFY confirmationWanted)
    Q_PROPERTY(QString confirmSummary READ confirmSummary NOTIFY confirmationWanted)

public:
    explicit DataSettingsModel(QObject *parent = nullptr);

    // The engine's when none is set before the view is complete.
    void setServices(SettingsServices *services);

    bool hasFileStore() const;
    bool dailyAvailable() const;
    bool dailyOn() const { return m_dailyOn; }
    QString folderText() const;
    QUrl folderUrl() const;
    bool dailyFailed() const;
    QString backupName() const;
    QString calendarName() const;
    QUrl backupFile() const;
    QUrl calendarFile() const;
    QString confirmTitle() const { return m_confirmTitle; }
    QString confirmSummary() const { return m_confirmSummary; }

    Q_INVOKABLE void exportBackup(const QUrl &file);
    Q_INVOKABLE void readBackup(const QUrl &file);
    Q_INVOKABLE void confirmImport();
    Q_INVOKABLE void cancelImport();
    Q_INVOKABLE void setDaily(bool on);
    Q_INVOKABLE void chooseFolder(const QUrl &folder);
    Q_INVOKABLE void folderChoiceCancelled();
    Q_INVOKABLE void exportCalendar(const QUrl &file);

    // The user's text for a backup that cannot be read.
    QString message(const Backup::ReadError &error) const;

    void componentComplete() override;

Q_SIGNALS:
    void sourcesChanged();
    void dailyChanged();
    void dailyFailedChanged();
    void namesChanged();
    void confirmationWanted();
    void folderWanted();
    void alert(const QString &text);

protected:
    void recompute() override;

private:
    void readDefaults();
    void settingsChanged();

    QPointer<SettingsServices> m_services;
    bool m_dailyOn = false;
    std::optional<QString> m_folder;
    bool m_dailyAfterChoice = false;
    std::optional<Backup> m_pending;
    QString m_confirmTitle;
    QString m_confirmSummary;
};
