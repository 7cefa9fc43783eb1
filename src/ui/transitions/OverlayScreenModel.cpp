/*
 * Flattens the different screen types into one kind string and a table of named callbacks that a
 * view can run. The constructor visits the content once and registers the buttons through add and
 * addReason, so the order of those calls is the order of actions(). trigger looks a name up and
 * runs its callback. A callback may delete this model, so no member is touched after one that was
 * accepted.
 */
#include "transitions/OverlayScreenModel.h"

using namespace Qt::StringLiterals;

namespace {

// Inherits from one lambda per screen type and joins their call operators into one overload set,
// from which std::visit picks by type. A screen type that no lambda accepts fails to compile.
template<class... Ts> struct Overloaded : Ts...
{
    using Ts::operator()...;
};
// Lets the compiler deduce the lambdas' types from the braced list, since they have no names to
// write out.
template<class... Ts> Overloaded(Ts...) -> Overloaded<Ts...>;

} // namespace

OverlayScreenModel::OverlayScreenModel(const ScreenContent &screen, OverlayClock *clock, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
{
    std::visit(Overloaded {
                   [this](const Screen::BlockStart &s) {
                       m_kind = u"blockStart"_s;
                       // The model passes the block that ended, when there is one.
                       if (const auto previous = s.info.previous) {
                           // The lambdas capture the callback and previous by value, because the
                           // screen reference need not outlive the constructor.
                           add(u"done"_s, [a = s.actions.done, previous] { a(*previous); });
                           add(u"restTomorrow"_s, [a = s.actions.restTomorrow, previous] { a(*previous); });
                           add(u"replan"_s, [a = s.actions.replan, previous] { a(*previous); });
                       }
                       add(u"close"_s, s.close);
                   },
                   [this](const Screen::Escalation &s) {
                       m_kind = u"escalation"_s;
                       add(u"away"_s, s.onAway);
                   },
                   [this](const Screen::PostponeLimit &s) {
                       m_kind = u"postponeLimit"_s;
                       add(u"doNow"_s, [a = s.actions.doNow, item = s.item] { a(item); });
                       add(u"handToAgent"_s, [a = s.actions.handToAgent, item = s.item] { a(item); });
                       add(u"strike"_s, [a = s.actions.strike, item = s.item] { a(item); });
                   },
                   [this](const Screen::SittingGuard &s) {
                       m_kind = u"sittingGuard"_s;
                       add(u"pause"_s, s.actions.pause);
                       add(u"later"_s, s.actions.later);
                   },
                   [this](const Screen::Ritual &s) {
                       // One type serves both rituals, and any kind other than CheckIn becomes
                       // checkout.
                       m_kind = s.kind == Screen::Ritual::Kind::CheckIn ? u"checkIn"_s : u"checkout"_s;
                       add(u"primary"_s, s.primary);
                       add(u"secondary"_s, s.secondary);
                       add(u"adjust"_s, s.adjust);
                   },
                   [this](const Screen::Feierabend &s) {
                       m_kind = u"feierabend"_s;
                       addReason(u"joker"_s, s.actions.useJoker);
                       addReason(u"emergency"_s, s.actions.useEmergency);
                       add(u"close"_s, s.actions.closeScreen);
                   },
                   [this](const Screen::WhyPrompt &s) {
                       m_kind = u"whyPrompt"_s;
                       addReason(u"joker"_s, s.actions.useJoker);
                       addReason(u"emergency"_s, s.actions.useEmergency);
                       add(u"close"_s, s.actions.close);
                   },
               },
        screen);
}

// An unset callback adds neither a name nor an entry, so a view shows no button for it. The
// wrapper ignores the reason, which gives both sorts of action the same signature.
void OverlayScreenModel::add(const QString &name, std::function<void()> action)
{
    if (!action)
        return;
    m_names.append(name);
    m_actions.insert(name, [action = std::move(action)](const QString &) { action(); });
}

void OverlayScreenModel::addReason(const QString &name, std::function<bool(const QString &)> action)
{
    if (!action)
        return;
    // One reason action is enough to set this for the whole screen; if all of them are unset, it
    // stays false.
    m_takesReason = true;
    m_names.append(name);
    m_actions.insert(name, [this, action = std::move(action)](const QString &reason) {
        const bool refused = !action(reason);
        // The action may have closed the screen and with it this model: only a refusal stays.
        if (refused && !std::exchange(m_rejected, true))
            Q_EMIT rejectedChanged();
    });
}

void OverlayScreenModel::trigger(const QString &name, const QString &reason)
{
    // A copy: the action may close the screen, which deletes this model.
    const auto action = m_actions.value(name);
    // An unknown name yields an empty function from value() and is ignored.
    if (action)
        action(reason);
}
