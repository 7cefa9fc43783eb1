#pragma once

// The short texts that describe a reminder, from the table "UI" through the lookup given.

#include "model/Reminder.h"
#include "views/UiTexts.h"

#include <QString>

namespace ReminderText {

// Never, daily, weekly, monthly, or every N months from two months on.
QString repeatLabel(ReminderRepeat repeats, int everyMonths, const UiTexts &texts);

} // namespace ReminderText
