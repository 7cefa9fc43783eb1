#pragma once

// Which view draws a screen, and its one model shared by the copies on every display. Every kind
// of screen has its view.

#include "transitions/ScreenContent.h"

#include <QSet>
#include <QString>

#include <functional>

class OverlayClock;
class QObject;
class QQmlEngine;

struct ScreenView
{
    QObject *model = nullptr;
    QString component; // the view's type in Kolvexa.Screens
};

namespace ScreenViews {

// The coding tools whose command-line programs run now; called off the main thread.
using ToolScan = std::function<QSet<QString>()>;

// The model is made a child of `parent`; the engine's objects give it the texts and the state.
// `translucent`: a compositor blends the windows with what lies behind them. Without `toolScan`
// the Feierabend screen lists no command-line program as running.
ScreenView make(const ScreenContent &screen, OverlayClock *clock, QQmlEngine &engine, bool translucent,
    const ToolScan &toolScan, QObject *parent);

} // namespace ScreenViews
