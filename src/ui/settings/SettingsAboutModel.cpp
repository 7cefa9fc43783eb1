#include "settings/SettingsAboutModel.h"

#include "shell/BugReportFacts.h"
#include "sources/PlannerService.h"

using namespace Qt::StringLiterals;

namespace {

QString calendarAccessName(CalendarStore::Access access)
{
    switch (access) {
    case CalendarStore::Access::NotDetermined:
        return u"notDetermined"_s;
    case CalendarStore::Access::Full:
        return u"full"_s;
    case CalendarStore::Access::Denied:
        return u"denied"_s;
    }
    return u"unknown"_s;
}

} // namespace

SettingsAboutModel::SettingsAboutModel(QObject *parent)
    : SettingsPaneModel(parent)
    , m_links(new RowModel({ "symbol", "title", "url" }, this))
{
    // The help page, what is new, the privacy policy, the terms and the contact address are
    // configuration values, and none is set: no link row.
    m_links->setRows({});
}

void SettingsAboutModel::setServices(SettingsServices *services)
{
    if (m_services == services)
        return;
    m_services = services;
    Q_EMIT sourcesChanged();
}

void SettingsAboutModel::componentComplete()
{
    SettingsPaneModel::componentComplete();
    if (!m_services)
        setServices(engineObject<SettingsServices>());
    if (!m_planner)
        m_planner = engineObject<PlannerService>();
    if (!m_windowSystem)
        m_windowSystem = engineObject<WindowSystem>();
}

QString SettingsAboutModel::version() const
{
    const QString version = m_services ? m_services->options().version : QString();
    return version.isEmpty() ? u"?"_s : version;
}

QString SettingsAboutModel::build() const
{
    const QString build = m_services ? m_services->options().build : QString();
    return build.isEmpty() ? u"?"_s : build;
}

void SettingsAboutModel::collect()
{
    BugReportFacts::Known known;
    known.appVersion = version();
    known.build = build();
    if (m_planner) {
        known.calendarAccess = calendarAccessName(m_planner->access(CalendarStore::Kind::Events));
        known.remindersAccess = calendarAccessName(m_planner->access(CalendarStore::Kind::Todos));
    }
    known.accessibility = m_windowSystem && m_windowSystem->applicationControl() == WindowSystem::Control::Available;
    if (const AppState *appState = state()) {
        known.planItems = int(appState->plan().items.size());
        known.routines = int(appState->routines().size());
    }
    m_facts = BugReportFacts::collect(known);
    m_report = BugReport::summary(m_facts);
    Q_EMIT reportChanged();
}

void SettingsAboutModel::send()
{
    // No contact address is configured, so there is nowhere to send to; a dry run would not send
    // either. The sheet closes after this all the same.
}

#include "moc_SettingsAboutModel.cpp"
