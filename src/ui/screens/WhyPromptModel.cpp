/*
 * Carries a typed reason through one judgement: send() moves from asking to thinking, answer()
 * from there to allowed, denied or fallback, and go() hands the allowed minutes to the unlock
 * action. No path leads back to asking, so one screen gets at most one judgement. The joker and
 * emergency actions stand beside this path and can be tried in each phase. The texts are derived
 * from the phase and the stored outcome, so the outcome has to be in place before the phase
 * changes.
 */
#include "screens/WhyPromptModel.h"

#include "support/Text.h"

#include <QCoroTask>
#include <QPointer>

#include <memory>

using namespace Qt::StringLiterals;

WhyPromptModel::WhyPromptModel(Screen::WhyPrompt screen, ScreenContext context, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_context(std::move(context))
{ }

void WhyPromptModel::setText(const QString &text)
{
    if (text == m_text)
        return;
    // Taken before the write, because canSend() is computed from the text. Going from "ab" to
    // "abc" announces a change, going from "abc" to "abcd" does not.
    const bool couldSend = canSend();
    m_text = text;
    Q_EMIT textChanged();
    if (canSend() != couldSend)
        Q_EMIT canSendChanged();
    // Typing withdraws an earlier refusal of a joker or emergency request.
    setRejected(false);
}

QString WhyPromptModel::phase() const
{
    switch (m_phase) {
    case Phase::Asking:
        return u"asking"_s;
    case Phase::Thinking:
        return u"thinking"_s;
    case Phase::Allowed:
        return u"allowed"_s;
    case Phase::Denied:
        return u"denied"_s;
    case Phase::Fallback:
        return u"fallback"_s;
    }
    return {};
}

bool WhyPromptModel::canSend() const
{
    // Blanks around the reason do not count: "  ab  " has two graphemes and is too short. The
    // phase test also blocks a second send while the first is being judged.
    return m_phase == Phase::Asking && Text::graphemeCount(Text::trimmedWhitespaceAndNewlines(m_text)) >= 3;
}

QString WhyPromptModel::eyebrow() const
{
    return m_context.engines(u"engines.why.eyebrow %@"_s, { m_context.time(m_context.now()) });
}

QString WhyPromptModel::reply() const
{
    // The model's words: runs of blanks and line breaks shrink to one blank, so that a reply can
    // only wrap, and the screen caps how many lines it shows.
    return m_phase == Phase::Allowed || m_phase == Phase::Denied ? m_verdict.reply.simplified() : QString();
}

QString WhyPromptModel::allowedLine() const
{
    return m_phase == Phase::Allowed ? m_context.engines(u"engines.why.allowed %lld"_s, { m_verdict.minutes })
                                     : QString();
}

QString WhyPromptModel::fallbackText() const
{
    if (m_phase != Phase::Fallback)
        return {};
    return m_noProvider ? m_context.engines(u"engines.why.noProvider"_s) : m_context.engines(u"engines.why.failed"_s);
}

void WhyPromptModel::setPhase(Phase phase)
{
    if (phase == m_phase)
        return;
    const bool couldSend = canSend();
    m_phase = phase;
    Q_EMIT phaseChanged();
    if (canSend() != couldSend)
        Q_EMIT canSendChanged();
}

void WhyPromptModel::setRejected(bool rejected)
{
    if (rejected == m_rejected)
        return;
    m_rejected = rejected;
    Q_EMIT rejectedChanged();
}

void WhyPromptModel::send()
{
    if (!canSend() || !m_screen.actions.ask)
        return;
    setPhase(Phase::Thinking);
    // The judgement runs on a copy of the action, which may outlive this model; its outcome is
    // applied only while the model exists (the screen may have closed meanwhile).
    const auto ask = std::make_shared<std::function<QCoro::Task<WhyOutcome>(const QString &)>>(m_screen.actions.ask);
    // The lambda holds on to the function object, so captures that the coroutine reads stay valid
    // while it is suspended.
    QCoro::connect((*ask)(m_text), this, [this, ask](const WhyOutcome &outcome) { answer(outcome); });
}

void WhyPromptModel::answer(const WhyOutcome &outcome)
{
    if (const auto *verdict = std::get_if<WhyVerdict>(&outcome)) {
        // Stored before setPhase(), whose signal makes the views read reply and allowedLine from
        // it.
        m_verdict = *verdict;
        setPhase(verdict->allow ? Phase::Allowed : Phase::Denied);
    } else {
        m_noProvider = std::holds_alternative<WhyNoProvider>(outcome);
        setPhase(Phase::Fallback);
    }
}

void WhyPromptModel::go()
{
    if (m_phase != Phase::Allowed)
        return;
    // A copy: the unlock closes the screen, which deletes this model.
    if (const auto allow = m_screen.actions.allow)
        allow(m_text, m_verdict.minutes);
}

void WhyPromptModel::request(const ReasonAction &action)
{
    // A copy, since the parameter refers into m_screen, which goes away if the action closes the
    // screen.
    const ReasonAction run = action;
    QPointer<WhyPromptModel> self(this);
    // A missing action counts as refused, just like one that returns false.
    const bool granted = run && run(m_text);
    if (self)
        self->setRejected(!granted);
}

void WhyPromptModel::joker()
{
    request(m_screen.actions.useJoker);
}

void WhyPromptModel::emergency()
{
    request(m_screen.actions.useEmergency);
}

void WhyPromptModel::close()
{
    if (const PlainAction run = m_screen.actions.close)
        run();
}

#include "moc_WhyPromptModel.cpp"
