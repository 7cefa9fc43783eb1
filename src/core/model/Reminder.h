#pragma once

// A dated note to self, shown beside the plan as a zero-length item at its due time.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

class Calendar;
struct PlanItem;

enum class ReminderRepeat { Never, Daily, Weekly, Monthly };

template<> struct Json::EnumNames<ReminderRepeat>
{
    static constexpr std::array<std::string_view, 4> names { "never", "daily", "weekly", "monthly" };
};

struct Reminder
{
    QString id;
    QString title;
    // When it is due; also the anchor of every repeat step.
    QDateTime due;
    ReminderRepeat repeats = ReminderRepeat::Never;
    // Months between occurrences of a monthly reminder; below 2 means every month.
    int everyMonths = 1;
    std::optional<QDateTime> doneAt;
    // The follow-up made when this repeating reminder was done; the follow-up does not point back.
    std::optional<QString> followUpID;

    static Reminder fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    // The first occurrence strictly after the moment, counted in whole steps from `due` (so a
    // reminder due on the 31st falls on the last day of shorter months); nothing for "never",
    // when none lies within 99,999 steps, or when the next one lies beyond what the state can hold.
    std::optional<QDateTime> next(const QDateTime &after, const Calendar &calendar) const;
    // The zero-length item that shows the reminder beside the plan.
    PlanItem planItem() const;
    // The items of the reminders that belong to a day: due before its end, and open or done in
    // it; sorted by start, then by identifier.
    static QList<PlanItem> items(const QList<Reminder> &reminders, const QDateTime &dayStart, const QDateTime &dayEnd);

    friend bool operator==(const Reminder &, const Reminder &) = default;
    friend size_t qHash(const Reminder &r, size_t seed = 0)
    {
        return RecordHash::combine(seed, r.id, r.title, r.due, r.repeats, r.everyMonths, r.doneAt, r.followUpID);
    }
};
