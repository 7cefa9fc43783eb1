/*
 * Connects the sources pane to the keyring, the settings and the planner. Keyring calls answer
 * later: looking up, saving and removing the token each raise m_generation, and their callbacks
 * drop the answer unless the pane still lives and the number is the latest. Accepted answers go
 * through setToken, the one place that changes the token state. A token stored or removed, and a
 * switch set, lead to a planner run when there is a planner.
 */
#include "settings/SettingsSourcesModel.h"

#include "secrets/SecretStore.h"
#include "settings/KeyEntry.h"
#include "sources/PlannerService.h"
#include "sources/YarvoClient.h"
#include "state/AppState.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

namespace {

const QString tokenAccount = YarvoClient::tokenAccount;

// Runs a keyring call to its end and hands the answer on; `then` decides whether anything is
// still there to take it.
template<typename T> QCoro::Task<void> whenAnswered(QCoro::Task<T> call, std::function<void(T)> then)
{
    // Both parameters are taken by value so that they live in the coroutine's frame during the
    // wait; references to the caller's temporaries would dangle after the first suspension.
    T answer = co_await std::move(call);
    then(std::move(answer));
}

QString accessName(CalendarStore::Access access)
{
    switch (access) {
    case CalendarStore::Access::NotDetermined:
        return u"notDetermined"_s;
    case CalendarStore::Access::Full:
        return u"full"_s;
    case CalendarStore::Access::Denied:
        return u"denied"_s;
    }
    // A value outside the three named ones gives an empty string, the same as refreshAccess uses
    // without a planner.
    return {};
}

} // namespace

SettingsSourcesModel::SettingsSourcesModel(QObject *parent)
    : SettingsPaneModel(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refreshAccess();
    });
}

SettingsSourcesModel::~SettingsSourcesModel()
{
    m_lifeline.end();
}

void SettingsSourcesModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    lookUp();
}

void SettingsSourcesModel::setPlanner(PlannerService *planner)
{
    if (m_planner == planner)
        return;
    // Without this the former planner would still report changes of a service the pane no longer
    // reads. as_const keeps the loop from detaching the shared list.
    for (const auto &watch : std::as_const(m_plannerWatches))
        disconnect(watch);
    m_plannerWatches.clear();
    m_planner = planner;
    if (m_planner) {
        m_plannerWatches
            = { connect(m_planner, &PlannerService::statusChanged, this, &SettingsSourcesModel::serviceChanged),
                  connect(m_planner, &PlannerService::accessAsked, this, &SettingsSourcesModel::refreshAccess) };
    }
    // Sent without a comparison, because serviceText and serviceOk are read from the planner each
    // time and no earlier value is kept here.
    Q_EMIT serviceChanged();
    refreshAccess();
}

void SettingsSourcesModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    if (!m_services)
        setServices(engineObject<SettingsServices>());
    if (!m_planner)
        setPlanner(engineObject<PlannerService>());
}

void SettingsSourcesModel::recompute()
{
    const DaySettings settings = state() ? state()->settings() : DaySettings {};
    // Both members start as true, so settings with both switches on cause no signal on the first
    // pass.
    if (settings.appleCalendarEnabled == m_eventsOn && settings.remindersEnabled == m_todosOn)
        return;
    m_eventsOn = settings.appleCalendarEnabled;
    m_todosOn = settings.remindersEnabled;
    Q_EMIT switchesChanged();
}

QString SettingsSourcesModel::serviceText() const
{
    return m_planner ? m_planner->yarvoText() : QString();
}

bool SettingsSourcesModel::serviceOk() const
{
    return m_planner && m_planner->status().yarvo.kind == SourceState::Kind::Ok;
}

void SettingsSourcesModel::refreshAccess()
{
    const QString events = m_planner ? accessName(m_planner->access(CalendarStore::Kind::Events)) : QString();
    const QString todos = m_planner ? accessName(m_planner->access(CalendarStore::Kind::Todos)) : QString();
    // Both kinds are compared together, so a change of both still sends a single signal.
    if (events == m_eventsAccess && todos == m_todosAccess)
        return;
    m_eventsAccess = events;
    m_todosAccess = todos;
    Q_EMIT accessChanged();
}

void SettingsSourcesModel::setToken(bool saved, const QString &error)
{
    // The pair counts as one value: saving over a token after a failed save leaves `saved` at
    // true, but the error goes from "save" to empty, and that alone sends the signal.
    if (saved == m_tokenSaved && error == m_tokenError)
        return;
    m_tokenSaved = saved;
    m_tokenError = error;
    Q_EMIT tokenChanged();
}

void SettingsSourcesModel::lookUp()
{
    if (!m_services)
        return;
    // The first lookup takes number 1. If a save starts before the answer, the counter becomes 2,
    // and the late answer, still carrying 1, is dropped instead of overwriting the newer state.
    const quint64 generation = ++m_generation;
    whenAnswered<SecretStore::Lookup>(m_services->options().secrets->lookup(tokenAccount),
        [this, life = m_lifeline.token(), generation](SecretStore::Lookup lookup) {
            // The life check has to come first: m_generation is read through `this`, which must
            // not be touched once the pane is gone.
            if (!life.isAlive() || generation != m_generation)
                return;
            // A failed lookup shows no token.
            setToken(lookup.secret && !lookup.secret->isEmpty(), m_tokenError);
        });
}

void SettingsSourcesModel::saveToken(const QString &typed)
{
    if (!m_services)
        return;
    // The token goes into a request header: one with a control character inside would be cut
    // or refused there, so it is refused here like a failed store.
    const KeyEntry entry = KeyEntry::read(typed);
    switch (entry.outcome) {
    // Returns before the counter is raised, so an answer still on its way is accepted as usual.
    case KeyEntry::Outcome::Nothing:
        return;
    case KeyEntry::Outcome::Refused:
        ++m_generation; // an answer still on its way would overwrite the refusal
        setToken(m_tokenSaved, u"save"_s);
        return;
    case KeyEntry::Outcome::Store:
        break;
    }
    const quint64 generation = ++m_generation;
    whenAnswered<std::optional<SecretStore::Failure>>(m_services->options().secrets->set(entry.key, tokenAccount),
        [this, life = m_lifeline.token(), generation](std::optional<SecretStore::Failure> failure) {
            if (!life.isAlive() || generation != m_generation)
                return;
            if (failure) {
                setToken(m_tokenSaved, u"save"_s);
                return;
            }
            // A stored token clears any earlier error, also one from a failed removal. The state
            // is set before tokenStored goes out, so its listeners already read the new values.
            setToken(true, QString());
            Q_EMIT tokenStored();
            // Checked when the answer arrives, not when the save began: the planner may have been
            // destroyed or replaced during the wait.
            if (m_planner)
                m_planner->runNow();
        });
}

void SettingsSourcesModel::removeToken()
{
    if (!m_services)
        return;
    const quint64 generation = ++m_generation;
    whenAnswered<std::optional<SecretStore::Failure>>(m_services->options().secrets->remove(tokenAccount),
        [this, life = m_lifeline.token(), generation](std::optional<SecretStore::Failure> failure) {
            if (!life.isAlive() || generation != m_generation)
                return;
            // A token the keyring kept is still sent: the row keeps showing it, and a run would
            // only pull with it again.
            if (failure) {
                setToken(m_tokenSaved, u"remove"_s);
                return;
            }
            // A removal clears only its own error: "remove" becomes empty, while "save" stays.
            setToken(false, m_tokenError == u"remove"_s ? QString() : m_tokenError);
            if (m_planner)
                m_planner->runNow();
        });
}

void SettingsSourcesModel::setEnabled(const QString &kind, bool on)
{
    // The guard is needed because the choice below takes every name other than "events" for the
    // to-do switch.
    if (kind != u"events"_s && kind != u"todos"_s)
        return;
    // The edit captures `kind` and `on` by reference, so it has to run before this method returns
    // and must not be kept for later.
    changeSettings([&](DaySettings &settings) {
        (kind == u"events"_s ? settings.appleCalendarEnabled : settings.remindersEnabled) = on;
    });
    refreshAccess();
    // Comes after the settings are written, so the run is not started ahead of the new switch
    // value.
    if (m_planner)
        m_planner->runNow();
}

void SettingsSourcesModel::requestAccess()
{
    if (m_planner)
        m_planner->requestAccess();
}

void SettingsSourcesModel::chooseAgain(const QString &kind)
{
    if (m_planner && (kind == u"events"_s || kind == u"todos"_s))
        m_planner->chooseAgain(kind == u"events"_s ? CalendarStore::Kind::Events : CalendarStore::Kind::Todos);
}

#include "moc_SettingsSourcesModel.cpp"
