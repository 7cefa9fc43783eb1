#pragma once

// A dated note to self, shown beside the plan as a zero-length item at its due time.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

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

    friend bool operator==(const Reminder &, const Reminder &) = default;
    friend size_t qHash(const Reminder &r, size_t seed = 0)
    {
        return RecordHash::combine(seed, r.id, r.title, r.due, r.repeats, r.everyMonths, r.doneAt, r.followUpID);
    }
};
