#pragma once

// One planning pass: built from a PlannerInput, executed once, then dropped.
//
// The phases run in a fixed order on the pass's own state: fixed events, the settled items of the
// previous plan, must-do routines, must-do tasks, the other routines, the rests of a sick workday
// and the other tasks; the assembly then sorts the items and derives the change list. Every phase
// sees what the earlier ones placed as taken time and as used identifiers.

#include "model/Enums.h"
#include "planner/Interval.h"
#include "planner/PlannerInput.h"
#include "planner/TextLookup.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

// A routine block that is due today, waiting to be placed.
struct RoutineCandidate
{
    // The routine to place; for the sick-day rest and the recovery version a changed copy.
    Routine routine;
    QString itemID;
    bool must = false;
    Interval window;
};

class PlannerRun
{
public:
    explicit PlannerRun(PlannerInput input, TextLookup texts = CoreTexts::germanDefault);
    PlannerRun(const PlannerRun &) = delete;
    PlannerRun &operator=(const PlannerRun &) = delete;

    // Runs the phases once and returns the plan of the day.
    DayPlan execute();

    // What construction derived from the input.
    const QString &dayKey() const { return m_dayKey; }
    QDateTime dayStart() const { return Interval::instant(m_dayStart); }
    int wake() const { return m_wake; }
    int sleep() const { return m_sleep; }
    Interval frame() const { return m_frame; }
    Interval work() const { return m_work; }
    bool isWorkday() const { return m_isWorkday; }
    const QSet<QString> &mustIDs() const { return m_mustIDs; }
    double maxChunk() const { return m_maxChunk; }
    const DaySettings &settings() const { return m_settings; }
    bool sick() const { return m_sick; }
    bool worksToday() const { return m_worksToday; }
    bool recovery() const { return m_recovery; }

    // The moment of a minute count on the planned day; 1,440 and more fall on the following days,
    // negative counts on the days before.
    QDateTime at(int minutes) const { return Interval::instant(atMs(minutes)); }
    // The latest moment at which a block of the category may end: work ends with the work day
    // (kept inside the waking frame), everything else may run until sleep.
    QDateTime limit(Category category) const { return Interval::instant(limitMs(category)); }
    // Whether an item of the previous plan may keep its start and duration, given what is placed.
    bool stillValid(const PlanItem &item) const;
    // The first grid point at or after the later of now and waking.
    QDateTime startCursor() const { return Interval::instant(cursorMs()); }
    // The free time between two bounds around the busy list and the extra intervals, in time
    // order, each slot's start moved onto the five-minute grid.
    QList<Interval> freeSlots(const QDateTime &lo, const QDateTime &hi, const QList<Interval> &extra = {}) const;
    // Whether a routine is due today by its own rules: enabled, weekday, repeat interval.
    bool isDue(const Routine &routine) const;
    // Hour and minute of a moment in the pass's calendar, "07:05".
    QString clock(const QDateTime &instant) const;
    // True when one of the identifiers is one of today's must-dos.
    bool isMust(const QString &id, const QStringList &more = {}) const;

private:
    // Time on the grid, in milliseconds since the epoch, and lookups into the previous plan.
    qint64 atMs(int minutes) const;
    qint64 limitMs(Category category) const;
    qint64 cursorMs() const;
    qint64 gridUp(qint64 ms) const;
    qint64 gridDown(qint64 ms) const;
    bool stillValid(qint64 start, qint64 end, ItemStatus status, Category category) const;
    std::vector<Interval> slots(qint64 lo, qint64 hi, const std::vector<Interval> &extra) const;
    QString text(const QString &key, const QString &germanDefault) const;
    const PlanItem *previousItem(const QString &id) const;

    // Phases, in the order execute() runs them.
    void placeFixed();
    void keepClosed();
    QList<RoutineCandidate> routineCandidates();
    QList<OpenTask> taskList();
    bool pin(const RoutineCandidate &candidate);
    void placeRoutine(const RoutineCandidate &candidate);
    void pinTask(const OpenTask &task);
    void placeTask(const OpenTask &task, bool must);
    void placeRests();
    DayPlan assemble();

    // Helpers of the phases.
    void add(PlanItem item);
    void addRest(const QString &id, const QString &title, qint64 start, double duration);
    void addTask(const OpenTask &task, qint64 start, double duration);
    double fill(const OpenTask &task, double left, qint64 lo, qint64 hi);
    void addRoutineBlock(const RoutineCandidate &candidate, qint64 start, double duration);
    void leaveOut(const QString &id, const QString &title);
    PlanChange change(PlanChange::Kind kind, const QString &title, const QString &detail) const;
    // Why an item left its former place, as the move's change records it: "fixed" (a fixed event
    // stands there now), "routine" (a routine follows the wake-up time and its window), "passed"
    // (the place lay before now), "busy" (other work took the time) or "day" (nothing stands in
    // the old place: the day's times or its work changed).
    QString moveCause(const PlanItem &before, const QList<PlanItem> &items) const;
    bool isMustTask(const OpenTask &task) const { return isMust(task.id, task.sourceKeys); }
    QList<int> ownItems(const QString &taskID) const { return m_ownItems.value(taskID); }

    // The input and what construction derived from it.
    PlannerInput m_input;
    TextLookup m_texts;
    QDate m_day;
    QString m_dayKey;
    qint64 m_dayStart = 0;
    int m_wake = 0;
    int m_sleep = 0;
    Interval m_frame;
    Interval m_work;
    bool m_isWorkday = false;
    qint64 m_now = 0;
    const DayPlan *m_prev = nullptr; // points into m_input.previous
    QSet<QString> m_mustIDs;
    double m_maxChunk = 5400;
    DaySettings m_settings;
    bool m_sick = false;
    bool m_worksToday = true;
    bool m_recovery = false;

    // What the phases build up.
    QStringList m_skipped;
    QSet<QString> m_skippedIDs;
    std::vector<Interval> m_busy; // kept sorted by start: only the sorted order is ever read
    QList<PlanItem> m_items;
    QList<OpenTask> m_deferred;
    QList<PlanChange> m_logged;
    QSet<QString> m_usedIDs;
    QHash<QString, double> m_pinnedSeconds;

    // Indexes kept beside the lists so that a pass over hundreds of tasks stays linear.
    QHash<QString, QList<int>> m_ownItems; // task identifier → positions in m_items
    QHash<QString, int> m_prevByID; // identifier → first position in the previous plan
    QHash<QString, QList<int>> m_prevTaskItems; // task identifier → previous positions, by start
};
