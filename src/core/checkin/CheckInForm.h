#pragma once

// The pure side of the morning check-in form: the values it opens with, the must-do options it
// offers and the rule for choosing them, the check-in and health state it would submit, and the
// rows and change count of its preview. The form's view model keeps the values and asks here.

#include "model/CheckIn.h"
#include "model/DayPlan.h"
#include "model/HealthState.h"
#include "model/OpenTask.h"
#include "model/PlanItem.h"
#include "model/StoredState.h"
#include "support/Calendar.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

namespace CheckInForm {

// The most must-dos a day takes; the form offers no fourth.
inline constexpr qsizetype mustDoLimit = 3;
// The latest time of day the time fields hold.
inline constexpr int lastMinute = 1435;

struct Values
{
    int wokeAt = 0;
    int sleepAt = 0;
    Energy energy = Energy::Normal;
    QStringList mustDo; // in the order they were chosen
    HealthAnswer healthAnswer = HealthAnswer::Good;
    std::optional<bool> canWork;
    friend bool operator==(const Values &, const Values &) = default;
};

// Today's stored check-in as it stands, or a fresh one: woken now on the five-minute grid when
// that is near the usual wake time (an hour before to three hours after), else the usual time.
Values initialValues(const StoredState &state, const QDateTime &now, const Calendar &calendar);

// A text by key and format arguments; the caller looks it up in its table.
struct TextRef
{
    QString key;
    QVariantList arguments;
    friend bool operator==(const TextRef &, const TextRef &) = default;
};

// How the wake time compares with the usual one.
TextRef wokeNote(int wokeAt, int wakeDefault);

struct Option
{
    QString id; // the task's identifier, which goes into the check-in
    PlanItem item; // what the option shows
    bool suspended = false; // a task the health state took out of today
    friend bool operator==(const Option &, const Option &) = default;
};

// Today's open items by start, each task once under its earliest chunk (rests left out), then
// the tasks skipped for sickness, shown as starting now with their estimate.
QList<Option> options(const DayPlan &plan, const QDateTime &now);

// The chosen must-dos that still name something: an option or an open task. What was done,
// skipped, deleted or replaced since it was chosen drops out, so it neither blocks the limit
// nor lingers without a button; an open task that is not offered (the planner puts a must-do
// first, so it is rarely) stays.
QStringList liveMustDos(const QStringList &mustDo, const QList<Option> &options, const QList<OpenTask> &openTasks);

// Removes a chosen identifier, or adds one while fewer than three are chosen.
QStringList toggled(QStringList mustDo, const QString &id);

CheckIn draft(const Values &values, const QString &today);
HealthState draftHealth(const HealthState &current, const Values &values, const QString &today);

// The preview's items that are not skipped, by start; equal starts keep the preview's order.
QList<PlanItem> rows(const DayPlan &preview);
// How many rows the current plan holds with another start or length.
int changeCount(const QList<PlanItem> &rows, const QList<PlanItem> &current);

} // namespace CheckInForm
