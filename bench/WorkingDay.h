/*
 * Builds a complete StoredState whose times are all offsets in minutes from the given `now`, so
 * the day has the same shape whenever a benchmark places it. Settings, routines, tasks and the
 * fixed event are filled first, then a ready plan that refers to them through matching ids, and
 * last the optional check-in. Offsets are clamped to the current date, so the shape holds only
 * while `now` is far enough from midnight on both sides.
 */
#pragma once

// The ordinary working day the benchmarks measure beside the sample days: routines, two open tasks
// and a fixed meeting that began seven minutes before `now`, laid out around `now`.

#include "model/DayKey.h"
#include "model/StoredState.h"
#include "support/Calendar.h"

#include <algorithm>

namespace WorkingDay {

using namespace Qt::StringLiterals;

// Turns minutes into the seconds a duration is kept in and the start into UTC. Status, source keys
// and the fixed flag keep their defaults, so callers set them where they matter.
inline PlanItem block(
    const QString &id, const QString &title, Category category, const QDateTime &start, int minutes, ItemSource source)
{
    PlanItem item;
    item.id = id;
    item.title = title;
    item.category = category;
    item.start = start.toUTC();
    item.duration = minutes * 60.0;
    item.source = source;
    return item;
}

// An ordinary working day around `now`: a stretch done in the morning, the meeting that began
// seven minutes ago, then the two tasks and the afternoon routines. Checked in unless asked not
// to be, in which case the morning ritual is due.
inline StoredState storedState(const QDateTime &now, const Calendar &calendar, bool checkedIn)
{
    const int minute = calendar.minuteOfDay(now);
    const QDate today = calendar.date(now);
    // Clamping keeps each instant on today's date. At 09:30 (minute 570) at(-7) is 09:23; at 00:05
    // it is 00:00, and late in the evening several offsets fall together on 23:59.
    const auto at = [&](int offset) { return calendar.instant(today, std::clamp(minute + offset, 0, 1439)); };
    const QString dayKey = DayKey::string(now, calendar);

    StoredState state;
    state.settings.onboardingDone = true;
    // With all seven days as workdays, the state does not depend on the weekday of `now`.
    state.settings.workdays = { 1, 2, 3, 4, 5, 6, 7 };
    state.settings.workStart = std::max(0, minute - 150);
    state.settings.workEnd = std::min(1439, minute + 420);
    state.settings.lockCodingTools = false;

    const auto routine = [](const QString &id, const QString &title, Category category, int minutes, int from, int to) {
        Routine r;
        r.id = id;
        r.title = title;
        r.category = category;
        r.duration = minutes * 60.0;
        r.windowStart = std::clamp(from, 0, 1439);
        r.windowEnd = std::clamp(to, 0, 1439);
        return r;
    };
    // Each window encloses the block planned for its routine below: reading may lie from +120 to
    // +240 and is placed at +150 for 30 minutes.
    state.routines = {
        routine(u"dehnen"_s, u"Dehnen"_s, Category::Body, 20, minute - 150, minute - 60),
        routine(u"lesen"_s, u"Buch lesen"_s, Category::Learning, 30, minute + 120, minute + 240),
        routine(u"spaziergang"_s, u"Spaziergang"_s, Category::Body, 30, minute + 240, minute + 360),
    };
    const auto task = [](const QString &id, const QString &title, Category category, int minutes) {
        OpenTask t;
        t.id = id;
        t.title = title;
        t.category = category;
        t.estimate = minutes * 60.0;
        return t;
    };
    // The ids return as the ids of the two task blocks in the plan, so both places have to change
    // together.
    state.openTasks = { task(u"angebot"_s, u"Angebot schreiben"_s, Category::Project, 90),
        task(u"rechnungen"_s, u"Rechnungen prüfen"_s, Category::Project, 45) };

    PlanItem meeting = block(u"kundentermin"_s, u"Kundentermin"_s, Category::Sales, at(-7), 60, ItemSource::Google);
    meeting.isFixed = true;
    meeting.sourceKeys = { u"google:kundentermin"_s };
    // The same item goes into the fixed events and into the plan, so its id, start and source keys
    // agree in both.
    state.fixedEvents = { meeting };

    // A routine's block is named by the routine's id and the day key, and carries that name as its
    // source key too.
    PlanItem stretch
        = block(u"routine:dehnen@"_s + dayKey, u"Dehnen"_s, Category::Body, at(-120), 20, ItemSource::Routine);
    stretch.sourceKeys = { stretch.id };
    stretch.status = ItemStatus::Done;
    PlanItem reading
        = block(u"routine:lesen@"_s + dayKey, u"Buch lesen"_s, Category::Learning, at(150), 30, ItemSource::Routine);
    reading.sourceKeys = { reading.id };
    PlanItem walk
        = block(u"routine:spaziergang@"_s + dayKey, u"Spaziergang"_s, Category::Body, at(270), 30, ItemSource::Routine);
    walk.sourceKeys = { walk.id };
    state.plan.day = dayKey;
    // Listed by start, and the middle of the day is seamless: at 09:30 the first task runs from
    // 10:30 to 12:00, reading to 12:30 and the second task to 13:15. A longer duration or a moved
    // offset would make neighbours overlap.
    state.plan.items = { stretch, meeting,
        block(u"angebot"_s, u"Angebot schreiben"_s, Category::Project, at(60), 90, ItemSource::Manual), reading,
        block(u"rechnungen"_s, u"Rechnungen prüfen"_s, Category::Project, at(180), 45, ItemSource::Manual), walk };
    state.plan.checkedAt = at(-10).toUTC();

    // When not checked in, the state's check-in stays unset. Otherwise waking lies 180 minutes
    // back and the check-in 170, ten minutes later; at 09:30 that is 06:30 and 06:40, with sleep
    // at 21:30.
    if (checkedIn) {
        CheckIn checkIn;
        checkIn.day = dayKey;
        checkIn.wokeAt = std::max(0, minute - 180);
        checkIn.sleepAt = std::min(1430, minute + 720);
        checkIn.doneAt = at(-170).toUTC();
        state.checkIn = checkIn;
    }
    return state;
}

} // namespace WorkingDay
