#pragma once

// The updater as the QML singleton `AppUpdater`: the instance the composition root made.

#include "updates/AppUpdater.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct AppUpdaterForeign
{
    Q_GADGET
    QML_FOREIGN(AppUpdater)
    QML_NAMED_ELEMENT(AppUpdater)
    QML_SINGLETON

public:
    static void provide(AppUpdater *updater);
    static AppUpdater *create(QQmlEngine *, QJSEngine *);
};
