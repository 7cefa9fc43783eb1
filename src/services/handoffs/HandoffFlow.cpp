/*
 * Runs a periodic pass that asks for fresh scans, passes the known runs to the notifier and opens
 * the before-break or the resume window. A pass decides on the results of earlier scans, because
 * the scan it asks for arrives later. The keys in m_shownAt, "before:" plus the marker's id and
 * "resume:" plus the item's id, are what keeps a window from opening twice. Handing a task to the
 * agent runs beside the loop and has its own set of item ids under way.
 */
#include "handoffs/HandoffFlow.h"

#include "handoffs/DatedKeys.h"
#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffTrigger.h"
#include "handoffs/RunNotifier.h"
#include "model/PlanItem.h"
#include "state/AppState.h"
#include "support/WallTurn.h"
#include "transitions/TransitionPolicy.h"

#include <QPointer>
#include <QSettings>

using namespace Qt::StringLiterals;

HandoffFlow::HandoffFlow(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    const QDateTime wall = m_options.wallClock();
    if (m_options.defaults) {
        m_shownAt = DatedKeys::read(*m_options.defaults, QLatin1StringView(shownKey));
        // The older form, a list of keys, counts as shown now and goes.
        const QVariant old = m_options.defaults->value(QLatin1StringView(oldShownKey));
        // A key that is already in the newer form keeps its own date, so reading the old list does
        // not lengthen its stay.
        for (const QString &key : old.toStringList()) {
            if (!m_shownAt.contains(key))
                m_shownAt.insert(key, wall);
        }
        if (old.isValid() && m_options.persists)
            m_options.defaults->remove(QLatin1StringView(oldShownKey));
    }
    m_shownAt = HandoffTrigger::pruned(m_shownAt, wall);
    // On each turn of 10 s of the wall clock, with the engine's tick: one wake-up for both.
    m_loop.setSingleShot(true);
    // A coarse timer may be off by 5 %, half a second on a 10 s wait, and would miss the shared
    // turn.
    m_loop.setTimerType(Qt::PreciseTimer);
    // The next wait is armed before the pass, so an early return in tick() cannot end the loop and
    // start() called during a pass still finds the timer active.
    connect(&m_loop, &QTimer::timeout, this, [this] {
        scheduleTick();
        tick();
    });
}

void HandoffFlow::start()
{
    if (m_loop.isActive())
        return;
    if (m_options.notifier)
        m_options.notifier->start();
    scheduleTick();
    tick();
}

void HandoffFlow::scheduleTick()
{
    m_loop.start(WallTurn::untilNext(m_options.now(), std::chrono::seconds(periodSeconds)));
}

void HandoffFlow::tick()
{
    HandoffCoordinator &coordinator = *m_options.coordinator;
    const QDateTime now = m_options.now();
    coordinator.refreshAll(now);
    if (m_options.notifier)
        m_options.notifier->check(coordinator.runs(), now, m_options.quiet && m_options.quiet());

    if (m_options.showBefore && coordinator.marker() && !coordinator.sessions().isEmpty()) {
        const QString key = u"before:"_s + coordinator.marker()->id;
        if (!m_shownAt.contains(key)) {
            markShown(key);
            m_options.showBefore();
        }
    }

    // No resume window while the evening runs.
    const AppState &state = *m_options.state;
    const DaySettings settings = state.health().effective(state.settings());
    const QList<PlanItem> evenings = m_evenings.around(now, settings, m_options.calendar());
    // The end is exclusive: an evening from 18:00 with a duration of 3600 s holds the resume
    // window back until 18:59:59, and a pass at 19:00:00 goes on.
    for (const PlanItem &evening : evenings) {
        if (evening.start <= now && now < evening.start.addSecs(qint64(evening.duration)))
            return;
    }
    if (!m_options.showResume)
        return;
    if (!tryResume(state.plan().items, breakWindowSeconds, now))
        tryResume(evenings, feierabendWindowSeconds, now);
}

bool HandoffFlow::tryResume(const QList<PlanItem> &items, qint64 window, const QDateTime &now)
{
    const auto item = HandoffTrigger::finishedBreak(items, now, TransitionPolicy::awayCategories(), window);
    if (!item)
        return false;
    const QString key = u"resume:"_s + item->id;
    if (m_shownAt.contains(key))
        return false;
    // A later pass opens it once the user is back at the computer.
    if (!m_options.idleFor || m_options.idleFor(activitySeconds))
        return false;
    // With a lead of 600 s, a break that began at 12:00 counts documents created from 11:50 on.
    const QDateTime since = item->start.addSecs(-HandoffCoordinator::leadSeconds);
    // The pass began by asking for a scan; a second one now would read the same folder again.
    if (m_options.coordinator->scannedHandoffs(since).isEmpty())
        return false;
    // Marked just before opening: the refusals above leave the key unset, so a later pass can try
    // the same break again.
    markShown(key);
    m_options.showResume(since);
    return true;
}

void HandoffFlow::markShown(const QString &key)
{
    const QDateTime wall = m_options.wallClock();
    m_shownAt.insert(key, wall);
    m_shownAt = HandoffTrigger::pruned(m_shownAt, wall);
    if (!m_options.persists || !m_options.defaults)
        return;
    DatedKeys::write(*m_options.defaults, QLatin1StringView(shownKey), m_shownAt);
}

void HandoffFlow::handToAgent(const PlanItem &item, std::function<void(bool)> done)
{
    if (m_handingOver.contains(item.id)) {
        if (done)
            done(false);
        return;
    }
    m_handingOver.insert(item.id);
    // The terminal may answer after this object is gone; the plan is then left alone, but `done`
    // still hears the result.
    const QPointer<HandoffFlow> self(this);
    m_options.coordinator->terminal().handOver(
        item, m_options.now(), m_options.calendar(), [self, id = item.id, done = std::move(done)](bool opened) {
            if (self) {
                self->m_handingOver.remove(id);
                // Only a running agent takes the task off the plan.
                if (opened)
                    self->m_options.state->resolveItem(id, PostponeDecision::Agent);
            }
            if (done)
                done(opened);
        });
}

#include "moc_HandoffFlow.cpp"
