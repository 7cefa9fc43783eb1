// The day rollover, the planner's input and the replan.

#include "Clock.h"
#include "planner/DayRollover.h"
#include "planner/Planner.h"
#include "state/AppState.h"

#include <QHash>

#include <optional>

bool AppState::applyRollover()
{
    StoredState state = m_doc;
    if (!DayRollover::apply(state, m_now, m_calendar))
        return false;
    state.pruneReminders(m_now);
    state.pruneExtras(m_now);
    // Without a save: the replan that follows schedules it. The commit deletes the images of
    // extras that were pruned.
    commit(state, false);
    return true;
}

PlannerInput AppState::plannerInput(const StoredState &state, bool reorder) const
{
    PlannerInput input;
    input.day = m_now;
    input.now = m_now;
    input.settings = state.settings;
    input.checkIn = state.checkIn;
    input.routines = state.routines;
    input.history = state.history;
    input.openTasks = state.openTasks;
    input.previous = state.plan;
    input.health = state.health;
    input.calendar = m_calendar;
    input.reorder = reorder;

    // A fixed event is planned under the category its block purpose names; the stored event
    // keeps its own.
    QHash<QString, Category> goalCategories;
    for (const Goal &goal : state.goals) {
        if (!goalCategories.contains(goal.id))
            goalCategories.insert(goal.id, goal.category);
    }
    // The list is shared with the state's and copied only for an event that gets a category:
    // on a day of thousands of events a copy costs milliseconds of the main thread.
    input.fixedEvents = state.fixedEvents;
    if (state.blockPurposes.isEmpty())
        return input;
    for (qsizetype i = 0; i < state.fixedEvents.size(); ++i) {
        const PlanItem &event = state.fixedEvents.at(i);
        const auto purpose = state.blockPurposes.constFind(BlockPurpose::purposeKey(event.title));
        if (purpose == state.blockPurposes.cend())
            continue;
        std::optional<Category> category;
        switch (purpose->kind) {
        case BlockPurpose::Kind::Category:
            category = purpose->category;
            break;
        case BlockPurpose::Kind::Goal:
            category = goalCategories.value(purpose->goalID, event.category);
            break;
        case BlockPurpose::Kind::None:
            break;
        }
        if (category && *category != event.category)
            input.fixedEvents[i].category = *category;
    }
    return input;
}

DayPlan AppState::plannedFor(const StoredState &state, bool reorder) const
{
    return Planner::run(plannerInput(state, reorder), m_plannerTexts);
}

void AppState::replan(bool reorder, const QSet<QString> &tidied)
{
    applyRollover();
    const DayPlan before = m_doc.plan;
    setPlan(Planner::run(plannerInput(m_doc, reorder), m_plannerTexts));
    if (const std::optional<ReplanReport> report = ReplanReport::make(before, m_doc.plan, m_now, reorder, tidied)) {
        if (assign(m_replanNote, OptionalNote(ReplanNote { *report, m_clock.now() })))
            Q_EMIT replanNoteChanged();
    }
    if (assign(m_lastPlannerRun, OptionalTime(m_now)))
        Q_EMIT lastPlannerRunChanged();
    scheduleSave();
}

void AppState::replanItem(const QString &itemID)
{
    StoredState state = m_doc;
    state.releaseForReplan(itemID);
    setSnapshot(state);
    replan();
}
