/*
 * Both QML singleton factories pass the JS engine on to EngineObjects and leave the QML engine
 * argument unused.
 */
#include "transitions/TransitionForeign.h"

#include "kit/EngineObjects.h"

FeierabendStatus *FeierabendStatusForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<FeierabendStatus>(engine);
}

TransitionEngine *TransitionEngineForeign::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<TransitionEngine>(engine);
}

#include "moc_TransitionForeign.cpp"
