/*
 * Describes a routine in words and checks whether its fields fit together. The frequency and
 * duration texts are chosen by testing special cases first, so the order of the tests matters. The
 * window text depends on the anchor, which decides whether the two window values are clock times
 * or distances from waking or sleep; distances are written with the duration text.
 */
#include "weekly/RoutineText.h"

#include "support/MinuteOfDay.h"
#include "support/Text.h"

using namespace Qt::StringLiterals;

namespace RoutineText {

namespace {

// The table "Settings"; named as the views name its lookup, so the key scan knows the table.
QString LS(const QString &key, const UiTexts &texts, const QVariantList &arguments = {})
{
    return texts.text(key, arguments);
}

} // namespace

QString frequency(const Routine &routine, const UiTexts &texts)
{
    // An interval in days wins over any weekdays that are also set.
    if (routine.everyNthDay)
        return LS(u"routines.every"_s, texts, { *routine.everyNthDay });
    // No weekday chosen reads the same as all seven.
    if (routine.weekdays.isEmpty() || routine.weekdays.size() == 7)
        return LS(u"routines.daily"_s, texts);
    // Weekdays are numbered from Sunday = 1, so 2 to 6 are Monday to Friday.
    if (routine.weekdays == QSet<int> { 2, 3, 4, 5, 6 })
        return LS(u"routines.weekdays"_s, texts);
    QStringList names;
    // The set has no order of its own; this list puts Monday first and Sunday last, so { 1, 3 }
    // names Tuesday, then Sunday.
    for (const int day : { 2, 3, 4, 5, 6, 7, 1 })
        if (routine.weekdays.contains(day))
            names.append(LS(u"weekday.short."_s + QString::number(day), texts));
    return names.join(u", "_s);
}

QString duration(int minutes, const UiTexts &texts)
{
    // Whole hours come first, so 60 reads as 1 hour and not as 60 minutes. Zero would also pass
    // the remainder test and is kept for the minutes text.
    if (minutes >= 1 && minutes % 60 == 0)
        return LS(u"routines.duration.hours"_s, texts, { QString::number(minutes / 60) });
    if (minutes <= 119)
        return LS(u"routines.duration.min"_s, texts, { minutes });
    // The minutes are padded to two digits: 125 becomes 2:05 and 150 becomes 2:30.
    const QString hours = u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return LS(u"routines.duration.hours"_s, texts, { hours });
}

QString window(const Routine &routine, const UiTexts &texts)
{
    switch (routine.anchor) {
    case RoutineAnchor::Clock:
        return MinuteOfDay::clockText(routine.windowStart) + u"\u2013"_s + MinuteOfDay::clockText(routine.windowEnd);
    case RoutineAnchor::AfterWake:
        if (routine.windowStart == 0)
            return LS(u"routines.window.afterWake.first"_s, texts, { duration(routine.windowEnd, texts) });
        return LS(u"routines.window.afterWake"_s, texts,
            { duration(routine.windowStart, texts), duration(routine.windowEnd, texts) });
    case RoutineAnchor::BeforeSleep:
        // An end of 0 means the window reaches up to sleep itself, so only its start is named.
        if (routine.windowEnd == 0)
            return LS(u"routines.window.beforeSleep.last"_s, texts, { duration(routine.windowStart, texts) });
        return LS(u"routines.window.beforeSleep"_s, texts,
            { duration(routine.windowStart, texts), duration(routine.windowEnd, texts) });
    }
    return {};
}

bool isValid(const Routine &routine)
{
    // Line breaks count as white space: a pasted line break alone is no title.
    if (Text::trimmedWhitespaceAndNewlines(routine.title).isEmpty())
        return false;
    // Before sleep the values count backwards, so the start is the larger one: from 60 to 30
    // minutes before. Equal ends pass for every anchor.
    if (routine.anchor == RoutineAnchor::BeforeSleep)
        return routine.windowStart >= routine.windowEnd;
    return routine.windowEnd >= routine.windowStart;
}

} // namespace RoutineText
