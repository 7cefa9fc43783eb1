#pragma once

// The texts that describe a routine (how often, how long, when) and whether an edited routine
// may be saved. Texts come from the table "Settings" through the lookup given.

#include "model/Routine.h"
#include "views/UiTexts.h"

#include <QString>

namespace RoutineText {

// Every N days, daily, on workdays, or the short weekday names Monday first.
QString frequency(const Routine &routine, const UiTexts &settingsTexts);
// Minutes as minutes, or as hours ("2:30") from two hours on.
QString duration(int minutes, const UiTexts &settingsTexts);
// The window by its anchor: clock times, or offsets after waking or before sleep.
QString window(const Routine &routine, const UiTexts &settingsTexts);
// A title that is not blank, and a window whose ends lie the right way round for its anchor.
bool isValid(const Routine &routine);

} // namespace RoutineText
