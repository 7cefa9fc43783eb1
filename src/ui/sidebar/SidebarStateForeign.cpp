/*
 * Gives the QML engine the sidebar's UI state that EngineObjects hands out.
 */
#include "SidebarStateForeign.h"

#include "kit/EngineObjects.h"

SidebarUIState *SidebarStateForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<SidebarUIState>(engine);
}

#include "moc_SidebarStateForeign.cpp"
