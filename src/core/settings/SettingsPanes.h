#pragma once

// What each section of the settings pane shows, top to bottom: one pane per line, named, with
// the QML type of the Kolvexa.Settings module that draws it. A pane whose view is not built yet
// has no view; the settings pane shows a placeholder card in its place.

#include "settings/SettingsSection.h"

#include <QList>
#include <QString>

struct SettingsPane
{
    // Stable name of the pane, also the object name of its place in the view.
    QString name;
    // The QML type in Kolvexa.Settings; empty while the pane is not built.
    QString view;

    friend bool operator==(const SettingsPane &, const SettingsPane &) = default;
};

namespace SettingsPanes {

// The panes of one section, in the order they are shown.
QList<SettingsPane> of(SettingsSection section);
// The sections in list order.
QList<SettingsSection> sections();
// The name of the section's symbol.
QString symbol(SettingsSection section);

} // namespace SettingsPanes
