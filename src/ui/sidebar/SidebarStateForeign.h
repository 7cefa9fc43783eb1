#pragma once

// The sidebar's interface state as the QML singleton `SidebarState`: the instance the
// composition root handed to the engine.

#include "sidebar/SidebarUIState.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct SidebarStateForeign
{
    Q_GADGET
    QML_FOREIGN(SidebarUIState)
    QML_NAMED_ELEMENT(SidebarState)
    QML_SINGLETON

public:
    static SidebarUIState *create(QQmlEngine *, QJSEngine *);
};
