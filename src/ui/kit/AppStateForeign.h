#pragma once

// The state object as the QML singleton `AppState`: the instance the composition root handed to
// the engine. The day window's views give it to their view models as their `state`.

#include "state/AppState.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct AppStateForeign
{
    Q_GADGET
    QML_FOREIGN(AppState)
    QML_NAMED_ELEMENT(AppState)
    QML_SINGLETON

public:
    static AppState *create(QQmlEngine *, QJSEngine *);
};
