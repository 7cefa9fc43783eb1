/*
 * Chooses the ritual's texts, pose and buttons from the kind of screen and from what its caller
 * supplied. A check-out that can no longer be extended gets its own set of texts. Pose and time
 * are cached at construction and compared again whenever the state's time moves, so the view is
 * notified only of a visible change. Button presses run the caller's actions.
 */
#include "screens/RitualModel.h"

#include "kit/Texts.h"
#include "state/AppState.h"
#include "weekly/GoalText.h"

using namespace Qt::StringLiterals;

// The pose and time are computed from m_screen and m_context, so those members must stay declared
// first.
RitualModel::RitualModel(Screen::Ritual screen, ScreenContext context, bool translucent, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_context(std::move(context))
    , m_translucent(translucent)
    , m_mascot(currentMascot())
    , m_time(m_context.time(m_context.now()))
{
    // Without a state nothing moves the clock, and the pose and time keep their first values.
    if (AppState *state = m_context.state)
        connect(state, &AppState::nowChanged, this, &RitualModel::followClock);
}

void RitualModel::followClock()
{
    QString mascot = currentMascot();
    QString time = m_context.time(m_context.now());
    // One signal covers both values, so either change is enough to send it.
    if (mascot == m_mascot && time == m_time)
        return;
    m_mascot = std::move(mascot);
    m_time = std::move(time);
    Q_EMIT clockChanged();
}

QString RitualModel::ui(const QString &key, const QVariantList &arguments) const
{
    return m_context.texts ? m_context.texts->L(key, arguments) : key;
}

QString RitualModel::currentMascot() const
{
    // Praise decides the pose before the kind of ritual does, at any hour. Next comes the
    // check-out, whose pose depends on whether it can be extended; only a check-in looks at the
    // hour.
    if (m_screen.praise)
        return u"ziel"_s;
    if (!checkIn())
        return m_screen.canExtend ? u"feierabend"_s : u"abend"_s;
    // Before nine the morning pose.
    const QDateTime now = m_context.now();
    // The fallback drops the minutes, which changes nothing because only the whole hour is
    // compared below.
    const int minute
        = m_context.state ? m_context.state->calendar().minuteOfDay(now) : now.toLocalTime().time().hour() * 60;
    // Integer division: 8:59 is minute 539 and gives 8, still morning; 9:00 is 540 and gives 9.
    return minute / 60 > 8 ? u"checkin"_s : u"morgen"_s;
}

QString RitualModel::eyebrow() const
{
    return checkIn() ? ui(u"checkin.prompt.title"_s) : m_context.engines(u"engines.pill.feierabend"_s);
}

QString RitualModel::title() const
{
    if (checkIn())
        return ui(u"checkin.full.title"_s);
    return again() ? m_context.engines(u"engines.checkout.again.title"_s)
                   : m_context.engines(u"engines.checkout.title"_s);
}

QString RitualModel::sub() const
{
    if (checkIn())
        return ui(u"checkin.full.sub"_s);
    return again() ? m_context.engines(u"engines.checkout.again.sub"_s) : m_context.engines(u"engines.checkout.sub"_s);
}

QString RitualModel::praiseLine() const
{
    if (!m_screen.praise)
        return {};
    UiTexts texts;
    // The lookup captures this model and is used within this call. It goes through ui(), so
    // without texts the keys themselves appear.
    texts.lookup = [this](const QString &key, const QVariantList &arguments) { return ui(key, arguments); };
    texts.locale = m_context.texts ? m_context.texts->locale() : QLocale();
    return PraiseText::line(*m_screen.praise, texts);
}

QString RitualModel::primaryLabel() const
{
    if (checkIn())
        return ui(u"checkin.hint.start"_s);
    return again() ? m_context.engines(u"engines.checkout.again.button"_s)
                   : m_context.engines(u"engines.checkout.now"_s);
}

QString RitualModel::secondaryLabel() const
{
    // The label depends on the action: without one it is empty, and the view shows no second
    // button.
    if (!m_screen.secondary)
        return {};
    return checkIn() ? ui(u"checkin.hint.later"_s) : m_context.engines(u"engines.checkout.extend"_s);
}

QString RitualModel::adjustLabel() const
{
    return m_screen.adjust ? ui(u"checkin.adjust"_s) : QString();
}

void RitualModel::primary()
{
    // Copies: each action may close the screen, which deletes this model.
    if (const PlainAction run = m_screen.primary)
        run();
}

void RitualModel::secondary()
{
    // Copied for the same reason as in primary(); a missing action is skipped.
    if (const PlainAction run = m_screen.secondary)
        run();
}

void RitualModel::adjust()
{
    if (const PlainAction run = m_screen.adjust)
        run();
}

#include "moc_RitualModel.cpp"
