/*
 * The factory behind the QML singleton, passing its script engine to EngineObjects.
 */
#include "PlannerServiceForeign.h"

#include "kit/EngineObjects.h"

PlannerService *PlannerServiceForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<PlannerService>(engine);
}

#include "moc_PlannerServiceForeign.cpp"
