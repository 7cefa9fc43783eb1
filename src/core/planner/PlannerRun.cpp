#include "planner/PlannerRun.h"

#include "model/DayKey.h"
#include "model/ItemID.h"
#include "model/TextOrder.h"
#include "planner/Planner.h"
#include "planner/StableUuid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qint64 gridMs = 300 * 1000;

// Division rounded toward minus infinity and toward plus infinity.
qint64 floorDivide(qint64 a, qint64 b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)) ? 1 : 0);
}
qint64 ceilDivide(qint64 a, qint64 b)
{
    return -floorDivide(-a, b);
}

double maxChunkFor(const std::optional<CheckIn> &checkIn, bool sick)
{
    if (sick)
        return 2700;
    if (!checkIn)
        return 5400;
    switch (checkIn->energy) {
    case Energy::Low:
        return 2700;
    case Energy::Normal:
        return 5400;
    case Energy::High:
        return 7200;
    }
    return 5400;
}

// Minute values come from the state file unchecked. A day reaches from the evening before to the
// morning after, so nothing outside one day either side means anything; bounding them here keeps
// every real value as it is and keeps a hand-edited 2^31 from overflowing the sums below or from
// making the rests of a sick day step millions of times.
constexpr int earliestMinute = -1440;
constexpr int latestMinute = 2 * 1440;

void bound(int &minutes)
{
    minutes = std::clamp(minutes, earliestMinute, latestMinute);
}

void boundMinutes(PlannerInput &input)
{
    bound(input.settings.wakeDefault);
    bound(input.settings.sleepDefault);
    bound(input.settings.workStart);
    bound(input.settings.workEnd);
    if (input.checkIn) {
        bound(input.checkIn->wokeAt);
        bound(input.checkIn->sleepAt);
    }
    const auto outside = [](int minutes) { return minutes < earliestMinute || minutes > latestMinute; };
    // Only a list that needs it is copied.
    if (std::any_of(input.routines.cbegin(), input.routines.cend(),
            [&](const Routine &routine) { return outside(routine.windowStart) || outside(routine.windowEnd); })) {
        for (Routine &routine : input.routines) {
            bound(routine.windowStart);
            bound(routine.windowEnd);
        }
    }
}

} // namespace

PlannerRun::PlannerRun(PlannerInput input, TextLookup texts)
    : m_input(std::move(input))
    , m_texts(std::move(texts))
{
    boundMinutes(m_input);
    const Calendar &cal = m_input.calendar;
    m_day = cal.date(m_input.day);
    m_dayKey = DayKey::string(m_input.day, cal);
    m_dayStart = Interval::ms(cal.startOfDay(m_day));

    // A check-in of another day counts for nothing.
    std::optional<CheckIn> today;
    if (m_input.checkIn && m_input.checkIn->day == m_dayKey)
        today = m_input.checkIn;

    // Wake and sleep come from the stored settings, not the effective ones.
    m_wake = today ? today->wokeAt : m_input.settings.wakeDefault;
    m_sleep = today ? today->sleepAt : m_input.settings.sleepDefault;
    if (m_wake >= m_sleep)
        m_sleep += 1440; // the following night; equal times give a day of 24 hours
    m_frame = { atMs(m_wake), atMs(m_sleep) };

    m_settings = m_input.health.effective(m_input.settings);
    m_work = { atMs(m_settings.workStart), atMs(m_settings.workEnd) };
    m_isWorkday = m_settings.workdays.contains(cal.weekday(m_day));

    m_now = Interval::ms(m_input.now);
    if (m_input.previous && m_input.previous->day == m_dayKey)
        m_prev = &*m_input.previous;
    if (today) {
        for (const QString &id : today->mustDoIDs)
            m_mustIDs.insert(id);
    }

    const HealthStatus &status = m_input.health.status;
    m_sick = status.isSick();
    // Without an answer, a light sickness still works and a heavy one does not.
    m_worksToday = m_input.health.canWork.value_or(!(m_sick && status.severity == SickSeverity::Heavy));
    m_recovery = !m_sick && m_input.health.recoveredOn && *m_input.health.recoveredOn == m_dayKey;
    m_maxChunk = maxChunkFor(today, m_sick);

    if (m_prev) {
        const QList<PlanItem> &items = m_prev->items;
        QList<int> byStart;
        byStart.reserve(items.size());
        for (int i = 0; i < items.size(); ++i) {
            if (!m_prevByID.contains(items[i].id)) // the first item of an identifier counts
                m_prevByID.insert(items[i].id, i);
            byStart.append(i);
        }
        std::stable_sort(byStart.begin(), byStart.end(), [&](int a, int b) { return items[a].start < items[b].start; });
        for (const int i : std::as_const(byStart)) {
            const PlanItem &item = items[i];
            if (!item.isFixed && item.source != ItemSource::Routine)
                m_prevTaskItems[ItemID::taskID(item.id)].append(i);
        }
    }
}

qint64 PlannerRun::atMs(int minutes) const
{
    return Interval::ms(m_input.calendar.instant(m_day, minutes));
}

qint64 PlannerRun::limitMs(Category category) const
{
    if (isWork(category))
        return std::min(std::max(m_frame.start, m_work.end), m_frame.end);
    return m_frame.end;
}

qint64 PlannerRun::gridUp(qint64 ms) const
{
    return m_dayStart + ceilDivide(ms - m_dayStart, gridMs) * gridMs;
}

qint64 PlannerRun::gridDown(qint64 ms) const
{
    return m_dayStart + floorDivide(ms - m_dayStart, gridMs) * gridMs;
}

qint64 PlannerRun::cursorMs() const
{
    return gridUp(std::max(m_now, m_frame.start));
}

QString PlannerRun::text(const QString &key, const QString &germanDefault) const
{
    return m_texts ? m_texts(key, germanDefault) : germanDefault;
}

const PlanItem *PlannerRun::previousItem(const QString &id) const
{
    if (!m_prev)
        return nullptr;
    const auto found = m_prevByID.constFind(id);
    return found == m_prevByID.cend() ? nullptr : &m_prev->items[*found];
}

bool PlannerRun::isMust(const QString &id, const QStringList &more) const
{
    if (m_mustIDs.isEmpty())
        return false;
    if (m_mustIDs.contains(id))
        return true;
    return std::any_of(more.cbegin(), more.cend(), [&](const QString &key) { return m_mustIDs.contains(key); });
}

bool PlannerRun::stillValid(const PlanItem &item) const
{
    const qint64 start = Interval::ms(item.start);
    return stillValid(start, start + msOfSeconds(item.duration), item.status, item.category);
}

bool PlannerRun::stillValid(qint64 start, qint64 end, ItemStatus status, Category category) const
{
    if (status != ItemStatus::Open || start < m_frame.start || end > limitMs(category) || end <= m_now)
        return false;
    const Interval span { start, end };
    for (const Interval &busy : m_busy) {
        if (busy.start >= end)
            break; // sorted by start: nothing later can overlap
        if (busy.overlaps(span))
            return false;
    }
    return !m_input.reorder || start <= m_now;
}

QList<Interval> PlannerRun::freeSlots(const QDateTime &lo, const QDateTime &hi, const QList<Interval> &extra) const
{
    std::vector<Interval> extras(extra.cbegin(), extra.cend());
    std::stable_sort(
        extras.begin(), extras.end(), [](const Interval &a, const Interval &b) { return a.start < b.start; });
    const std::vector<Interval> found = slots(Interval::ms(lo), Interval::ms(hi), extras);
    return QList<Interval>(found.cbegin(), found.cend());
}

// `extra` must be sorted by start. Blocks with equal starts may come in any order: the walk gives
// the same slots either way.
std::vector<Interval> PlannerRun::slots(qint64 lo, qint64 hi, const std::vector<Interval> &extra) const
{
    std::vector<Interval> result;
    if (lo >= hi)
        return result;
    qint64 cursor = lo;
    auto consider = [&](const Interval &block) {
        if (block.end <= cursor || block.start >= hi)
            return;
        if (block.start > cursor)
            result.push_back({ cursor, std::min(block.start, hi) });
        cursor = std::max(cursor, block.end);
    };
    auto b = m_busy.cbegin();
    auto e = extra.cbegin();
    while (b != m_busy.cend() || e != extra.cend()) {
        if (e == extra.cend() || (b != m_busy.cend() && b->start <= e->start))
            consider(*b++);
        else
            consider(*e++);
    }
    if (cursor < hi)
        result.push_back({ cursor, hi });

    // Starts move onto the grid; ends stay where they are.
    std::vector<Interval> onGrid;
    onGrid.reserve(result.size());
    for (const Interval &slot : result) {
        const qint64 start = gridUp(slot.start);
        if (start < slot.end)
            onGrid.push_back({ start, slot.end });
    }
    return onGrid;
}

QString PlannerRun::clock(const QDateTime &instant) const
{
    const int minute = m_input.calendar.minuteOfDay(instant);
    return u"%1:%2"_s.arg(minute / 60, 2, 10, QLatin1Char('0')).arg(minute % 60, 2, 10, QLatin1Char('0'));
}

void PlannerRun::add(PlanItem item)
{
    const qint64 start = Interval::ms(item.start);
    const Interval span { start, start + msOfSeconds(item.duration) };
    // After every block with the same start, so equal starts keep the order they were added in.
    const auto at = std::upper_bound(
        m_busy.begin(), m_busy.end(), span, [](const Interval &a, const Interval &b) { return a.start < b.start; });
    m_busy.insert(at, span);
    m_usedIDs.insert(item.id);
    if (!item.isFixed && item.source != ItemSource::Routine)
        m_ownItems[ItemID::taskID(item.id)].append(int(m_items.size()));
    m_items.append(std::move(item));
}

PlanChange PlannerRun::change(PlanChange::Kind kind, const QString &title, const QString &detail) const
{
    PlanChange entry;
    entry.kind = kind;
    entry.title = title;
    entry.detail = detail;
    entry.at = m_input.now;
    entry.id = Planner::stableUUID(m_dayKey + u'|' + Json::rawValue(kind) + u'|' + title + u'|' + detail);
    return entry;
}

void PlannerRun::leaveOut(const QString &id, const QString &title)
{
    m_skippedIDs.insert(id);
    if (!m_skipped.contains(title))
        m_skipped.append(title);
}

QList<OpenTask> PlannerRun::taskList()
{
    QList<OpenTask> tasks;
    for (const OpenTask &task : std::as_const(m_input.openTasks)) {
        // A task postponed to a later day is not in today's plan at all.
        if (task.notBeforeDay && TextOrder::less(m_dayKey, *task.notBeforeDay))
            continue;
        tasks.append(task);
    }
    std::stable_sort(tasks.begin(), tasks.end(), [](const OpenTask &a, const OpenTask &b) {
        if (a.deadline.has_value() != b.deadline.has_value())
            return a.deadline.has_value();
        if (a.deadline && *a.deadline != *b.deadline)
            return *a.deadline < *b.deadline;
        if (a.postponeCount != b.postponeCount)
            return a.postponeCount > b.postponeCount;
        return TextOrder::less(a.id, b.id);
    });
    if (!m_sick)
        return tasks;

    // A sick day keeps what the user can and must do, in smaller pieces.
    QList<OpenTask> kept;
    for (OpenTask task : std::as_const(tasks)) {
        const bool work = isWork(task.category);
        if (task.category == Category::Body || (work && !isMustTask(task) && !m_worksToday)) {
            leaveOut(task.id, task.title);
            m_deferred.append(task);
            continue;
        }
        if (work) {
            task.splittable = true;
            task.minChunk = std::min(task.minChunk, m_maxChunk);
        }
        kept.append(task);
    }
    return kept;
}

DayPlan PlannerRun::execute()
{
    placeFixed();
    keepClosed();
    const QList<RoutineCandidate> candidates = routineCandidates();
    const QList<OpenTask> tasks = taskList();

    for (const RoutineCandidate &candidate : candidates) {
        if (candidate.must && !pin(candidate))
            placeRoutine(candidate);
    }
    for (const OpenTask &task : tasks) {
        if (isMustTask(task)) {
            pinTask(task);
            placeTask(task, true);
        }
    }
    QSet<QString> pinned;
    for (const RoutineCandidate &candidate : candidates) {
        if (!candidate.must && pin(candidate))
            pinned.insert(candidate.itemID);
    }
    // On a healthy day earlier placements of tasks are kept before the other routines move in;
    // on a sick day only after the rests have taken their places.
    auto pinOtherTasks = [&] {
        for (const OpenTask &task : tasks) {
            if (!isMustTask(task))
                pinTask(task);
        }
    };
    if (!m_sick)
        pinOtherTasks();
    for (const RoutineCandidate &candidate : candidates) {
        if (!candidate.must && !pinned.contains(candidate.itemID))
            placeRoutine(candidate);
    }
    placeRests();
    if (m_sick)
        pinOtherTasks();
    for (const OpenTask &task : tasks) {
        if (!isMustTask(task))
            placeTask(task, false);
    }
    return assemble();
}

namespace Planner {

QList<OpenTask> needsDecision(const DayPlan &plan, qint64 limit)
{
    QList<OpenTask> result;
    for (const OpenTask &task : plan.deferred) {
        if (task.postponeCount >= limit)
            result.append(task);
    }
    return result;
}

DayPlan run(const PlannerInput &input, const TextLookup &texts)
{
    PlannerRun pass(input, texts);
    return pass.execute();
}

} // namespace Planner
