/*
 * Computes the due moments of a reminder form and turns the form into a stored reminder. Day and
 * clock time change separately: each edit reads the part it keeps from the current due moment and
 * rebuilds the whole through the calendar.
 */
#include "quickadd/ReminderDraft.h"

ReminderDraft ReminderDraft::startingAt(const QDateTime &now, const Calendar &calendar)
{
    ReminderDraft draft;
    // Whole hours only: 14:59 is minute 899, hour 14, and gives minute 900, 15:00. From 23:00 on
    // the minute passed is 1440, the end of the day.
    const int hour = calendar.minuteOfDay(now) / 60;
    draft.due = calendar.instant(calendar.date(now), (hour + 1) * 60);
    return draft;
}

std::array<QDate, 4> ReminderDraft::quickDays(const QDateTime &now, const Calendar &calendar)
{
    const QDate today = calendar.date(now);
    // Sunday is 1, Saturday 7: a Saturday looks a whole week ahead.
    const int toSaturday = 7 - calendar.weekday(today);
    return { today, today.addDays(1), today.addDays(toSaturday == 0 ? 7 : toSaturday), today.addDays(7) };
}

void ReminderDraft::moveToDay(QDate day, const Calendar &calendar)
{
    due = calendar.instant(day, calendar.minuteOfDay(due));
}

void ReminderDraft::setMinuteOfDay(int minute, const Calendar &calendar)
{
    due = calendar.instant(calendar.date(due), minute);
}

std::optional<ReminderDraft::Saved> ReminderDraft::saved(const QString &id) const
{
    if (!canSave())
        return std::nullopt;
    Saved result;
    result.reminder.id = id;
    result.reminder.title = trimmedTitle();
    // Every zone's offset is whole minutes, so the minute starts alike in UTC and on the clock.
    const qint64 ms = due.toMSecsSinceEpoch();
    // The doubled remainder rounds down before 1970 too: -1 ms gives 59999 and so -60000.
    result.reminder.due = QDateTime::fromMSecsSinceEpoch(ms - ((ms % 60000) + 60000) % 60000, Qt::UTC);
    switch (repeat) {
    case Repeat::Never:
        result.reminder.repeats = ReminderRepeat::Never;
        break;
    case Repeat::Daily:
        result.reminder.repeats = ReminderRepeat::Daily;
        break;
    case Repeat::Weekly:
        result.reminder.repeats = ReminderRepeat::Weekly;
        break;
    case Repeat::Monthly:
    case Repeat::EveryMonths:
        result.reminder.repeats = ReminderRepeat::Monthly;
        break;
    }
    // Other choices store 1, whatever `months` still holds.
    result.reminder.everyMonths = repeat == Repeat::EveryMonths ? std::clamp(months, minMonths, maxMonths) : 1;
    result.extras.attachments = attachments;
    result.extras.note = note.trimmed();
    return result;
}
