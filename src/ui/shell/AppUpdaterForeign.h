#pragma once

// The updater as the QML singleton `AppUpdater`: the instance the composition root handed to
// the engine.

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
    static AppUpdater *create(QQmlEngine *, QJSEngine *);
};
