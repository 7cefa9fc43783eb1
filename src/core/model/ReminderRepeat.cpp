// The repeat rule of a reminder: when its next occurrence falls.

#include "model/Reminder.h"
#include "support/Calendar.h"
#include "support/Json.h"

#include <algorithm>
#include <limits>

namespace {

constexpr int maximumSteps = 99'999;

// The candidate k steps after `due`, always measured from `due` itself, so a monthly reminder
// due on the 31st comes back on the 31st after shorter months. The local clock time stays.
QDateTime stepsAfter(
    const QDateTime &due, QDate dueDay, ReminderRepeat repeats, int step, qint64 k, const Calendar &calendar)
{
    const qint64 amount = k * step;
    QDate target;
    if (repeats == ReminderRepeat::Monthly)
        target = amount > std::numeric_limits<int>::max() ? QDate() : dueDay.addMonths(int(amount));
    else
        target = dueDay.addDays(amount);
    if (!target.isValid())
        return {};
    const qint64 days = dueDay.daysTo(target);
    if (days > std::numeric_limits<int>::max())
        return {};
    return calendar.addDays(due, int(days));
}

} // namespace

std::optional<QDateTime> Reminder::next(const QDateTime &after, const Calendar &calendar) const
{
    int step = 0;
    switch (repeats) {
    case ReminderRepeat::Never:
        return std::nullopt;
    case ReminderRepeat::Daily:
        step = 1;
        break;
    case ReminderRepeat::Weekly:
        step = 7;
        break;
    case ReminderRepeat::Monthly:
        step = everyMonths >= 2 ? everyMonths : 1;
        break;
    }
    const QDate dueDay = calendar.date(due);
    const QDate afterDay = calendar.date(after);
    if (!dueDay.isValid() || !afterDay.isValid())
        return std::nullopt;

    // Candidates grow with k, so the search may start at a step that surely still lies at or
    // before `after` instead of walking every step of an old reminder. The bound keeps a day of
    // slack on either side: a daylight-saving gap can push a candidate past midnight, and an
    // offset change can move the local date of `after` back across midnight.
    qint64 behind = 0;
    if (repeats == ReminderRepeat::Monthly) {
        const qint64 months = (qint64(afterDay.year()) - dueDay.year()) * 12 + (afterDay.month() - dueDay.month());
        behind = (months - 2) / step;
    } else {
        behind = (dueDay.daysTo(afterDay) - 2) / step;
    }
    const qint64 first = std::max<qint64>(1, behind);

    for (qint64 k = first; k <= maximumSteps; ++k) {
        const QDateTime candidate = stepsAfter(due, dueDay, repeats, step, k, calendar);
        if (!candidate.isValid())
            return std::nullopt;
        if (candidate > after)
            return Json::storableInstant(candidate); // the repeat ends where the state ends
    }
    return std::nullopt;
}
