#include "sources/CalendarItems.h"

#include "model/DayKey.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CalendarItems {

namespace {

constexpr int horizonDays = 14;

std::optional<QString> present(const QString &text)
{
    return text.isEmpty() ? std::nullopt : std::optional(text);
}

QString titleOrDash(const QString &title)
{
    return title.isEmpty() ? u"-"_s : title;
}

// An event that does not recur is named by its day, as every pulled item is; each occurrence of a
// series by the start its series gives it, so that two on one day (a dose at 12 and 18 o'clock,
// a meeting moved onto a day that has one) stay two items, and each keeps its name when an
// override moves it.
QString itemID(const CalendarEvent &event, const QString &key, const QDateTime &start, const Calendar &calendar)
{
    if (!event.occurrence.isValid())
        return key + u'@' + DayKey::string(start, calendar);
    return key + u'@' + event.occurrence.toUTC().toString(u"yyyyMMdd'T'HHmmss'Z'"_s);
}

} // namespace

Window window(const QDateTime &now, const Calendar &calendar)
{
    const QDateTime start = calendar.startOfDay(now);
    const QDate day = calendar.date(now);
    return { start, calendar.startOfDay(day.addDays(2)) };
}

QList<PlanItem> planItems(const QList<CalendarEvent> &events, const QDateTime &now, const Calendar &calendar)
{
    const Window w = window(now, calendar);
    QList<PlanItem> items;
    for (const CalendarEvent &event : events) {
        if (event.cancelled || event.declined || event.allDay)
            continue;
        const QDateTime start = std::max(w.start, event.start);
        const QDateTime end = std::min(w.end, event.end);
        if (end <= start)
            continue;
        const QString key = sourceKey(ItemSource::AppleCalendar, event.identifier);
        PlanItem item;
        item.id = itemID(event, key, start, calendar);
        item.title = titleOrDash(event.title);
        item.category = Category::Project;
        item.start = start;
        item.duration = double(start.secsTo(end));
        item.isFixed = true;
        item.source = ItemSource::AppleCalendar;
        item.sourceKeys = { key };
        item.details = ItemDetails::make(present(event.calendarTitle), present(event.location), present(event.notes),
            present(event.url), std::nullopt);
        items.append(item);
    }
    return items;
}

QList<OpenTask> openTasks(const QList<CalendarTodo> &todos, const QDateTime &now, const Calendar &calendar)
{
    const QDateTime horizon = calendar.addDays(now, horizonDays);
    QList<OpenTask> tasks;
    for (const CalendarTodo &todo : todos) {
        const std::optional<QDateTime> deadline = CalendarMapping::deadline(todo.due, calendar);
        if (deadline && *deadline > horizon)
            continue;
        const QString key = sourceKey(ItemSource::AppleReminders, todo.identifier);
        OpenTask task;
        task.id = key;
        task.title = titleOrDash(todo.title);
        task.category = Category::Focus;
        task.estimate = 1800;
        task.deadline = deadline;
        task.source = ItemSource::AppleReminders;
        task.sourceKeys = { key };
        tasks.append(task);
    }
    return tasks;
}

} // namespace CalendarItems
