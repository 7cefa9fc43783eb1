#pragma once

// The view model of the notifications pane: whether the desktop shows our notifications (the
// notification service is on the session bus or can be started there), and the desktop's own
// notification settings as a button where that program is installed.
//
// The bus is asked without waiting: when the pane is made, whenever the service's owner changes
// and whenever the application becomes active again. `status` reads "notAsked" until the first
// answer, then "on" or "off".

#include "settings/SettingsPaneModel.h"
#include "settings/SettingsServices.h"
#include "support/Lifeline.h"

#include <QCoroTask>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QStringList>
#include <QtQmlIntegration>

#include <optional>

class SettingsNotificationsModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString status READ status NOTIFY statusChanged)
    Q_PROPERTY(bool canOpenSettings READ canOpenSettings NOTIFY commandChanged)

public:
    explicit SettingsNotificationsModel(QObject *parent = nullptr);
    ~SettingsNotificationsModel() override;

    // The engine's when none is set before the view is complete.
    void setServices(SettingsServices *services);

    QString status() const;
    bool canOpenSettings() const { return m_command.has_value(); }

    // Asks the bus again; the answer arrives later.
    Q_INVOKABLE void refresh();
    Q_INVOKABLE void openSettings();

    void componentComplete() override;

Q_SIGNALS:
    void statusChanged();
    void commandChanged();

protected:
    // Nothing of the state shows here.
    void recompute() override { }

private:
    QCoro::Task<void> ask();

    QPointer<SettingsServices> m_services;
    std::unique_ptr<QDBusServiceWatcher> m_watcher;
    std::optional<bool> m_available;
    std::optional<QStringList> m_command;
    quint64 m_asked = 0;
    Lifeline m_lifeline; // last: it ends first, while the rest is still there
};
