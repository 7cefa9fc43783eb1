/*
 * Gives the QML engine the sidebar controller that EngineObjects hands out.
 */
#include "SidebarForeign.h"

#include "kit/EngineObjects.h"

SidebarController *SidebarForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<SidebarController>(engine);
}

#include "moc_SidebarForeign.cpp"
