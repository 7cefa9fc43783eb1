/*
 * Builds the postpone screen's texts from its task and routes the three answers through one
 * helper, which hands the chosen action a copy of the task. The texts are computed on each read
 * from a screen that stays unchanged after construction.
 */
#include "screens/PostponeLimitModel.h"

using namespace Qt::StringLiterals;

PostponeLimitModel::PostponeLimitModel(Screen::PostponeLimit screen, ScreenContext context, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_context(std::move(context))
{ }

QString PostponeLimitModel::title() const
{
    const int count = m_screen.item.postponeCount;
    // A count of exactly 3 has its own wording without a placeholder; others, such as 4, are
    // filled into the general title.
    return count == 3 ? m_context.engines(u"engines.postpone.title.three"_s)
                      : m_context.engines(u"engines.postpone.title %lld"_s, { count });
}

QString PostponeLimitModel::detail() const
{
    return m_context.engines(
        u"engines.postpone.detail %lld %@"_s, { m_screen.item.postponeCount, m_context.time(m_screen.item.start) });
}

QString PostponeLimitModel::doNowLabel() const
{
    const std::optional<QString> &step = m_screen.item.firstStep;
    // A first step that is missing or empty falls back to the plain label, so the button never
    // ends in a blank.
    return step && !step->isEmpty() ? m_context.engines(u"engines.postpone.nowStep %@"_s, { *step })
                                    : m_context.engines(u"engines.postpone.now"_s);
}

void PostponeLimitModel::run(const ItemCallback &action)
{
    // Copies: the action closes the screen, which deletes this model.
    const ItemCallback run = action;
    const PlanItem item = m_screen.item;
    // The local copy hides the method of the same name, so this calls the action and does not
    // recurse. An unset action does nothing.
    if (run)
        run(item);
}

void PostponeLimitModel::doNow()
{
    run(m_screen.actions.doNow);
}

void PostponeLimitModel::handToAgent()
{
    run(m_screen.actions.handToAgent);
}

void PostponeLimitModel::strike()
{
    run(m_screen.actions.strike);
}

#include "moc_PostponeLimitModel.cpp"
