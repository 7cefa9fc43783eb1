/*
 * Gives the panes one shared way to write settings, which passes the edit to SettingsWrite and
 * silently drops it while there is no state.
 */
#include "settings/SettingsPaneModel.h"

#include "settings/SettingsWrite.h"

SettingsPaneModel::SettingsPaneModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void SettingsPaneModel::changeSettings(const std::function<void(DaySettings &)> &edit)
{
    if (AppState *appState = state())
        SettingsWrite::change(*appState, edit);
}

#include "moc_SettingsPaneModel.cpp"
