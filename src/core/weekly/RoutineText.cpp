#include "weekly/RoutineText.h"

#include "support/MinuteOfDay.h"

using namespace Qt::StringLiterals;

namespace RoutineText {

QString frequency(const Routine &routine, const UiTexts &texts)
{
    if (routine.everyNthDay)
        return texts.text(u"routines.every"_s, { *routine.everyNthDay });
    if (routine.weekdays.isEmpty() || routine.weekdays.size() == 7)
        return texts.text(u"routines.daily"_s);
    if (routine.weekdays == QSet<int> { 2, 3, 4, 5, 6 })
        return texts.text(u"routines.weekdays"_s);
    QStringList names;
    for (const int day : { 2, 3, 4, 5, 6, 7, 1 })
        if (routine.weekdays.contains(day))
            names.append(texts.text(u"weekday.short."_s + QString::number(day)));
    return names.join(u", "_s);
}

QString duration(int minutes, const UiTexts &texts)
{
    if (minutes >= 1 && minutes % 60 == 0)
        return texts.text(u"routines.duration.hours"_s, { QString::number(minutes / 60) });
    if (minutes <= 119)
        return texts.text(u"routines.duration.min"_s, { minutes });
    const QString hours = u"%1:%2"_s.arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
    return texts.text(u"routines.duration.hours"_s, { hours });
}

QString window(const Routine &routine, const UiTexts &texts)
{
    switch (routine.anchor) {
    case RoutineAnchor::Clock:
        return MinuteOfDay::clockText(routine.windowStart) + u"\u2013"_s + MinuteOfDay::clockText(routine.windowEnd);
    case RoutineAnchor::AfterWake:
        if (routine.windowStart == 0)
            return texts.text(u"routines.window.afterWake.first"_s, { duration(routine.windowEnd, texts) });
        return texts.text(u"routines.window.afterWake"_s,
            { duration(routine.windowStart, texts), duration(routine.windowEnd, texts) });
    case RoutineAnchor::BeforeSleep:
        if (routine.windowEnd == 0)
            return texts.text(u"routines.window.beforeSleep.last"_s, { duration(routine.windowStart, texts) });
        return texts.text(u"routines.window.beforeSleep"_s,
            { duration(routine.windowStart, texts), duration(routine.windowEnd, texts) });
    }
    return {};
}

bool isValid(const Routine &routine)
{
    // Spaces and tabs only: a line break in a title is the user's own.
    qsizetype first = 0;
    qsizetype last = routine.title.size();
    const auto blank = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (first < last && blank(routine.title.at(first)))
        ++first;
    while (last > first && blank(routine.title.at(last - 1)))
        --last;
    if (first == last)
        return false;
    if (routine.anchor == RoutineAnchor::BeforeSleep)
        return routine.windowStart >= routine.windowEnd;
    return routine.windowEnd >= routine.windowStart;
}

} // namespace RoutineText
