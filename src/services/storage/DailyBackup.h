#pragma once

// The daily backup: once a day a backup of the state goes into the backup folder as
// "Mirelo-Tagessicherung-<day>.kolvexa", and only the newest 14 are kept. Called by every clock
// tick; it never reports an error to its caller: a failure sets `failed`, is logged once, and
// the same day is not tried again unless the settings change or the application restarts.

#include "model/StoredState.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QObject>
#include <QSettings>
#include <QString>

#include <functional>
#include <optional>

class DailyBackup : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool failed READ failed NOTIFY failedChanged)

public:
    static constexpr int kept = 14;

    // `active` is false without a state file and in a dry run: then nothing is ever written or
    // logged.
    DailyBackup(QSettings &settings, bool active, QString appVersion, QObject *parent = nullptr);

    // True while the last attempt failed.
    bool failed() const { return m_failed; }
    // The day key of the last attempt, successful or not.
    const std::optional<QString> &attemptedDay() const { return m_attemptedDay; }

    // Writes today's backup when one is due. `now` is the state's now (with the test clock
    // offset); `snapshot` is asked for the state only when a file is written.
    void backUpIfDue(const QDateTime &now, const Calendar &calendar, const std::function<StoredState()> &snapshot);
    // After the switch or the folder changed: forget the day and the failure, and try at once.
    void settingsChanged(const QDateTime &now, const Calendar &calendar, const std::function<StoredState()> &snapshot);
    // After an import: the next run writes today's backup again, replacing one written before
    // the import, so the imported state is backed up today.
    void stateImported();

Q_SIGNALS:
    void failedChanged();

private:
    void setFailed(bool failed);

    QSettings &m_settings;
    const bool m_active;
    const QString m_appVersion;
    bool m_failed = false;
    bool m_replaceToday = false;
    std::optional<QString> m_attemptedDay;
};
