// Routines in the plan: which are due today, in which window, whether an appointment already
// covers them, how a sick or recovery day changes them, and where their blocks go.

#include "model/DayKey.h"
#include "model/TextOrder.h"
#include "model/TitleMatcher.h"
#include "planner/Planner.h"
#include "planner/PlannerRun.h"
#include "support/Text.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

constexpr double gridSeconds = 300;

// Each title folded and measured once: every routine whose window a crowd of events overlaps
// compares its title with each of them, and joining, counting graphemes and building word sets
// for every pair cost more than the comparison itself. A pair then compares as
// TitleMatcher::matchWords and TitleMatcher::synonymousWords do on the split titles. The table
// lives for one pass.
struct PreparedTitle
{
    QString padded; // the normal form with a blank either side, for whole-word containment
    qsizetype length = 0; // graphemes of the normal form
    quint64 asEvent = 0; // the synonym groups the title calls up as an event's title
    quint64 asRoutine = 0; // the synonym groups any of its words belongs to, as a routine's title
};

class PreparedTitles
{
public:
    // Valid until the next call.
    const PreparedTitle &of(const QString &title)
    {
        auto found = m_titles.find(title);
        if (found == m_titles.end())
            found = m_titles.insert(title, prepare(title));
        return *found;
    }

    // Whether a routine of the first title is the event of the second.
    static bool related(const PreparedTitle &routine, const PreparedTitle &event)
    {
        return matching(routine, event) || (routine.asRoutine & event.asEvent) != 0;
    }

private:
    static PreparedTitle prepare(const QString &title)
    {
        const QStringList words = TitleMatcher::words(title);
        const QString form = words.join(u' ');
        PreparedTitle prepared { u' ' + form + u' ', Text::graphemeCount(form), 0, 0 };
        const QList<TitleMatcher::SynonymGroup> &groups = TitleMatcher::synonymGroups();
        // Three groups today; one bit each.
        Q_ASSERT(groups.size() <= 64);
        for (qsizetype g = 0; g < std::min<qsizetype>(groups.size(), 64); ++g) {
            const TitleMatcher::SynonymGroup &group = groups[g];
            const quint64 bit = quint64(1) << g;
            for (const QString &word : words) {
                if (group.words.contains(word))
                    prepared.asEvent |= bit;
                if (group.words.contains(word) || group.whole.contains(word))
                    prepared.asRoutine |= bit;
            }
            if (words.size() == 1 && group.whole.contains(words.first()))
                prepared.asEvent |= bit;
        }
        return prepared;
    }

    static bool matching(const PreparedTitle &a, const PreparedTitle &b)
    {
        if (a.length < 2 || b.length < 2)
            return false;
        if (a.padded == b.padded)
            return true;
        if (std::min(a.length, b.length) < 3)
            return false;
        const bool bIsShorter = b.length < a.length;
        const PreparedTitle &shorter = bIsShorter ? b : a;
        const PreparedTitle &longer = bIsShorter ? a : b;
        return longer.padded.contains(shorter.padded);
    }

    QHash<QString, PreparedTitle> m_titles;
};

// Whether an appointment is the routine: it names the routine among its sources, or it lies in
// the routine's window under a related title.
class RoutineCover
{
public:
    RoutineCover(const Routine &routine, const Interval &window, PreparedTitles &titles)
        : m_ownKey(u"routine:"_s + routine.id)
        , m_ownKeyAt(m_ownKey + u'@')
        , m_titles(&titles)
        , m_routine(titles.of(routine.title))
        , m_window(window)
    { }

    bool covers(const PlanItem &item) const
    {
        for (const QString &key : item.sourceKeys) {
            if (key == m_ownKey || key.startsWith(m_ownKeyAt))
                return true;
        }
        // The times first: they are cheap to compare, the titles are not.
        const qint64 start = Interval::ms(item.start);
        if (!m_window.overlaps({ start, start + msOfSeconds(item.duration) }))
            return false;
        return PreparedTitles::related(m_routine, m_titles->of(item.title));
    }

private:
    QString m_ownKey;
    QString m_ownKeyAt;
    PreparedTitles *m_titles;
    // A copy: a later title may move the table's entries.
    PreparedTitle m_routine;
    Interval m_window;
};

} // namespace

bool PlannerRun::isDue(const Routine &routine) const
{
    if (!routine.enabled)
        return false;
    if (!routine.weekdays.isEmpty() && !routine.weekdays.contains(m_input.calendar.weekday(m_day)))
        return false;
    if (!routine.everyNthDay || *routine.everyNthDay <= 1)
        return true;
    // Count from the latest earlier day on which the routine was done.
    const QMap<QString, DayRecord> &history = m_input.history;
    for (auto it = history.lowerBound(m_dayKey); it != history.cbegin();) {
        --it;
        if (!it->doneRoutineIDs.contains(routine.id))
            continue;
        const std::optional<int> days = DayKey::days(it.key(), m_dayKey, m_input.calendar);
        return !days || *days >= *routine.everyNthDay;
    }
    return true;
}

QList<RoutineCandidate> PlannerRun::routineCandidates()
{
    const DayRecord *todayRecord = nullptr;
    if (const auto found = m_input.history.constFind(m_dayKey); found != m_input.history.cend())
        todayRecord = &*found;

    QList<RoutineCandidate> candidates;
    PreparedTitles titles;
    for (const Routine &routine : std::as_const(m_input.routines)) {
        const QString blockID = u"routine:"_s + routine.id + u'@' + m_dayKey;
        if (m_usedIDs.contains(blockID))
            continue; // settled earlier today and kept
        if (todayRecord && todayRecord->doneRoutineIDs.contains(routine.id))
            continue;
        const bool must = isMust(routine.id, { blockID });
        if (!must && !isDue(routine))
            continue;

        Interval window;
        switch (routine.anchor) {
        case RoutineAnchor::Clock:
            window = { atMs(routine.windowStart), atMs(routine.windowEnd) };
            break;
        case RoutineAnchor::AfterWake:
            window = { atMs(m_wake + routine.windowStart), atMs(m_wake + routine.windowEnd) };
            break;
        case RoutineAnchor::BeforeSleep:
            window = { atMs(m_sleep - routine.windowStart), atMs(m_sleep - routine.windowEnd) };
            break;
        }

        // An appointment that is this routine makes its block unnecessary.
        bool covered = false;
        const RoutineCover cover(routine, window, titles);
        for (PlanItem &item : m_items) {
            if (item.isFixed && cover.covers(item)) {
                if (must)
                    item.isMustDo = true;
                covered = true;
                break;
            }
        }
        if (covered)
            continue;

        RoutineCandidate candidate { routine, blockID, must, window };
        const bool exercise = HealthState::isPhysical(routine.title, routine.category);
        if (m_sick && exercise) {
            leaveOut(blockID, routine.title);
            candidate.routine.title = text(u"health.restInstead"_s, u"Ausruhen"_s);
            candidate.routine.category = Category::Pause;
            candidate.routine.firstStep.reset();
            candidate.routine.action.reset();
            candidate.itemID = u"rest:routine:"_s + routine.id + u'@' + m_dayKey;
            candidate.must = false;
            // A rest the user already marked is kept from the previous plan. The history only
            // records routine blocks as done, so without this the rest would come back open
            // under the same identifier.
            if (m_usedIDs.contains(candidate.itemID))
                continue;
        } else if (m_sick && !m_worksToday && isWork(routine.category) && !must) {
            leaveOut(blockID, routine.title);
            continue;
        } else if (m_recovery && exercise) {
            // Half the length on the grid, halves rounded away from zero, at least one step.
            const double steps = std::round(routine.duration * 0.5 / gridSeconds);
            candidate.routine.duration = std::max(gridSeconds, steps * gridSeconds);
            candidate.routine.title = routine.title + u" · "_s + text(u"health.lightSuffix"_s, u"leicht"_s);
        }
        candidates.append(candidate);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [](const RoutineCandidate &a, const RoutineCandidate &b) {
        if (a.window.start != b.window.start)
            return a.window.start < b.window.start;
        return TextOrder::less(a.itemID, b.itemID);
    });
    return candidates;
}

void PlannerRun::addRoutineBlock(const RoutineCandidate &candidate, qint64 start, double duration)
{
    const Routine &routine = candidate.routine;
    PlanItem item;
    item.id = candidate.itemID;
    item.title = routine.title;
    item.category = routine.category;
    item.start = Interval::instant(start);
    item.duration = duration;
    item.isFixed = false;
    item.isMustDo = candidate.must;
    item.firstStep = routine.firstStep;
    item.source = ItemSource::Routine;
    item.sourceKeys = { candidate.itemID };
    item.status = ItemStatus::Open;
    item.postponeCount = 0;
    item.action = routine.action;
    if (item.action && item.action->kind == ItemAction::Kind::LinkedInList)
        item.action->value.replace(Planner::dateToken, m_dayKey);
    add(item);
}

bool PlannerRun::pin(const RoutineCandidate &candidate)
{
    const PlanItem *before = previousItem(candidate.itemID);
    if (!before)
        return false;
    // A block whose length changed is placed afresh unless it has already started. Its window is
    // not consulted: a valid placement stays even when the window has moved since.
    if (before->duration != candidate.routine.duration && Interval::ms(before->start) > m_now)
        return false;
    if (!stillValid(*before))
        return false;
    addRoutineBlock(candidate, Interval::ms(before->start), before->duration);
    return true;
}

void PlannerRun::placeRoutine(const RoutineCandidate &candidate)
{
    const Routine &routine = candidate.routine;
    const double duration = routine.duration;
    const qint64 length = msOfSeconds(duration);
    const qint64 upper = std::min(limitMs(routine.category), candidate.window.end);
    const qint64 lower = std::max(cursorMs(), candidate.window.start);

    auto fitting = [&](qint64 lo, qint64 hi) {
        std::vector<Interval> found = slots(lo, hi, {});
        std::erase_if(found, [&](const Interval &slot) { return slot.end - slot.start < length; });
        return found;
    };

    std::optional<qint64> start;
    const std::vector<Interval> inWindow = fitting(lower, upper);
    if (!inWindow.empty()) {
        if (routine.anchor == RoutineAnchor::BeforeSleep) {
            // As late as the last fitting slot allows, on the grid.
            const Interval &last = inWindow.back();
            start = std::max(gridDown(last.end - length), last.start);
        } else {
            start = inWindow.front().start;
        }
    } else if (candidate.must) {
        const std::vector<Interval> anywhere = fitting(cursorMs(), limitMs(routine.category));
        if (!anywhere.empty())
            start = anywhere.front().start;
    }
    if (start)
        addRoutineBlock(candidate, *start, duration);
}
