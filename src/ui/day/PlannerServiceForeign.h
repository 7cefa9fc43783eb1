#pragma once

// The planner service as the QML singleton `PlannerService`: the instance the composition root
// handed to the engine. The source rows and the planner log read its status from it.

#include "sources/PlannerService.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct PlannerServiceForeign
{
    Q_GADGET
    QML_FOREIGN(PlannerService)
    QML_NAMED_ELEMENT(PlannerService)
    QML_SINGLETON

public:
    static PlannerService *create(QQmlEngine *, QJSEngine *);
};
