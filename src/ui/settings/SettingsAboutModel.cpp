#include "settings/SettingsAboutModel.h"

#include "kit/EngineObjects.h"
#include "shell/BugReportFacts.h"
#include "sources/PlannerService.h"

#include <QQmlEngine>

using namespace Qt::StringLiterals;

namespace {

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
    return u"unknown"_s;
}

} // namespace

SettingsAboutModel::SettingsAboutModel(QObject *parent)
    : QObject(parent)
    , m_links(new RowModel({ "symbol", "title", "url" }, this))
{
    // The help page, what is new, the privacy policy, the terms and the contact address are
    // configuration values, and none is set: no link row.
    m_links->setRows({});
}

void SettingsAboutModel::setState(AppState *state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT sourcesChanged();
}

void SettingsAboutModel::setTexts(Texts *texts)
{
    if (m_texts == texts)
        return;
    m_texts = texts;
    Q_EMIT sourcesChanged();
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
    if (QQmlEngine *engine = qmlEngine(this)) {
        const EngineObjects &objects = EngineObjects::of(*engine);
        if (!m_services)
            setServices(objects.get<SettingsServices>());
        if (!m_planner)
            m_planner = objects.get<PlannerService>();
        if (!m_windowSystem)
            m_windowSystem = objects.get<WindowSystem>();
    }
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
        known.calendarAccess = accessName(m_planner->access(CalendarStore::Kind::Events));
        known.remindersAccess = accessName(m_planner->access(CalendarStore::Kind::Todos));
    }
    known.accessibility = m_windowSystem && m_windowSystem->applicationControl() == WindowSystem::Control::Available;
    if (m_state) {
        known.planItems = int(m_state->plan().items.size());
        known.routines = int(m_state->routines().size());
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
