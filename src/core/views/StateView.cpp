/*
 * Derives what the day's views show from the stored document, one fixed moment and a calendar. The
 * timeline is the shared base: the done count, the mascot pose, the category sums and the overdue
 * blocks start from it, and the first call gathers and caches it. The answers about now and next
 * read the plan's items directly, so they leave out what reminderItems() adds. Since the document
 * is held by reference but the timeline is cached, a view kept across a change could mix old and
 * new data.
 */
#include "views/StateView.h"

#include "model/DayKey.h"
#include "model/ItemID.h"
#include "planner/DayProgress.h"

#include <QSet>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

// The duration is in seconds and is rounded to whole milliseconds. The end is exclusive where
// currentItem() uses it.
qint64 endMs(const PlanItem &item)
{
    return item.start.toMSecsSinceEpoch() + qRound64(item.duration * 1000.0);
}

// The sort must be stable: items with equal starts keep the order they were gathered in, which
// puts plan items before reminders on the timeline.
void sortByStart(QList<PlanItem> &items)
{
    std::stable_sort(
        items.begin(), items.end(), [](const PlanItem &a, const PlanItem &b) { return a.start < b.start; });
}

} // namespace

StateView::StateView(const StoredState &state, const QDateTime &now, const Calendar &calendar)
    : m_state(state)
    , m_now(now)
    , m_calendar(calendar)
{ }

QDateTime StateView::todayStart() const
{
    return m_calendar.startOfDay(m_now);
}

QString StateView::todayKey() const
{
    return DayKey::string(m_now, m_calendar);
}

QDateTime StateView::dateAtMinute(int minutes) const
{
    return m_calendar.instant(m_calendar.date(m_now), minutes);
}

// The settings after the health state has had its say. The work end is read from here, while the
// workdays and the wake and sleep defaults come from the plain settings.
DaySettings StateView::effectiveSettings() const
{
    return m_state.health.effective(m_state.settings);
}

QList<PlanItem> StateView::reminderItems() const
{
    const QDateTime start = todayStart();
    // Goes to the next calendar date rather than adding 24 hours, so the range still covers the
    // whole day when the clocks change.
    const QDateTime end = m_calendar.startOfDay(m_calendar.date(m_now).addDays(1));
    return Reminder::items(m_state.reminders, start, end);
}

QList<PlanItem> StateView::timelineItems() const
{
    // Several answers start from the timeline, and a view model asks for many of them at every
    // tick of the clock: it is gathered and sorted once per view.
    if (m_timeline)
        return *m_timeline;
    QList<PlanItem> items;
    for (const PlanItem &item : m_state.plan.items) {
        if (DayProgress::isDayBlock(item))
            items.append(item);
    }
    const QDateTime start = todayStart();
    for (const PlanItem &reminder : reminderItems()) {
        // Older reminders are kept off the timeline; overdueItems() picks them up with the
        // opposite test, so a reminder falls on exactly one side.
        if (reminder.start >= start)
            items.append(reminder);
    }
    sortByStart(items);
    m_timeline = items;
    return items;
}

ItemExtras StateView::extras(const QString &itemID) const
{
    // The extras are stored per task, so the item's id is first reduced to its task id; an unknown
    // task yields default extras.
    return m_state.extras.value(ItemID::taskID(itemID));
}

int StateView::doneCount() const
{
    const QList<PlanItem> items = timelineItems();
    return int(std::count_if(
        items.cbegin(), items.cend(), [](const PlanItem &item) { return item.status == ItemStatus::Done; }));
}

// The checks go by rank: sickness wins over everything, then a finished day, then an empty
// timeline, and only then does the phase of the day decide.
MascotPose StateView::mascotPose() const
{
    if (m_state.health.status.isSick())
        return MascotPose::Krank;
    const QList<PlanItem> items = timelineItems();
    const bool allDone = std::all_of(
        items.cbegin(), items.cend(), [](const PlanItem &item) { return item.status == ItemStatus::Done; });
    // std::all_of is true for an empty list, so without the emptiness test a day with nothing
    // planned would count as finished.
    if (!items.isEmpty() && allDone)
        return MascotPose::Ziel;
    const DaySettings effective = effectiveSettings();
    const DockPhase phase = dockPhaseAt(m_now, effective.workStart, effective.workEnd, m_calendar);
    if (items.isEmpty())
        return phase == DockPhase::Night ? MascotPose::Nacht : MascotPose::Abend;
    switch (phase) {
    case DockPhase::Morning:
        return MascotPose::Morgen;
    case DockPhase::Day:
        return MascotPose::Arbeit;
    case DockPhase::Evening:
        return MascotPose::Abend;
    case DockPhase::Night:
        return MascotPose::Nacht;
    }
    return MascotPose::Abend;
}

std::optional<double> StateView::timeToFeierabend() const
{
    const qint64 leftMs = m_now.msecsTo(dateAtMinute(effectiveSettings().workEnd));
    // At the very minute of the work end the answer is already absent. With an end at minute 1020
    // (17:00) and now at 16:30 it is 1800 seconds.
    if (leftMs <= 0)
        return std::nullopt;
    return double(leftMs) / 1000.0;
}

bool StateView::isWorkday() const
{
    return m_state.settings.workdays.contains(m_calendar.weekday(m_now));
}

std::optional<CheckIn> StateView::todayCheckIn() const
{
    // A check-in left from another day is ignored, which makes wakeMinute() and sleepMinute() fall
    // back to the defaults in the settings.
    if (m_state.checkIn && m_state.checkIn->day == todayKey())
        return m_state.checkIn;
    return std::nullopt;
}

int StateView::wakeMinute() const
{
    const std::optional<CheckIn> checkIn = todayCheckIn();
    return checkIn ? checkIn->wokeAt : m_state.settings.wakeDefault;
}

int StateView::sleepMinute() const
{
    const std::optional<CheckIn> checkIn = todayCheckIn();
    return checkIn ? checkIn->sleepAt : m_state.settings.sleepDefault;
}

std::optional<QDateTime> StateView::plannerCheckedAt(const std::optional<QDateTime> &lastPlannerRun) const
{
    return m_state.plan.checkedAt ? m_state.plan.checkedAt : lastPlannerRun;
}

QList<OpenTask> StateView::overdueTasks() const
{
    // One definition of overdue for every view: a task is overdue when it missed its deadline or
    // when one of its blocks today is overdue, just as the overdue count tells.
    QSet<QString> late;
    for (const OpenTask &task : missedDeadlineTasks())
        late.insert(task.id);
    for (const PlanItem &item : overdueItems())
        late.insert(ItemID::taskID(item.id));
    QList<OpenTask> tasks;
    // Walking the open tasks instead of the set keeps their stored order and lists a task once
    // even if it is late for both reasons. An id without an open task drops out here.
    for (const OpenTask &task : m_state.openTasks) {
        if (late.contains(task.id))
            tasks.append(task);
    }
    return tasks;
}

QList<OpenTask> StateView::undatedTasks() const
{
    const QList<OpenTask> overdue = overdueTasks();
    QList<OpenTask> tasks;
    for (const OpenTask &task : m_state.openTasks) {
        const bool late = std::any_of(
            overdue.cbegin(), overdue.cend(), [&task](const OpenTask &other) { return other.id == task.id; });
        if (!late)
            tasks.append(task);
    }
    return tasks;
}

// Counts blocks and tasks, not distinct tasks: two overdue blocks of one task add two here, while
// overdueTasks() lists that task once. The two numbers may therefore differ.
int StateView::overdueCount() const
{
    return int(overdueItems().size() + missedDeadlineTasks().size());
}

QList<PlanItem> StateView::overdueItems() const
{
    QList<PlanItem> items = DayProgress::overdueItems(timelineItems(), m_now);
    const QDateTime start = todayStart();
    // The timeline holds no reminder from before today, so these are added without duplicates.
    // They go to the end, and the list is not sorted again.
    for (const PlanItem &reminder : reminderItems()) {
        if (reminder.start < start)
            items.append(reminder);
    }
    return items;
}

QList<OpenTask> StateView::missedDeadlineTasks() const
{
    return DayProgress::missedDeadlines(m_state.openTasks, m_state.plan.items, m_now, todayStart(), todayKey());
}

QList<PlanItem> StateView::upcoming(qsizetype count) const
{
    QList<PlanItem> items;
    for (const PlanItem &item : m_state.plan.items) {
        if (item.status == ItemStatus::Open && item.start > m_now)
            items.append(item);
    }
    sortByStart(items);
    // Cut only after sorting, so that the earliest items remain. A negative count is raised to
    // zero and gives an empty list.
    if (count < items.size())
        items.resize(std::max<qsizetype>(count, 0));
    return items;
}

QList<std::pair<Category, double>> StateView::categoryDurations() const
{
    constexpr std::array order { Category::Focus, Category::Body, Category::Learning, Category::Sales, Category::Family,
        Category::Project };
    // An empty optional means that no item had the category, so a category whose items last zero
    // seconds is still listed while an unused one is left out.
    std::array<std::optional<double>, order.size()> sums;
    for (const PlanItem &item : timelineItems()) {
        const auto at = std::find(order.cbegin(), order.cend(), item.category);
        if (at == order.cend())
            continue;
        std::optional<double> &sum = sums.at(std::size_t(at - order.cbegin()));
        sum = sum.value_or(0) + item.duration;
    }
    QList<std::pair<Category, double>> result;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (sums.at(i))
            result.append({ order.at(i), *sums.at(i) });
    }
    return result;
}

// A running item comes first, then the next one, and only without either does the work end choose
// between evening and a finished day.
NowPhase StateView::nowPhase() const
{
    if (const std::optional<PlanItem> running = currentItem())
        return { NowPhase::Kind::Running, running };
    const DaySettings effective = effectiveSettings();
    const QDateTime workEnd = dateAtMinute(effective.workEnd);
    if (const std::optional<PlanItem> next = nextItem()) {
        // A short break needs a workday, a moment within working hours and a next start at most 30
        // minutes (1,800,000 ms) away. At 10:00 a start at 10:30 still counts, one at 10:31 is
        // merely upcoming.
        const bool shortBreak = isWorkday() && m_now >= dateAtMinute(m_state.settings.workStart) && m_now < workEnd
            && m_now.msecsTo(next->start) <= 1'800'000;
        return { shortBreak ? NowPhase::Kind::ShortBreak : NowPhase::Kind::Upcoming, next };
    }
    return { m_now >= workEnd ? NowPhase::Kind::Evening : NowPhase::Kind::DayDone, std::nullopt };
}

std::optional<PlanItem> StateView::currentItem() const
{
    const qint64 at = m_now.toMSecsSinceEpoch();
    for (const PlanItem &item : m_state.plan.items) {
        // The start is inclusive and the end exclusive, so when one item ends at 10:00 and another
        // starts then, only the second runs at 10:00.
        if (item.status == ItemStatus::Open && item.start.toMSecsSinceEpoch() <= at && at < endMs(item))
            return item;
    }
    return std::nullopt;
}

std::optional<PlanItem> StateView::nextItem() const
{
    const PlanItem *next = nullptr;
    for (const PlanItem &item : m_state.plan.items) {
        // The strict comparison keeps the item found first when two start together.
        if (item.status == ItemStatus::Open && item.start > m_now && (!next || item.start < next->start))
            next = &item;
    }
    return next ? std::optional<PlanItem>(*next) : std::nullopt;
}

bool StateView::needsCheckIn(bool needsOnboarding) const
{
    if (needsOnboarding || !m_state.settings.dailyCheckIn)
        return false;
    // Compares day keys, so the check-in becomes due again as soon as the calendar's day changes.
    return !m_state.checkIn || m_state.checkIn->day != todayKey();
}

bool StateView::needsOnboarding(std::optional<bool> override, const DaySettings &settings)
{
    return override.value_or(!settings.onboardingDone);
}

std::optional<QString> StateView::linkedInPath() const
{
    const auto contactList = [](const std::optional<ItemAction> &action) {
        return action && action->kind == ItemAction::Kind::LinkedInList;
    };
    for (const PlanItem &item : m_state.plan.items) {
        if (contactList(item.action))
            return item.action->value;
    }
    for (const Routine &routine : m_state.routines) {
        // A routine's value is a template, so the date is filled in on a copy and the stored
        // routine keeps its placeholder. Disabled routines are skipped.
        if (routine.enabled && contactList(routine.action))
            return QString(routine.action->value).replace(u"<yyyy-MM-dd>"_s, todayKey());
    }
    return std::nullopt;
}
