/*
 * Turns a block-start screen's data into the strings and numbers its QML view shows, and passes
 * the user's choices back through the callbacks that came with it. The block data is the model's
 * own copy and stays fixed; only the countdown, the goal line and the resolution announce changes.
 * Clock ticks and goal changes are relayed as signals, and the getters work out their values
 * afresh on each read. Settling the previous block is one-way: the first resolution is stored,
 * announced and then handed to its action.
 */
#include "screens/BlockStartModel.h"

#include "kit/Texts.h"
#include "state/AppState.h"
#include "weekly/GoalMatch.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QDateTime endOf(const PlanItem &item)
{
    // Durations are in seconds and may have fractions, so the end is rounded to the nearest
    // millisecond: 1500 gives 1500000 ms, 25 minutes after the start.
    return item.start.addMSecs(qint64(std::llround(item.duration * 1000)));
}

} // namespace

BlockStartModel::BlockStartModel(Screen::BlockStart screen, OverlayClock *clock, ScreenContext context, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_clock(clock)
    , m_context(std::move(context))
{
    if (m_clock)
        connect(m_clock, &OverlayClock::elapsedChanged, this, &BlockStartModel::clockChanged);
    // The goal line depends on both the goals and the purposes given to blocks, so a change to
    // either makes it stale.
    if (AppState *state = m_context.state) {
        connect(state, &AppState::goalsChanged, this, &BlockStartModel::goalLineChanged);
        connect(state, &AppState::blockPurposesChanged, this, &BlockStartModel::goalLineChanged);
    }
}

QString BlockStartModel::category() const
{
    return Json::rawValue(m_screen.info.item.category);
}

QString BlockStartModel::startTime() const
{
    return m_context.time(m_screen.info.item.start);
}

QString BlockStartModel::subtitle() const
{
    const PlanItem &item = m_screen.info.item;
    // Whole minutes, rounded down: 1530 seconds reads as 25, while the end time beside it is
    // computed from the full duration.
    const auto minutes = qint64(item.duration / 60);
    const QString base
        = m_context.engines(u"engines.start.duration %lld %@"_s, { minutes, m_context.time(endOf(item)) });
    QString slogan;
    switch (item.category) {
    case Category::Body:
        slogan = m_context.engines(u"engines.slogan.body"_s);
        break;
    case Category::Family:
        slogan = m_context.engines(u"engines.slogan.family"_s);
        break;
    case Category::Pause:
        slogan = m_context.engines(u"engines.slogan.pause"_s);
        break;
    // Other categories have no slogan, and returning here also leaves out the separating dot.
    default:
        return base;
    }
    return base + u" \u00b7 "_s + slogan;
}

QString BlockStartModel::goalLine() const
{
    const AppState *state = m_context.state;
    if (!state || !m_context.texts)
        return {};
    const auto goal = GoalMatch::goal(m_screen.info.item, state->goals(), state->blockPurposes());
    return goal ? m_context.texts->L(u"goal.for"_s, { goal->title, goal->percent }) : QString();
}

QString BlockStartModel::previousTitle() const
{
    return m_screen.info.previous ? m_screen.info.previous->title : QString();
}

QString BlockStartModel::previousSpan() const
{
    if (!m_screen.info.previous)
        return {};
    const PlanItem &previous = *m_screen.info.previous;
    return m_context.time(previous.start) + u'\u2013' + m_context.time(endOf(previous));
}

QString BlockStartModel::nextLine() const
{
    if (!m_screen.info.next)
        return {};
    return m_context.engines(
        u"engines.start.next %@ %@"_s, { m_context.time(m_screen.info.next->start), m_screen.info.next->title });
}

int BlockStartModel::remaining() const
{
    return m_clock ? m_clock->remaining() : 0;
}

double BlockStartModel::ringFraction() const
{
    // A total below one second would divide by zero or turn the fraction negative, so the ring is
    // empty then. Otherwise 15 seconds left of 60 give 0.25, and a remainder above the total is
    // held at 1.
    const int total = m_screen.info.totalSeconds;
    if (total < 1)
        return 0;
    return std::clamp(double(remaining()) / total, 0.0, 1.0);
}

bool BlockStartModel::goEnabled() const
{
    // Stays false until three seconds have elapsed on the clock, and without a clock altogether.
    return m_clock && m_clock->elapsed() >= 3;
}

QString BlockStartModel::resolution() const
{
    if (!m_resolution)
        return {};
    switch (*m_resolution) {
    case Resolution::Done:
        return u"done"_s;
    case Resolution::Tomorrow:
        return u"tomorrow"_s;
    case Resolution::Replanned:
        return u"replanned"_s;
    }
    return {};
}

QString BlockStartModel::resolvedText() const
{
    if (!m_resolution)
        return {};
    switch (*m_resolution) {
    case Resolution::Done:
        return m_context.engines(u"engines.start.resolved.done"_s);
    case Resolution::Tomorrow:
        return m_context.engines(u"engines.start.resolved.tomorrow"_s);
    case Resolution::Replanned:
        return m_context.engines(u"engines.start.resolved.replanned"_s);
    }
    return {};
}

void BlockStartModel::resolve(Resolution resolution)
{
    // The first choice stands. As it is stored before the signal and the action run, a further
    // call made from either of them ends here.
    if (m_resolution || !m_screen.info.previous)
        return;
    // Shown first, then applied: the action may change the plan and with it much else.
    m_resolution = resolution;
    Q_EMIT resolutionChanged();
    const PlanItem previous = *m_screen.info.previous;
    const BlockStartActions &actions = m_screen.actions;
    const ItemCallback &action = resolution == Resolution::Done
        ? actions.done
        : (resolution == Resolution::Tomorrow ? actions.restTomorrow : actions.replan);
    // With no callback set, the block still shows as settled.
    if (action)
        action(previous);
}

// Takes the same words that resolution() returns; any other word leaves the block unsettled.
void BlockStartModel::resolve(const QString &resolution)
{
    if (resolution == u"done"_s)
        resolve(Resolution::Done);
    else if (resolution == u"tomorrow"_s)
        resolve(Resolution::Tomorrow);
    else if (resolution == u"replanned"_s)
        resolve(Resolution::Replanned);
}

// Checks neither goEnabled() nor the resolution, so holding the button back during the first
// seconds is up to the view.
void BlockStartModel::close()
{
    // A copy: closing deletes the screen and this model with it.
    if (const PlainAction close = m_screen.close)
        close();
}

#include "moc_BlockStartModel.cpp"
