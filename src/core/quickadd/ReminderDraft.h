#pragma once

// The form of a new reminder as the user fills it in: title, due moment, repeat rule, note and
// attachments, with the rules for its first due moment, the quick-date days and what saving
// makes of it. Pure: the clock's moment and the calendar come in from outside.

#include "model/Attachment.h"
#include "model/ItemExtras.h"
#include "model/Reminder.h"
#include "support/Calendar.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

#include <algorithm>
#include <array>
#include <optional>

struct ReminderDraft
{
    // The form's repeat choices; every few months saves as monthly with `months`.
    enum class Repeat { Never, Daily, Weekly, Monthly, EveryMonths };
    static constexpr int minMonths = 2;
    static constexpr int maxMonths = 24;

    QString title;
    QDateTime due;
    Repeat repeat = Repeat::Never;
    // Kept while another choice is shown, so switching back finds it again.
    int months = 6;
    QList<Attachment> attachments;
    QString note;

    // A fresh form: due at the next full hour after `now` (at 14:00:00 that is 15:00).
    static ReminderDraft startingAt(const QDateTime &now, const Calendar &calendar);

    // The days of the quick-date chips: today, tomorrow, the next Saturday (a week on when today
    // is one) and a week from today.
    static std::array<QDate, 4> quickDays(const QDateTime &now, const Calendar &calendar);

    // The same clock time on another day; a time that day doesn't have becomes the first one
    // after the gap.
    void moveToDay(QDate day, const Calendar &calendar);
    // Another clock time on the same day.
    void setMinuteOfDay(int minute, const Calendar &calendar);

    QString trimmedTitle() const { return title.trimmed(); }
    bool canSave() const { return !trimmedTitle().isEmpty(); }

    // What saving stores: the reminder under the given identifier, due at the start of its
    // minute, and its extras (an empty note when none is left after trimming); nothing for a
    // blank title.
    struct Saved
    {
        Reminder reminder;
        ItemExtras extras;
    };
    std::optional<Saved> saved(const QString &id) const;
};
