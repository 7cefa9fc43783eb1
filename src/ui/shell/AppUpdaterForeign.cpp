/*
 * Supplies the QML singleton's instance by asking EngineObjects for it.
 */
#include "AppUpdaterForeign.h"

#include "kit/EngineObjects.h"

AppUpdater *AppUpdaterForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<AppUpdater>(engine);
}

#include "moc_AppUpdaterForeign.cpp"
