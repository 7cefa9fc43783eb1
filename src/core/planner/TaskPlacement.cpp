// Open tasks in the plan: keep what the previous plan placed and is still valid, fill free time
// with the rest (whole, or in chunks when the task may be split), and defer what does not fit.

#include "planner/Planner.h"
#include "planner/PlannerRun.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Around each chunk of a split task a quarter of an hour stays free, so its chunks never run
// into each other.
constexpr qint64 chunkGapMs = 900 * 1000;
// The shortest chunk of a must-do that fits nowhere whole.
constexpr double lastResortChunk = 900;

} // namespace

void PlannerRun::addTask(const OpenTask &task, qint64 start, double duration)
{
    QString id = task.id;
    for (int n = 1; m_usedIDs.contains(id); ++n)
        id = task.id + u'#' + QString::number(n);

    PlanItem item;
    item.id = id;
    item.title = task.title;
    item.category = task.category;
    item.start = Interval::instant(start);
    item.duration = duration;
    item.isFixed = false;
    item.isMustDo = isMustTask(task);
    item.firstStep = task.firstStep;
    item.source = task.source;
    item.sourceKeys = task.sourceKeys;
    item.status = ItemStatus::Open;
    item.postponeCount = task.postponeCount;
    if (task.deadline) {
        ItemDetails details;
        details.deadline = task.deadline;
        item.details = details;
    }
    add(item);
}

void PlannerRun::pinTask(const OpenTask &task)
{
    double held = 0;
    for (const int i : ownItems(task.id)) {
        const PlanItem &item = m_items[i];
        if (item.status == ItemStatus::Open && Interval::ms(item.start) + msOfSeconds(item.duration) <= m_now)
            held += item.duration; // ended chunks kept from the previous plan
    }
    if (m_prev) {
        for (const int i : m_prevTaskItems.value(task.id)) {
            const PlanItem &before = m_prev->items[i];
            if (!stillValid(before))
                continue;
            if (!task.splittable && before.duration != task.estimate)
                continue;
            if (m_sick && isWork(task.category) && before.duration > m_maxChunk)
                continue;
            // Only identifier, start and duration come from the previous plan.
            PlanItem item = before;
            item.title = task.title;
            item.category = task.category;
            item.isFixed = false;
            item.isMustDo = isMustTask(task);
            item.firstStep = task.firstStep;
            item.source = task.source;
            item.sourceKeys = task.sourceKeys;
            item.status = ItemStatus::Open;
            item.postponeCount = task.postponeCount;
            item.action.reset();
            item.notes.reset();
            item.details.reset();
            if (task.deadline) {
                ItemDetails details;
                details.deadline = task.deadline;
                item.details = details;
            }
            add(item);
            held += before.duration;
        }
    }
    m_pinnedSeconds.insert(task.id, held);
}

double PlannerRun::fill(const OpenTask &task, double left, qint64 lo, qint64 hi)
{
    if (!task.splittable) {
        for (const Interval &slot : slots(lo, hi, {})) {
            if (slot.seconds() >= left) {
                addTask(task, slot.start, left);
                return 0;
            }
        }
        return left;
    }

    while (left > 0) {
        std::vector<Interval> gaps;
        for (const int i : ownItems(task.id)) {
            const PlanItem &item = m_items[i];
            const qint64 start = Interval::ms(item.start);
            gaps.push_back({ start - chunkGapMs, start + msOfSeconds(item.duration) + chunkGapMs });
        }
        std::sort(gaps.begin(), gaps.end(), [](const Interval &a, const Interval &b) { return a.start < b.start; });

        bool placed = false;
        for (const Interval &slot : slots(lo, hi, gaps)) {
            const double length = slot.seconds();
            double chunk = std::min({ length, m_maxChunk, left });
            // Never leave a rest shorter than one minimum chunk.
            if (left - chunk > 0 && left - chunk < task.minChunk)
                chunk = left - task.minChunk;
            if (chunk >= std::min(left, task.minChunk)) {
                // chunk as computed
            } else if (left <= length) {
                chunk = left; // the whole rest fits, even beyond the longest chunk
            } else {
                continue;
            }
            addTask(task, slot.start, chunk);
            left -= chunk;
            placed = true;
            break; // the gaps changed: look at the slots afresh
        }
        if (!placed)
            break;
    }
    return left;
}

void PlannerRun::placeTask(const OpenTask &task, bool must)
{
    const double need = task.estimate - m_pinnedSeconds.value(task.id, 0);
    if (need <= 0)
        return;
    if (!must && (task.postponeCount >= m_settings.postponeLimit || !m_isWorkday)) {
        m_deferred.append(task); // waits for a decision, or for a workday
        return;
    }

    const qint64 cursor = cursorMs();
    double left = fill(task, need, std::max(cursor, m_work.start), m_work.end);
    if (must && left > 0) {
        // A must-do may spill into the rest of the waking day, and is split as a last resort.
        const qint64 upper = limitMs(task.category);
        left = fill(task, left, cursor, upper);
        if (left > 0) {
            OpenTask pieces = task;
            pieces.splittable = true;
            pieces.minChunk = lastResortChunk;
            left = fill(pieces, left, cursor, upper);
        }
    }

    QList<int> open;
    for (const int i : ownItems(task.id)) {
        if (m_items[i].status == ItemStatus::Open)
            open.append(i);
    }
    std::stable_sort(open.begin(), open.end(), [&](int a, int b) { return m_items[a].start < m_items[b].start; });
    QStringList minutes;
    for (const int i : std::as_const(open))
        minutes.append(QString::number(qint64(m_items[i].duration / 60)));

    if (left > 0) {
        OpenTask rest = task;
        rest.estimate = left;
        if (!must && !m_sick)
            rest.postponeCount += 1;
        m_deferred.append(rest);
        if (!minutes.isEmpty()) {
            minutes.append(QString::number(qint64(left / 60)));
            m_logged.append(change(PlanChange::Kind::Split, task.title, minutes.join(u'+')));
        } else {
            m_logged.append(
                change(PlanChange::Kind::ToTomorrow, task.title, u"postpone "_s + QString::number(rest.postponeCount)));
        }
    } else if (minutes.size() >= 2) {
        m_logged.append(change(PlanChange::Kind::Split, task.title, minutes.join(u'+')));
    }
}
