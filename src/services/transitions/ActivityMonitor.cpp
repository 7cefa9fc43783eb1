/*
 * Takes the front application once by query at start and from then on from each frontmostChanged
 * signal, both through setFrontmost(), which stores an empty identifier as no application.
 */
#include "transitions/ActivityMonitor.h"

#include "WindowSystem.h"

ActivityMonitor::ActivityMonitor(WindowSystem &windowSystem, QObject *parent)
    : QObject(parent)
    , m_windowSystem(windowSystem)
{ }

void ActivityMonitor::start()
{
    if (m_started)
        return;
    m_started = true;
    setFrontmost(m_windowSystem.frontmostAppId());
    connect(&m_windowSystem, &WindowSystem::frontmostChanged, this, &ActivityMonitor::setFrontmost);
}

void ActivityMonitor::setFrontmost(const QString &appId)
{
    m_frontmost = appId.isEmpty() ? std::nullopt : std::optional<QString>(appId);
}

#include "moc_ActivityMonitor.cpp"
