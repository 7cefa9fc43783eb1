#pragma once

// The state as the QML singleton `AppState`: the one instance the composition root made and owns.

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
    static AppState *create(QQmlEngine *, QJSEngine *);
};
