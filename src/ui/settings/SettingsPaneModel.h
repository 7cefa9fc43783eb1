#pragma once

// The common ground of the settings panes' view models: the state and the texts come from the
// pane's view (`state: AppState`, `texts: Texts.source`), the pane recomputes once per burst of
// state changes, and every change of the user's settings goes through `changeSettings`.
// Services beyond the state come from the pane's engine (`engineObject<T>()`), which the
// composition root and the test fixtures fill.

#include "kit/DaySurfaceModel.h"
#include "kit/EngineObjects.h"
#include "model/DaySettings.h"

#include <QQmlEngine>

#include <functional>

class SettingsPaneModel : public DaySurfaceModel
{
    Q_OBJECT

public:
    explicit SettingsPaneModel(QObject *parent = nullptr);

protected:
    // Copies the settings, applies `edit`, assigns them back and replans; nothing without a state.
    void changeSettings(const std::function<void(DaySettings &)> &edit);

    // The object of that type the engine of this model was handed; none outside an engine.
    template<typename T> T *engineObject() const
    {
        QQmlEngine *engine = qmlEngine(this);
        return engine ? EngineObjects::of(*engine).get<T>() : nullptr;
    }
};
