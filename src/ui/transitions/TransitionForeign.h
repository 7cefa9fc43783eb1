#pragma once

// The transition engine's objects as QML singletons: `FeierabendStatus` (what is locked now,
// for the views that show the evening and its jokers) and `TransitionEngine` (for the views that
// bring the Feierabend screen back). Both are the instances the composition root handed over.

#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayClock.h"
#include "transitions/TransitionEngine.h"

#include <QtQml/qqml.h>

class QJSEngine;
class QQmlEngine;

struct FeierabendStatusForeign
{
    Q_GADGET
    QML_FOREIGN(FeierabendStatus)
    QML_NAMED_ELEMENT(FeierabendStatus)
    QML_SINGLETON

public:
    static FeierabendStatus *create(QQmlEngine *, QJSEngine *engine);
};

struct TransitionEngineForeign
{
    Q_GADGET
    QML_FOREIGN(TransitionEngine)
    QML_NAMED_ELEMENT(TransitionEngine)
    QML_SINGLETON

public:
    static TransitionEngine *create(QQmlEngine *, QJSEngine *engine);
};

// A screen's countdown, as the screens' views read it.
struct OverlayClockForeign
{
    Q_GADGET
    QML_FOREIGN(OverlayClock)
    QML_ANONYMOUS
};
