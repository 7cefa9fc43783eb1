/*
 * Builds display rows from plan items and open tasks, deciding per row which actions are offered.
 * Both public functions walk their input once and share the helpers for the time text. Must-do
 * work is not offered for tomorrow: plan items carry that as a flag, while tasks are looked up in
 * the list of ids passed in.
 */
#include "sidebar/OverdueRows.h"

#include "model/ItemID.h"
#include "model/ItemTask.h"
#include "support/MinuteOfDay.h"
#include "views/ItemLines.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace OverdueRows {

namespace {

QString span(const PlanItem &item, const Calendar &calendar)
{
    return MinuteOfDay::clockText(calendar.minuteOfDay(item.start)) + u'\u2013'
        + MinuteOfDay::clockText(calendar.minuteOfDay(ItemTask::endOf(item)));
}

// Abbreviated weekday and the time as the language writes them.
QString weekdayAndTime(const QDateTime &instant, const UiTexts &texts, const Calendar &calendar)
{
    const int minute = calendar.minuteOfDay(instant);
    // The calendar's day and clock time go into a fresh QDateTime, so the text shows the
    // calendar's zone and not the instant's own: minute 545 becomes 9:05.
    const QDateTime local(calendar.date(instant), QTime(minute / 60, minute % 60));
    return texts.locale.toString(local, u"ddd "_s + texts.locale.timeFormat(QLocale::ShortFormat));
}

bool isReminder(const PlanItem &item)
{
    return item.id.startsWith(u"reminder:"_s);
}

} // namespace

QList<OverdueRow> overdue(const QList<PlanItem> &items, const QList<OpenTask> &missed, const QStringList &mustDoIDs,
    const QDateTime &now, const UiTexts &texts, const Calendar &calendar)
{
    QList<OverdueRow> rows;
    for (const PlanItem &item : items) {
        const bool reminder = isReminder(item);
        OverdueRow row { item.id, item.title, {}, false, false, false, false };
        row.time = reminder ? weekdayAndTime(item.start, texts, calendar) : span(item, calendar);
        // A reminder row can at most be put off to tomorrow; a routine item can still be started
        // or dropped, but not moved to later.
        row.canLater = !reminder && item.source != ItemSource::Routine;
        row.canTomorrow = !item.isFixed && !item.isMustDo && item.status == ItemStatus::Open;
        row.canStartNow = !reminder;
        row.canDrop = !reminder;
        rows.append(row);
    }
    for (const OpenTask &task : missed) {
        // A missed task that carries no deadline shows the date of now.
        const QString day = ItemLines::shortDate(task.deadline.value_or(now), texts, calendar);
        rows.append({ task.id, task.title, texts.text(u"item.deadline"_s, { day }), true, !mustDoIDs.contains(task.id),
            true, true });
    }
    return rows;
}

QList<OverdueRow> undated(const QList<OpenTask> &tasks, const DayPlan &plan, const QStringList &mustDoIDs,
    const QDateTime &now, const UiTexts &texts, const Calendar &calendar)
{
    QList<OverdueRow> rows;
    for (const OpenTask &task : tasks) {
        // Takes the first open, movable item of this task that ends after now. A block already
        // over does not count, so its task reads as unplaced again.
        const auto placement = std::find_if(plan.items.begin(), plan.items.end(), [&](const PlanItem &item) {
            return item.status == ItemStatus::Open && !item.isFixed && ItemTask::endOf(item) > now
                && ItemID::taskID(item.id) == task.id;
        });
        const bool placed = placement != plan.items.end();
        // Set aside means held back to a day after the plan's, compared as strings, or listed
        // among the plan's deferred tasks.
        const bool setAside
            = task.notBeforeDay.value_or(QString()) > plan.day || ItemTask::indexOfTask(plan.deferred, task.id) >= 0;
        QString time;
        if (placed)
            time = span(*placement, calendar);
        else
            time = texts.text(setAside ? u"sidebar.undated.later"_s : u"sidebar.undated.open"_s);
        // A placed task is not offered for today again, and one set aside is not offered for
        // tomorrow.
        rows.append({ task.id, task.title, time, !placed, !setAside && !mustDoIDs.contains(task.id), true, true });
    }
    return rows;
}

} // namespace OverdueRows
