/*
 * Fills a PlannerInput from three counts, taking whatever varies from one generator with a fixed
 * seed, so equal counts give an equal day. The generator is shared by the three loops, which run
 * in a fixed order: routines, tasks, events. One more routine, or one more draw in a loop body,
 * therefore changes the values that follow it, and timings taken before and after such a change no
 * longer measure the same day.
 */
#pragma once

// The benchmark days of the planner: a deterministic day of routines, open tasks and fixed events
// on Monday, 2 March 2026 in Berlin, planned from 06:00 with a check-in of three must-dos.

#include "planner/Planner.h"
#include "planner/PlannerInput.h"

#include <QTimeZone>

namespace PlannerDays {

using namespace Qt::StringLiterals;

// A small deterministic generator, so every run plans the same day.
class Sequence
{
public:
    int next(int below)
    {
        // Unsigned arithmetic wraps at 64 bits, which this generator relies on; a signed state
        // would overflow with undefined behaviour.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The low bits of such a generator repeat after short periods, so the upper 31 are used.
        // The result lies in 0 to below - 1, and `below` must be positive, as zero would divide by
        // zero.
        return int((m_state >> 33) % quint64(below));
    }

private:
    quint64 m_state = 20260302;
};

inline const QList<QString> titles { u"Angebot schreiben"_s, u"Team-Meeting"_s, u"Mails"_s, u"Steuererklärung"_s,
    u"Konzept"_s, u"Sport"_s, u"Lesen"_s, u"Einkaufen"_s, u"Kunde anrufen"_s, u"Review"_s, u"Spaziergang"_s,
    u"Rechnung"_s };

inline PlannerInput makeDay(int routines, int tasks, int events)
{
    Sequence random;
    const Calendar calendar(QTimeZone("Europe/Berlin"));
    const QDate date(2026, 3, 2);
    PlannerInput input;
    input.calendar = calendar;
    input.day = calendar.instant(date, 12 * 60);
    input.now = calendar.instant(date, 6 * 60);

    // Routines draw from all seven entries, tasks and events from the first six, so Pause has to
    // stay last to be kept to routines.
    const Category categories[] = { Category::Focus, Category::Body, Category::Learning, Category::Sales,
        Category::Family, Category::Project, Category::Pause };
    for (int i = 0; i < routines; ++i) {
        Routine routine;
        routine.id = u"r%1"_s.arg(i);
        routine.title = titles[random.next(int(titles.size()))] + u' ' + QString::number(i);
        routine.category = categories[random.next(7)];
        routine.duration = 300.0 * (1 + random.next(12));
        // Starts fall on full hours from 06:00 to 19:00 (360 + 13 * 60 = 1140), and windows last
        // one to four hours, so the latest ends at 23:00.
        routine.windowStart = 360 + random.next(14) * 60;
        routine.windowEnd = routine.windowStart + 60 + random.next(4) * 60;
        // The window is drawn first and then overwritten, so anchored routines use up as many
        // draws as the others and the sequence stays in step.
        if (i % 5 == 0) {
            routine.anchor = RoutineAnchor::AfterWake;
            routine.windowStart = 0;
            routine.windowEnd = 90;
        }
        if (i % 7 == 0)
            routine.everyNthDay = 2;
        input.routines.append(routine);
    }
    for (int i = 0; i < tasks; ++i) {
        OpenTask task;
        task.id = u"task-%1"_s.arg(i);
        task.title = titles[random.next(int(titles.size()))] + u' ' + QString::number(i);
        task.category = categories[random.next(6)];
        task.estimate = 900.0 * (1 + random.next(8));
        task.source = ItemSource::Yarvo;
        task.sourceKeys = { u"yarvo:"_s + task.id };
        task.splittable = random.next(3) == 0;
        task.minChunk = 900;
        task.postponeCount = random.next(4);
        // The second draw happens only when the first gives 0, so the number of draws differs from
        // task to task. The minute runs from 600 to 3420, well past the 1440 of a single day.
        if (random.next(4) == 0)
            task.deadline = calendar.instant(date, 600 + random.next(48) * 60);
        input.openTasks.append(task);
    }
    for (int i = 0; i < events; ++i) {
        PlanItem event;
        event.id = u"event-%1"_s.arg(i);
        event.title = titles[random.next(int(titles.size()))];
        event.category = categories[random.next(6)];
        // Starts lie on a five-minute grid from 07:00 to 19:25 (420 + 149 * 5 = 1165). Nothing
        // keeps events apart, so they may overlap.
        event.start = calendar.instant(date, 420 + random.next(150) * 5);
        event.duration = 900.0 * (1 + random.next(4));
        event.isFixed = true;
        event.source = i % 3 == 0 ? ItemSource::Yarvo : ItemSource::AppleCalendar;
        event.sourceKeys = { Json::rawValue(event.source) + u':' + event.id };
        input.fixedEvents.append(event);
    }
    CheckIn checkIn;
    checkIn.day = u"2026-03-02"_s;
    checkIn.wokeAt = 390;
    checkIn.sleepAt = 1380;
    // These ids exist only with at least three tasks and four routines; with smaller counts some
    // of them name nothing in the input.
    checkIn.mustDoIDs = { u"task-1"_s, u"task-2"_s, u"r3"_s };
    input.checkIn = checkIn;
    return input;
}

} // namespace PlannerDays
