/*
 * The edit works on a copy, so the state receives only the finished settings.
 */
#include "settings/SettingsWrite.h"

#include "state/AppState.h"

namespace SettingsWrite {

void change(AppState &state, const std::function<void(DaySettings &)> &edit)
{
    DaySettings copy = state.settings();
    edit(copy);
    state.setSettings(copy);
    state.replan(false, {});
}

} // namespace SettingsWrite
