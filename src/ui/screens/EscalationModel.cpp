/*
 * Turns the escalation screen into texts for the view and passes the button press on. The overlay
 * clock drives it: each elapsed change becomes clockChanged, on which the view reads the lines and
 * the remaining count anew.
 */
#include "screens/EscalationModel.h"

using namespace Qt::StringLiterals;

EscalationModel::EscalationModel(Screen::Escalation screen, OverlayClock *clock, ScreenContext context, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_clock(clock)
    , m_context(std::move(context))
{
    // Without a clock nothing notifies, and remaining() stays at 0, so the countdown line is built
    // with 0.
    if (m_clock)
        connect(m_clock, &OverlayClock::elapsedChanged, this, &EscalationModel::clockChanged);
}

QString EscalationModel::stillLine() const
{
    return m_context.engines(u"engines.escalation.still %@"_s, { m_context.time(m_context.now()) });
}

QString EscalationModel::countdownLine() const
{
    return m_context.engines(u"engines.escalation.grey %lld"_s, { remaining() });
}

void EscalationModel::away()
{
    // A copy: going away closes the screen, which deletes this model.
    if (const PlainAction away = m_screen.onAway)
        away();
}

#include "moc_EscalationModel.cpp"
