/*
 * Feeds the sidebar pane from two sides and writes its edits back. recompute copies the stored
 * settings into the cached members, refresh asks the control whether a reservation is possible,
 * and both emit only when a cached value differs. The two setting writers leave the cached members
 * alone: they store an edited copy through change, and the members follow when recompute runs.
 */
#include "settings/SettingsSidebarModel.h"

#include "state/AppState.h"

#include <QGuiApplication>

using namespace Qt::StringLiterals;

SettingsSidebarModel::SettingsSidebarModel(QObject *parent)
    : SettingsPaneModel(parent)
{
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive)
            refresh();
    });
}

void SettingsSidebarModel::setControl(SidebarControl *control)
{
    if (m_control == control)
        return;
    // The old connection has to go before the pointer moves on, or the former control would still
    // trigger refresh, which by then reads the new one.
    disconnect(m_watch);
    m_control = control;
    if (m_control)
        m_watch
            = connect(m_control, &SidebarControl::reservationAvailableChanged, this, &SettingsSidebarModel::refresh);
    refresh();
}

void SettingsSidebarModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    if (!m_control)
        setControl(engineObject<SidebarControl>());
}

void SettingsSidebarModel::recompute()
{
    const DaySettings settings = state() ? state()->settings() : DaySettings {};
    const bool left = settings.sidebarEdge == SidebarEdge::Left;
    if (settings.sidebarReserve == m_reserve && left == m_dockedLeft)
        return;
    m_reserve = settings.sidebarReserve;
    m_dockedLeft = left;
    Q_EMIT settingsShown();
}

void SettingsSidebarModel::refresh()
{
    // A missing control counts as unavailable, also one destroyed meanwhile, since the QPointer is
    // null then.
    const bool available = m_control && m_control->reservationAvailable();
    if (available == m_available)
        return;
    m_available = available;
    Q_EMIT statusChanged();
}

void SettingsSidebarModel::setDryRun(bool dryRun)
{
    if (m_dryRun == dryRun)
        return;
    m_dryRun = dryRun;
    Q_EMIT statusChanged();
}

QString SettingsSidebarModel::status() const
{
    // A dry run only covers the availability; m_available is still kept up to date, so switching
    // the dry run off shows the current answer at once.
    if (m_dryRun)
        return u"dryRun"_s;
    return m_available ? u"active"_s : u"unavailable"_s;
}

void SettingsSidebarModel::setReserve(bool reserve)
{
    change([reserve](DaySettings &settings) { settings.sidebarReserve = reserve; });
}

void SettingsSidebarModel::setDockedLeft(bool left)
{
    change([left](DaySettings &settings) { settings.sidebarEdge = left ? SidebarEdge::Left : SidebarEdge::Right; });
}

// Not the settings write rule: where the sidebar sits changes nothing in the plan, so this stores,
// saves and applies without a replan.
void SettingsSidebarModel::change(const std::function<void(DaySettings &)> &edit)
{
    AppState *appState = state();
    if (!appState)
        return;
    DaySettings copy = appState->settings();
    edit(copy);
    appState->setSettings(copy);
    appState->scheduleSave();
    if (m_control)
        m_control->applySidebarSettings(true);
}

#include "moc_SettingsSidebarModel.cpp"
