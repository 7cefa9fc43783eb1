/*
 * Each recompute takes the first task that Planner::needsDecision returns, copies it into m_task
 * and builds the card's texts from it. The three answers act on that stored copy rather than on a
 * new query, so they do nothing while no task waits. The agent answer also needs a handler, which
 * sits in one slot shared by all instances.
 */
#include "PostponeDecisionModel.h"

#include "planner/Planner.h"
#include "state/AppState.h"

using namespace Qt::StringLiterals;

namespace {

// A function-local static is built on the first call, so the handler can be installed before any
// model exists.
PostponeDecisionModel::AgentHandover &installedHandover()
{
    static PostponeDecisionModel::AgentHandover handover;
    return handover;
}

} // namespace

// Installing refreshes no model by itself; agentAvailable picks the handler up at the next
// recompute.
void PostponeDecisionModel::setAgentHandover(AgentHandover handover)
{
    installedHandover() = std::move(handover);
}

PostponeDecisionModel::PostponeDecisionModel(QObject *parent)
    : DaySurfaceModel(parent)
{ }

void PostponeDecisionModel::recompute()
{
    const QList<OpenTask> waiting = Planner::needsDecision(document().plan, document().settings.postponeLimit);
    Card card;
    m_task.reset();
    if (!waiting.isEmpty()) {
        const OpenTask &task = waiting.first();
        m_task = task;
        card.present = true;
        card.taskId = task.id;
        card.taskTitle = task.title;
        card.titleText = L(u"decision.title"_s, { task.postponeCount });
        card.subText = L(u"decision.sub"_s, { task.postponeCount });
        // The task on the card is not counted: with three waiting, the text gets 2.
        if (waiting.size() > 1)
            card.moreText = L(u"decision.more"_s, { qlonglong(waiting.size() - 1) });
        card.agentAvailable = bool(installedHandover());
    }
    if (card != m_card) {
        m_card = card;
        Q_EMIT cardChanged();
    }
}

void PostponeDecisionModel::keepToday()
{
    if (state() && m_task)
        state()->resolvePostponed(m_task->id, PostponeDecision::Today);
}

void PostponeDecisionModel::drop()
{
    if (state() && m_task)
        state()->resolvePostponed(m_task->id, PostponeDecision::Drop);
}

void PostponeDecisionModel::handToAgent()
{
    if (!m_task || !installedHandover())
        return;
    // The agent works on the task as one block that starts now.
    PlanItem item;
    item.id = m_task->id;
    item.title = m_task->title;
    item.category = m_task->category;
    item.start = now();
    item.duration = m_task->estimate;
    item.firstStep = m_task->firstStep;
    item.postponeCount = m_task->postponeCount;
    item.source = m_task->source;
    item.sourceKeys = m_task->sourceKeys;
    installedHandover()(item);
}

#include "moc_PostponeDecisionModel.cpp"
