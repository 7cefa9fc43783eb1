/*
 * Maps a repeat rule to its text key and lets the lookup supply the words.
 */
#include "quickadd/ReminderText.h"

using namespace Qt::StringLiterals;

namespace ReminderText {

QString repeatLabel(ReminderRepeat repeats, int everyMonths, const UiTexts &texts)
{
    switch (repeats) {
    case ReminderRepeat::Never:
        return texts.text(u"reminder.repeat.never"_s);
    case ReminderRepeat::Daily:
        return texts.text(u"reminder.repeat.daily"_s);
    case ReminderRepeat::Weekly:
        return texts.text(u"reminder.repeat.weekly"_s);
    case ReminderRepeat::Monthly:
        break;
    }
    // Monthly leaves the switch for here; a count of 1, 0 or below reads as plain monthly.
    if (everyMonths < 2)
        return texts.text(u"reminder.repeat.monthly"_s);
    return texts.text(u"reminder.repeat.everyMonths"_s, { everyMonths });
}

} // namespace ReminderText
