#pragma once

// The view model of the sources pane: the task service's token in the keyring, and the two kinds
// of the desktop's calendars (events, to-do lists), each with its switch in the settings and its
// access.
//
// The token: `tokenSaved` follows the keyring's answer when the pane is made (the pane is made
// anew each time its section shows; a failed lookup counts as no token). A save or removal
// started meanwhile wins over that answer. `tokenError` is "", "save" or "remove": a failed save
// keeps the saved state and starts no planner run; so does a failed removal, since a token the
// keyring kept is still sent. A typed token goes straight from the field to `saveToken` and is
// kept nowhere here.
//
// Access is read from the planner on show, after each action of the pane, after the planner asked
// for access and when the application becomes active again; "notDetermined", "full" or "denied".

#include "settings/SettingsPaneModel.h"
#include "settings/SettingsServices.h"
#include "support/Lifeline.h"

#include <QPointer>
#include <QtQmlIntegration>

class PlannerService;

class SettingsSourcesModel : public SettingsPaneModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool tokenSaved READ tokenSaved NOTIFY tokenChanged)
    Q_PROPERTY(QString tokenError READ tokenError NOTIFY tokenChanged)
    Q_PROPERTY(QString serviceText READ serviceText NOTIFY serviceChanged)
    Q_PROPERTY(bool serviceOk READ serviceOk NOTIFY serviceChanged)
    Q_PROPERTY(bool eventsOn READ eventsOn NOTIFY switchesChanged)
    Q_PROPERTY(bool todosOn READ todosOn NOTIFY switchesChanged)
    Q_PROPERTY(QString eventsAccess READ eventsAccess NOTIFY accessChanged)
    Q_PROPERTY(QString todosAccess READ todosAccess NOTIFY accessChanged)

public:
    explicit SettingsSourcesModel(QObject *parent = nullptr);
    ~SettingsSourcesModel() override;

    // The engine's when none is set before the view is complete.
    void setServices(SettingsServices *services);
    void setPlanner(PlannerService *planner);

    bool tokenSaved() const { return m_tokenSaved; }
    QString tokenError() const { return m_tokenError; }
    // The task service's state as the planner last saw it.
    QString serviceText() const;
    bool serviceOk() const;
    bool eventsOn() const { return m_eventsOn; }
    bool todosOn() const { return m_todosOn; }
    QString eventsAccess() const { return m_eventsAccess; }
    QString todosAccess() const { return m_todosAccess; }

    Q_INVOKABLE void saveToken(const QString &typed);
    Q_INVOKABLE void removeToken();
    // `kind` is "events" or "todos"; writes the switch through the settings write rule, then
    // pulls the sources.
    Q_INVOKABLE void setEnabled(const QString &kind, bool on);
    // Asks for the access of each kind not asked yet (a folder chooser per kind), then pulls.
    Q_INVOKABLE void requestAccess();
    // After a denial: asks for that kind's folder again, then pulls.
    Q_INVOKABLE void chooseAgain(const QString &kind);
    Q_INVOKABLE void refreshAccess();

    void componentComplete() override;

Q_SIGNALS:
    void tokenChanged();
    // The token is in the keyring now: the field empties.
    void tokenStored();
    void serviceChanged();
    void switchesChanged();
    void accessChanged();

protected:
    void recompute() override;

private:
    void lookUp();
    void setToken(bool saved, const QString &error);

    QPointer<SettingsServices> m_services;
    QPointer<PlannerService> m_planner;
    QList<QMetaObject::Connection> m_plannerWatches;
    bool m_tokenSaved = false;
    QString m_tokenError;
    quint64 m_generation = 0;
    bool m_eventsOn = true;
    bool m_todosOn = true;
    QString m_eventsAccess;
    QString m_todosAccess;
    Lifeline m_lifeline; // last: it ends first, while the rest is still there
};
