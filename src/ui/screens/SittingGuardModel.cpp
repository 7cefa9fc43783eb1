/*
 * Turns the details of one sitting into display data: a label with the current time, a title, a
 * body text, and a strip with its legend. The screen value is moved in at construction and not
 * changed afterwards, so body, strip and legend stay fixed, while the clock and the health state
 * only trigger rereads of label and title. The two buttons run the actions that came with the
 * screen.
 */
#include "screens/SittingGuardModel.h"

#include "screens/SittingBar.h"
#include "state/AppState.h"

#include <QVariantMap>

using namespace Qt::StringLiterals;

SittingGuardModel::SittingGuardModel(
    Screen::SittingGuard screen, OverlayClock *clock, ScreenContext context, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_clock(clock)
    , m_context(std::move(context))
{
    // The label's time of day is read again each second.
    if (m_clock)
        connect(m_clock, &OverlayClock::elapsedChanged, this, &SittingGuardModel::clockChanged);
    if (AppState *state = m_context.state)
        connect(state, &AppState::healthChanged, this, &SittingGuardModel::titleChanged);
}

QString SittingGuardModel::label() const
{
    return m_context.engines(u"engines.sitting.label %@"_s, { m_context.time(m_context.now()) });
}

QString SittingGuardModel::title() const
{
    const bool sick = m_context.state && m_context.state->health().status.isSick();
    return sick ? m_context.engines(u"engines.sitting.titleSick"_s) : m_context.engines(u"engines.sitting.title"_s);
}

QString SittingGuardModel::body() const
{
    const int seconds = m_screen.info.seconds;
    const QVariantList arguments { m_screen.appName, SittingBar::duration(seconds) };
    // The switch lies at exactly one hour: 3599 seconds still take the minutes text, 3600 the
    // hours text.
    return seconds < 3600 ? m_context.engines(u"engines.sitting.bodyMinutes %@ %@"_s, arguments)
                          : m_context.engines(u"engines.sitting.bodyHours %@ %@"_s, arguments);
}

QVariantList SittingGuardModel::pieces() const
{
    const QStringList order = SittingBar::order(m_screen.info.segments);
    const QList<double> widths = SittingBar::widths(m_screen.info.segments, stripWidth);
    QVariantList result;
    // The index reads widths and segments side by side, so this relies on one width per segment in
    // the same sequence.
    for (qsizetype i = 0; i < widths.size(); ++i) {
        result.append(QVariantMap { { u"width"_s, widths[i] },
            { u"colorIndex"_s, SittingBar::colorIndex(order, m_screen.info.segments[i].bundleID) } });
    }
    return result;
}

QVariantList SittingGuardModel::legend() const
{
    // Built from the same segments as in pieces(), so a legend entry has the colour index of its
    // stretches.
    const QStringList order = SittingBar::order(m_screen.info.segments);
    QVariantList result;
    for (const QString &id : order) {
        // An application without a known name is listed under its identifier.
        result.append(QVariantMap { { u"name"_s, m_screen.segmentNames.value(id, id) },
            { u"colorIndex"_s, SittingBar::colorIndex(order, id) } });
    }
    return result;
}

void SittingGuardModel::pause()
{
    // A copy: the break closes the screen, which deletes this model.
    if (const PlainAction run = m_screen.actions.pause)
        run();
}

void SittingGuardModel::later()
{
    if (const PlainAction run = m_screen.actions.later)
        run();
}

#include "moc_SittingGuardModel.cpp"
