#pragma once

// The sidebar's controller as the QML singleton `Sidebar`: the panel's view reads the layout of
// its hosts from it and reports the resize handle to it. The composition root hands it over.

#include "SidebarController.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct SidebarForeign
{
    Q_GADGET
    QML_FOREIGN(SidebarController)
    QML_NAMED_ELEMENT(Sidebar)
    QML_SINGLETON

public:
    static SidebarController *create(QQmlEngine *, QJSEngine *);
};
