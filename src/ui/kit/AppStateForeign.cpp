/*
 * Gives QML the AppState registered with its engine.
 */
#include "AppStateForeign.h"

#include "kit/EngineObjects.h"

AppState *AppStateForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<AppState>(engine);
}

#include "moc_AppStateForeign.cpp"
