/*
 * Finds or makes the registry as a direct child of the engine, which therefore deletes it.
 */
#include "kit/EngineObjects.h"

EngineObjects::EngineObjects(QObject *parent)
    : QObject(parent)
{ }

EngineObjects &EngineObjects::of(QJSEngine &engine)
{
    if (auto *objects = engine.findChild<EngineObjects *>(QString(), Qt::FindDirectChildrenOnly))
        return *objects;
    return *new EngineObjects(&engine);
}

#include "moc_EngineObjects.cpp"
