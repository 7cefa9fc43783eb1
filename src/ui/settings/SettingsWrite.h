#pragma once

// The one way the settings pane changes the user's settings: a copy of the settings with the
// change is assigned back (observers hear of it only when it differs), then the state replans,
// also for an equal value, so the plan, the sidebar and the engines follow at once and the state
// file is saved after the usual short wait.

#include "model/DaySettings.h"

#include <functional>

class AppState;

namespace SettingsWrite {

void change(AppState &state, const std::function<void(DaySettings &)> &edit);

} // namespace SettingsWrite
