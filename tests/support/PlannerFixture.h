#pragma once

// Planner inputs written the way a user describes a day: clock times on the planned day and
// lengths in minutes. The default day is Monday, 2 March 2026, in Europe/Berlin, with the default
// settings (wake 06:30, sleep 22:30, work 08:00 to 17:00, Monday to Friday) and now at 06:00.

#include "DayFixture.h"
#include "planner/Planner.h"
#include "planner/PlannerInput.h"
#include "planner/PlannerRun.h"

namespace PlannerFixture {

using DayFixture::clock;
using DayFixture::minuteOf;
using DayFixture::timeline;

class Day : public DayFixture::LocalDay
{
public:
    explicit Day(QDate date = QDate(2026, 3, 2), const QByteArray &zone = "Europe/Berlin")
        : LocalDay(date, zone)
    {
        input.calendar = calendar();
        input.day = at(u"12:00");
        input.now = at(u"06:00");
    }

    PlannerInput input;

    Day &now(QStringView hhmm)
    {
        input.now = at(hhmm);
        return *this;
    }

    PlanItem &event(const QString &id, const QString &title, QStringView start, int minutes,
        ItemSource source = ItemSource::AppleCalendar, Category category = Category::Focus)
    {
        PlanItem event = DayFixture::block(*this, id, start, minutes, ItemStatus::Open, true, category);
        event.title = title;
        event.source = source;
        event.sourceKeys = { Json::rawValue(source) + u':' + id };
        input.fixedEvents.append(event);
        return input.fixedEvents.last();
    }

    OpenTask &task(const QString &id, const QString &title, int minutes, Category category = Category::Focus)
    {
        OpenTask task;
        task.id = id;
        task.title = title;
        task.category = category;
        task.estimate = minutes * 60.0;
        task.source = ItemSource::QuickInput;
        task.sourceKeys = { QStringLiteral("quickInput:") + id };
        input.openTasks.append(task);
        return input.openTasks.last();
    }

    // A routine with a window of clock times ("07:00" to "08:00"), or of minutes after waking or
    // before sleep when the anchor is changed afterwards.
    Routine &routine(const QString &id, const QString &title, int minutes, int windowStart, int windowEnd,
        Category category = Category::Family)
    {
        Routine routine;
        routine.id = id;
        routine.title = title;
        routine.category = category;
        routine.duration = minutes * 60.0;
        routine.windowStart = windowStart;
        routine.windowEnd = windowEnd;
        input.routines.append(routine);
        return input.routines.last();
    }
    Routine &routine(const QString &id, const QString &title, int minutes, QStringView from, QStringView to,
        Category category = Category::Family)
    {
        return routine(id, title, minutes, minuteOf(from), minuteOf(to), category);
    }

    CheckIn &checkIn(
        QStringView wake, QStringView sleep, Energy energy = Energy::Normal, const QStringList &mustDos = {})
    {
        CheckIn checkIn;
        checkIn.day = key();
        checkIn.wokeAt = minuteOf(wake);
        checkIn.sleepAt = minuteOf(sleep);
        checkIn.energy = energy;
        checkIn.mustDoIDs = mustDos;
        input.checkIn = checkIn;
        return *input.checkIn;
    }

    Day &sick(SickSeverity severity, std::optional<bool> canWork = std::nullopt)
    {
        input.health.status = HealthStatus::sick(key(), severity);
        input.health.canWork = canWork;
        return *this;
    }

    Day &recoveredToday()
    {
        input.health = HealthState();
        input.health.recoveredOn = key();
        return *this;
    }

    Day &doneOn(const QString &dayKey, const QString &routineID)
    {
        DayRecord &record = input.history[dayKey];
        record.day = dayKey;
        record.doneRoutineIDs.append(routineID);
        return *this;
    }

    DayPlan plan(const TextLookup &texts = CoreTexts::germanDefault) const { return Planner::run(input, texts); }

    // Runs a pass, keeps its plan as the previous one and moves the clock on, as the state's
    // replan does between two passes of the day. Returns the first plan.
    DayPlan replanAt(QStringView hhmm)
    {
        const DayPlan first = plan();
        input.previous = first;
        now(hhmm);
        return first;
    }

    // Marks an item of the previous plan the way the user does in the day window.
    Day &mark(const QString &itemID, ItemStatus status)
    {
        for (PlanItem &item : input.previous->items) {
            if (item.id == itemID)
                item.status = status;
        }
        return *this;
    }
};

inline QStringList timeline(const DayPlan &plan, const Calendar &calendar)
{
    return DayFixture::timeline(plan.items, calendar);
}

// One line per change: "moved Bericht 09:30>10:15".
inline QStringList changes(const DayPlan &plan)
{
    QStringList lines;
    for (const PlanChange &change : plan.changes)
        lines.append(Json::rawValue(change.kind) + u' ' + change.title + u' ' + change.detail);
    return lines;
}

// One line per deferred task: "t1 90min postpone 1".
inline QStringList deferred(const DayPlan &plan)
{
    QStringList lines;
    for (const OpenTask &task : plan.deferred)
        lines.append(
            QStringLiteral("%1 %2min postpone %3").arg(task.id).arg(task.estimate / 60).arg(task.postponeCount));
    return lines;
}

} // namespace PlannerFixture

Q_DECLARE_METATYPE(PlannerFixture::Day)
