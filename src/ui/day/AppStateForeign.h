#pragma once

// The state object as the QML singleton `AppState`: the instance the composition root made. The
// day window's view models take it as their `state` unless they are given another.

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
    static void provide(AppState *state);
    // The provided instance; none until the composition root made it.
    static AppState *provided();
    static AppState *create(QQmlEngine *, QJSEngine *);
};
