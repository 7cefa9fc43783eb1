/*
 * Holds one switch and signals only real changes of it; QML takes the instance from the engine's
 * object registry.
 */
#include "kit/Motion.h"

#include "kit/EngineObjects.h"

Motion::Motion(QObject *parent)
    : QObject(parent)
{ }

Motion *Motion::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<Motion>(engine);
}

void Motion::setReduceMotion(bool reduce)
{
    if (reduce == m_reduceMotion)
        return;
    m_reduceMotion = reduce;
    Q_EMIT reduceMotionChanged();
}

#include "moc_Motion.cpp"
