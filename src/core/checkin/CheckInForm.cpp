/*
 * Turns the stored state and the day plan into the values and choices of a check-in, and the
 * edited values back into records. The functions keep nothing between calls and hand back new
 * values, so the caller holds the form's state. initialValues() fills it, options() lists the
 * tasks that can be picked, and toggled() and liveMustDos() maintain the picked identifiers.
 * draft() and draftHealth() then build the records, while rows() and changeCount() show what a
 * preview plan would move.
 */
#include "checkin/CheckInForm.h"

#include "checkin/HealthQuestions.h"
#include "model/DayKey.h"
#include "model/ItemID.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace CheckInForm {

// Answers already given today are taken over; a check-in of another day is ignored and its energy
// and must-dos are not carried along. The health values come from the health state in both cases.
Values initialValues(const StoredState &state, const QDateTime &now, const Calendar &calendar)
{
    Values values;
    const QString today = DayKey::string(now, calendar);
    if (state.checkIn && state.checkIn->day == today) {
        values.wokeAt = state.checkIn->wokeAt;
        values.sleepAt = state.checkIn->sleepAt;
        values.energy = state.checkIn->energy;
        values.mustDo = state.checkIn->mustDoIDs;
    } else {
        const int wakeDefault = state.settings.wakeDefault;
        // Rounds to the nearest five minutes by integer division: minute 607 gives 609 / 5 * 5 =
        // 605, and 608 gives 610.
        const int rounded = (calendar.minuteOfDay(now) + 2) / 5 * 5;
        // The present time is a believable waking time only from one hour before to three hours
        // after the usual one, both ends included. With a default of 420 (07:00), 445 is kept,
        // while 840 falls back to 420.
        const bool nearUsual = rounded >= wakeDefault - 60 && rounded <= wakeDefault + 180;
        // Rounding can leave the day: minute 1438 becomes 1440, which a late default would let
        // through, hence the cap.
        values.wokeAt = std::min(nearUsual ? rounded : wakeDefault, lastMinute);
        values.sleepAt = state.settings.sleepDefault;
    }
    values.healthAnswer = HealthQuestions::defaultAnswer(state.health);
    values.canWork = state.health.canWork;
    return values;
}

TextRef wokeNote(int wokeAt, int wakeDefault)
{
    const int difference = wokeAt - wakeDefault;
    if (difference > 0)
        return { u"checkin.woke.later"_s, { difference } };
    // The sign picks the text and the number is passed without it: waking at 400 against 420 gives
    // "earlier" with 20.
    if (difference < 0)
        return { u"checkin.woke.earlier"_s, { -difference } };
    return { u"checkin.woke.same"_s, {} };
}

QList<Option> options(const DayPlan &plan, const QDateTime &now)
{
    QList<PlanItem> open;
    for (const PlanItem &item : plan.items) {
        if (item.status == ItemStatus::Open && !item.id.startsWith("rest:"_L1))
            open.append(item);
    }
    // Sorting comes before the duplicates are dropped below, so a task split over several items is
    // represented by its earliest open one. Equal starts keep their plan order.
    std::stable_sort(open.begin(), open.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });

    QList<Option> result;
    QSet<QString> seen;
    for (const PlanItem &item : std::as_const(open)) {
        QString key = ItemID::taskID(item.id);
        if (seen.contains(key))
            continue;
        seen.insert(key);
        result.append({ std::move(key), item, false });
    }
    // sickSkipped is matched against titles, not identifiers, so two deferred tasks of the same
    // title both pass. Deferred tasks with other titles are not offered.
    const QSet<QString> skipped(plan.sickSkipped.cbegin(), plan.sickSkipped.cend());
    for (const OpenTask &task : plan.deferred) {
        if (!skipped.contains(task.title) || seen.contains(task.id))
            continue;
        seen.insert(task.id);
        PlanItem item;
        item.id = task.id;
        item.title = task.title;
        item.category = task.category;
        item.source = task.source;
        // A deferred task has no place in the plan, so its item gets the present time as its
        // start.
        item.start = now;
        item.duration = task.estimate;
        result.append({ task.id, std::move(item), true });
    }
    return result;
}

QStringList liveMustDos(const QStringList &mustDo, const QList<Option> &options, const QList<OpenTask> &openTasks)
{
    // Identifiers from either source count as alive; the rest fall out, and the survivors keep
    // their order.
    QSet<QString> known;
    for (const Option &option : options)
        known.insert(option.id);
    for (const OpenTask &task : openTasks)
        known.insert(task.id);
    QStringList live;
    for (const QString &id : mustDo) {
        if (known.contains(id))
            live.append(id);
    }
    return live;
}

QStringList toggled(QStringList mustDo, const QString &id)
{
    // Removal is tried first, so a full list can still be reduced. Adding to a full list returns
    // it unchanged, without any signal to the caller.
    if (const qsizetype index = mustDo.indexOf(id); index >= 0)
        mustDo.removeAt(index);
    else if (mustDo.size() < mustDoLimit)
        mustDo.append(id);
    return mustDo;
}

CheckIn draft(const Values &values, const QString &today)
{
    CheckIn checkIn;
    checkIn.day = today;
    checkIn.wokeAt = values.wokeAt;
    checkIn.sleepAt = values.sleepAt;
    checkIn.energy = values.energy;
    checkIn.mustDoIDs = values.mustDo;
    return checkIn;
}

HealthState draftHealth(const HealthState &current, const Values &values, const QString &today)
{
    // The form's answer is resolved against the current health state before answering() gets it,
    // so both calls must see the same `current`.
    return current.answering(HealthQuestions::resolved(values.healthAnswer, current), values.canWork, today);
}

QList<PlanItem> rows(const DayPlan &preview)
{
    QList<PlanItem> result;
    result.reserve(preview.items.size());
    for (const PlanItem &item : preview.items) {
        if (item.status != ItemStatus::Skipped)
            result.append(item);
    }
    std::stable_sort(
        result.begin(), result.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });
    return result;
}

int changeCount(const QList<PlanItem> &rows, const QList<PlanItem> &current)
{
    // Holds pointers into `current`, which must stay unchanged while the map is in use.
    QHash<QString, const PlanItem *> byID;
    byID.reserve(current.size());
    // Backwards, so that of a doubled identifier the first item in plan order is the one kept.
    for (auto it = current.crbegin(); it != current.crend(); ++it)
        byID.insert(it->id, &*it);
    int changed = 0;
    for (const PlanItem &row : rows) {
        const auto found = byID.constFind(row.id);
        // A row counts once even if start and duration both differ. Rows that `current` lacks are
        // not counted, nor are items found only in `current`.
        if (found != byID.cend() && ((*found)->start != row.start || (*found)->duration != row.duration))
            ++changed;
    }
    return changed;
}

} // namespace CheckInForm
