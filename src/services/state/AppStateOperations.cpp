// The intents of the views and services: each applies one pure operation of the document with
// the state's time, writes the result back and then replans, saves, or does neither.

#include "model/DayKey.h"
#include "model/ItemTask.h"
#include "planner/TidyUp.h"
#include "state/AppState.h"
#include "support/Text.h"
#include "support/Uuid.h"
#include "weekly/GoalMatch.h"

#include <QUuid>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The same 30 minutes serve as length and smallest chunk of a quick input, and applyEstimate()
// hands the value on along with the refined task.
constexpr double provisionalEstimate = 1800; // seconds
// preparedCheckIn() keeps the first three identifiers and drops the rest without notice.
constexpr qsizetype mustDoLimit = 3;

// The prefix of the identifier alone decides, case-sensitively; whether such a reminder exists is
// left to the operation that follows.
bool isReminderItem(const QString &itemID)
{
    return itemID.startsWith(u"reminder:"_s);
}

QString newIdentifier()
{
    return Uuid::text(QUuid::createUuid());
}

} // namespace

// Reminders are tried first, and a false answer passes the identifier on to the ordinary toggle.
// The commit follows in either case: an unchanged document sends no signals, and saveNow() skips
// bytes it has already written.
void AppState::toggleDone(const QString &itemID)
{
    StoredState state = m_doc;
    if (!state.toggleReminder(itemID, m_now, m_calendar, newIdentifier()))
        state.toggleDone(itemID);
    commit(state, true);
}

// Saves without a planning pass, so the rest of the plan stays where it is until the next replan.
void AppState::moveToTomorrow(const QString &itemID)
{
    // The reminder branch of postpone() never calls back here, so the two methods cannot call each
    // other endlessly.
    if (isReminderItem(itemID)) {
        postpone(itemID);
        return;
    }
    StoredState state = m_doc;
    if (!state.moveToTomorrow(itemID, m_now, m_calendar, QUuid::createUuid()))
        return;
    setSnapshot(state);
    scheduleSave();
}

// Three cases: a reminder is postponed and saved, an item of the current plan takes the path of
// moveToTomorrow(), and any other identifier is treated as a task outside the plan, which needs a
// replan.
void AppState::postpone(const QString &itemID)
{
    if (isReminderItem(itemID)) {
        StoredState state = m_doc;
        if (!state.postponeReminder(itemID, m_now, m_calendar))
            return;
        commit(state, true);
        return;
    }
    const bool planned = std::any_of(
        m_doc.plan.items.cbegin(), m_doc.plan.items.cend(), [&](const PlanItem &item) { return item.id == itemID; });
    if (planned) {
        moveToTomorrow(itemID);
        return;
    }
    StoredState state = m_doc;
    if (!state.postponeTask(itemID, m_now, m_calendar, QUuid::createUuid()))
        return;
    setSnapshot(state);
    replan();
}

void AppState::startNow(const QString &itemID, int minutes)
{
    // From the start of the current minute, for five minutes at least.
    const QDateTime start = ItemTask::startOfMinute(m_now, m_calendar);
    StoredState state = m_doc;
    // The minutes become seconds after the lower bound is applied: 25 gives 1500, while 3, 0 or a
    // negative number gives 300.
    if (!state.place(itemID, start, std::max(minutes, 5) * 60.0, m_now))
        return;
    setSnapshot(state);
    replan();
}

void AppState::laterToday(const QString &itemID)
{
    StoredState state = m_doc;
    if (!state.laterToday(itemID, m_now))
        return;
    setSnapshot(state);
    replan();
}

// An identifier the document does not accept leaves everything untouched, without a save.
// Completing does not replan, so the other items keep their times.
void AppState::complete(const QString &itemID)
{
    StoredState state = m_doc;
    if (isReminderItem(itemID)) {
        if (state.completeReminder(itemID, m_now, m_calendar, newIdentifier()))
            commit(state, true);
        return;
    }
    if (!state.complete(itemID, m_now))
        return;
    setSnapshot(state);
    scheduleSave();
}

void AppState::reschedule(const QString &itemID, const QDateTime &to)
{
    StoredState state = m_doc;
    if (!state.reschedule(itemID, to, m_now, m_calendar))
        return;
    // A reminder's new time needs only a save; for other items replan() schedules the save itself.
    setSnapshot(state);
    if (isReminderItem(itemID))
        scheduleSave();
    else
        replan();
}

void AppState::resolveItem(const QString &itemID, PostponeDecision decision)
{
    StoredState state = m_doc;
    if (!state.resolveItem(itemID, decision, m_now))
        return;
    setSnapshot(state);
    replan();
}

void AppState::resolvePostponed(const QString &taskID, PostponeDecision decision)
{
    StoredState state = m_doc;
    // No result is checked here, so the replan runs even if the document did not change.
    state.resolvePostponed(taskID, decision, m_now);
    setSnapshot(state);
    replan();
}

void AppState::tidyUp()
{
    // The rollover must come before the copy: a copy taken earlier would put the old day back when
    // it is written.
    applyRollover();
    StoredState state = m_doc;
    const QSet<QString> tidied = TidyUp::prepare(state, m_now, m_calendar.startOfDay(m_now));
    setSnapshot(state);
    replan(true, tidied);
}

void AppState::setPurpose(const BlockPurpose &purpose, const QString &title)
{
    const QString key = BlockPurpose::purposeKey(title);
    if (key.isEmpty())
        return;
    // Insert replaces a purpose already stored under the same key, so titles that share a key
    // share one purpose.
    Purposes purposes = m_doc.blockPurposes;
    purposes.insert(key, purpose);
    setBlockPurposes(purposes);
    replan();
}

void AppState::checkInNow()
{
    const QString today = DayKey::string(m_now, m_calendar);
    // Today's check-in is submitted again with its answers unchanged; only its time is renewed.
    if (m_doc.checkIn && m_doc.checkIn->day == today) {
        submitCheckIn(*m_doc.checkIn);
        return;
    }
    const DaySettings &settings = m_doc.settings;
    // Woken now, on the five-minute grid, unless that is far from the usual wake time.
    const int minute = m_calendar.minuteOfDay(m_now);
    // Rounds to the nearest five minutes: 7:03 is minute 423, (423 + 2) / 5 * 5 = 425, or 7:05,
    // while 422 gives 420.
    int wokeAt = (minute + 2) / 5 * 5;
    // With a usual wake time of 420 (7:00), 360 to 600 is accepted, both ends included; a check-in
    // at 11:00 (660) falls back to 420.
    if (wokeAt < settings.wakeDefault - 60 || wokeAt > settings.wakeDefault + 180)
        wokeAt = settings.wakeDefault;
    CheckIn checkIn;
    checkIn.day = today;
    // Rounding can leave the day: minute 1438 becomes 1440, so the value is capped at 23:55.
    checkIn.wokeAt = std::min(wokeAt, 1435);
    checkIn.sleepAt = settings.sleepDefault;
    checkIn.energy = Energy::Normal;
    submitCheckIn(checkIn);
}

void AppState::submitCheckIn(CheckIn checkIn, const std::optional<HealthState> &health)
{
    // A check-in made after midnight belongs to the new day.
    applyRollover();
    checkIn.doneAt = m_now;
    // Reads the document, so it has to follow the rollover above.
    const PreparedCheckIn prepared = preparedCheckIn(std::move(checkIn), health);
    setSnapshot(prepared.state);
    replan(true, prepared.tidied);
}

AppState::PreparedCheckIn AppState::preparedCheckIn(CheckIn checkIn, const std::optional<HealthState> &health) const
{
    PreparedCheckIn prepared { m_doc, {} };
    if (checkIn.mustDoIDs.size() > mustDoLimit)
        checkIn.mustDoIDs.resize(mustDoLimit);
    prepared.state.checkIn = std::move(checkIn);
    if (health)
        prepared.state.updateHealth(*health);
    // Comes last so that tidying works on a copy that already holds the new check-in and health
    // values.
    prepared.tidied = TidyUp::prepare(prepared.state, m_now, m_calendar.startOfDay(m_now));
    return prepared;
}

void AppState::updateHealth(const HealthState &health)
{
    applyRollover();
    StoredState state = m_doc;
    state.updateHealth(health);
    setSnapshot(state);
    replan();
}

bool AppState::addReminder(const Reminder &reminder, const std::optional<ItemExtras> &extras)
{
    StoredState state = m_doc;
    if (!state.addReminder(reminder, extras))
        return false;
    commit(state, true);
    return true;
}

void AppState::updateExtras(const QString &itemKey, const std::function<void(ItemExtras &)> &edit)
{
    StoredState state = m_doc;
    state.updateExtras(itemKey, m_now, edit);
    // Goes through commit() rather than setSnapshot() so that image files the edit no longer
    // references are deleted.
    commit(state, true);
}

std::optional<QString> AppState::addQuickInput(const QString &text)
{
    const QString title = Text::trimmedWhitespaceAndNewlines(text);
    if (title.isEmpty())
        return std::nullopt;
    OpenTask task;
    task.id = newIdentifier();
    task.title = title;
    task.category = Category::Focus;
    task.estimate = provisionalEstimate;
    task.source = ItemSource::QuickInput;
    task.splittable = false;
    task.minChunk = provisionalEstimate;
    QList<OpenTask> tasks = m_doc.openTasks;
    tasks.append(task);
    setOpenTasks(tasks);
    // The task is in the document and planned before the estimator is called, so a result finds it
    // however early it arrives.
    replan();

    if (m_quickInputEstimator) {
        // The estimate may arrive after this object is gone, so the call runs on its own copy of
        // the estimator (a coroutine may still use what the function object holds), and the result
        // is applied only while this object exists.
        const auto estimator = std::make_shared<QuickInputEstimator>(m_quickInputEstimator);
        QCoro::connect(
            (*estimator)(title), this, [this, estimator, id = task.id](const std::optional<OpenTask> &estimated) {
                // Without an estimate the provisional task stays as it was added.
                if (estimated)
                    applyEstimate(id, *estimated);
            });
    }
    return task.id;
}

void AppState::applyEstimate(const QString &taskID, OpenTask estimated)
{
    // The estimator's task carries its own identifier; this one ties the result to the provisional
    // task.
    estimated.id = taskID;
    StoredState state = m_doc;
    state.applyQuickEstimate(estimated, provisionalEstimate);
    setSnapshot(state);
    replan();
}

qint64 AppState::stepsToday(const Goal &goal) const
{
    return GoalMatch::stepsToday(goal, m_doc.goals, m_doc.plan, m_doc.blockPurposes);
}

qint64 AppState::steps(const Goal &goal) const
{
    return goal.steps + stepsToday(goal);
}

QList<PraiseRules::Earned> AppState::earnedPraise() const
{
    QMap<QString, int> steps;
    for (const Goal &goal : m_doc.goals) {
        // The first goal wins if an identifier occurs twice. The count is capped before the cast,
        // so 3,000,000,000 becomes 2,147,483,647 instead of a wrong number.
        if (!steps.contains(goal.id))
            steps.insert(goal.id, int(std::min<qint64>(this->steps(goal), std::numeric_limits<int>::max())));
    }
    return PraiseRules::earned(m_now, m_doc.history, m_doc.routines, m_doc.goals, steps, m_calendar);
}

// More than a query: the praise is recorded as shown at the current time and a save is scheduled,
// so call it only when the result will be displayed.
std::optional<Praise> AppState::takePraise()
{
    const std::optional<PraiseRules::Earned> next = PraiseRules::next(earnedPraise(), m_doc.praised, m_now, m_calendar);
    if (!next)
        return std::nullopt;
    ShownPraise praised = m_doc.praised;
    praised.insert(next->key, m_now);
    setPraised(praised);
    scheduleSave();
    return next->praise;
}

void AppState::addScreenMinutes(int minutes, const QString &dayKey)
{
    if (minutes < 1)
        return;
    // Edited as a copy so that setHistory() can compare it with the stored records and notify.
    DayRecords history = m_doc.history;
    auto record = history.find(dayKey);
    if (record == history.end()) {
        DayRecord fresh;
        fresh.day = dayKey;
        record = history.insert(dayKey, fresh);
    }
    // Minutes add up: 20 already recorded and 15 new ones give 35.
    record->screenMinutes += minutes;
    setHistory(history);
    // A pending save writes this too; otherwise the minutes wait for a later, rarer save.
    if (!savePending())
        scheduleSave(screenTimeSaveDelayMs);
}
