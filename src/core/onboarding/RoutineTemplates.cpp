/*
 * Builds ready-made routines from a fixed table. Each row carries a German text as the default,
 * and `made` turns it into a Routine by asking the lookup for the text and copying the other
 * values. The id does double duty: it becomes the routine's id and part of the text key.
 */
#include "onboarding/RoutineTemplates.h"

using namespace Qt::StringLiterals;

namespace RoutineTemplates {

namespace {

struct Template
{
    QString id;
    QString germanTitle;
    Category category;
    int minutes;
    QSet<int> weekdays;
    int windowStart;
    int windowEnd;
    RoutineAnchor anchor;
    QString germanFirstStep; // empty: none
};

Routine made(const Template &t, const TextLookup &texts)
{
    // "walk" gives the title key "routine.template.walk" and the first step key
    // "routine.template.walk.firstStep". Changing an id therefore needs new text keys, and
    // routines adopted under the old id no longer count as this template.
    const QString key = u"routine.template."_s + t.id;
    Routine routine;
    routine.id = t.id;
    routine.title = texts(key, t.germanTitle);
    routine.category = t.category;
    // Minutes times 60: the 45 of "lunch" becomes 2700.
    routine.duration = t.minutes * 60.0;
    routine.weekdays = t.weekdays;
    routine.windowStart = t.windowStart;
    routine.windowEnd = t.windowEnd;
    routine.anchor = t.anchor;
    // Without a German first step there is no lookup, and the field keeps its default.
    if (!t.germanFirstStep.isEmpty())
        routine.firstStep = texts(key + u".firstStep"_s, t.germanFirstStep);
    return routine;
}

} // namespace

QList<Routine> all(const TextLookup &texts)
{
    // Weekdays count from Sunday = 1, so the 2, 4, 6 of "sport" are Monday, Wednesday and Friday.
    const QList<Template> table {
        { u"stretch"_s, u"Dehnen"_s, Category::Body, 15, {}, 0, 120, RoutineAnchor::AfterWake, {} },
        { u"lunch"_s, u"Mittagessen"_s, Category::Pause, 45, {}, 720, 840, RoutineAnchor::Clock, {} },
        { u"walk"_s, u"Spaziergang"_s, Category::Body, 30, {}, 1020, 1140, RoutineAnchor::Clock, u"Jacke an, raus."_s },
        { u"sport"_s, u"Sport"_s, Category::Body, 60, { 2, 4, 6 }, 1050, 1200, RoutineAnchor::Clock,
            u"Sportsachen anziehen."_s },
        { u"learning"_s, u"Weiterbildung"_s, Category::Learning, 45, workdays(), 900, 1020, RoutineAnchor::Clock, {} },
        { u"reading"_s, u"Lesen"_s, Category::Learning, 30, {}, 90, 0, RoutineAnchor::BeforeSleep, {} },
        { u"journal"_s, u"Tagebuch"_s, Category::Learning, 15, {}, 60, 0, RoutineAnchor::BeforeSleep, {} },
    };
    QList<Routine> routines;
    routines.reserve(table.size());
    for (const Template &t : table)
        routines.append(made(t, texts));
    return routines;
}

const QSet<QString> &preselectedIDs()
{
    // Has to name ids from the table in `all`; an id without a row would be selected but add no
    // routine.
    static const QSet<QString> ids { u"lunch"_s };
    return ids;
}

const QSet<int> &workdays()
{
    static const QSet<int> days { 2, 3, 4, 5, 6 };
    return days;
}

} // namespace RoutineTemplates
