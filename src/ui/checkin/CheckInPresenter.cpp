/*
 * Carries the check-in ritual from offer to take-down, with `m_nudge` as the shared record of
 * where it stands. `userShowedUp` asks the nudge for leave and gives the engine callbacks for the
 * buttons, for Escape and for the end. `observe` runs queued after changes of the state or the
 * pane and takes the ritual down when the nudge calls for it. Each step changes a copy of the
 * nudge and stores it through `setNudge`, which signals only a real difference. Until `start` has
 * run, nothing is presented.
 */
#include "checkin/CheckInPresenter.h"

#include "Clock.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "state/AppState.h"
#include "transitions/FeierabendStatus.h"
#include "transitions/OverlayController.h"
#include "transitions/TransitionEngine.h"

#include <QPointer>

#include <utility>

CheckInPresenter::CheckInPresenter(Options options, QObject *parent)
    : QObject(parent)
    , m_state(*options.state)
    , m_clock(*options.clock)
    , m_engine(*options.engine)
    , m_overlay(*options.overlay)
    , m_status(*options.status)
    , m_windowModel(*options.windowModel)
    , m_navigation(*options.navigation)
{ }

void CheckInPresenter::start()
{
    if (m_started)
        return;
    m_started = true;
    // The baseline for `observe`: only what differs from these two values later counts as a
    // change.
    m_seenNeedsCheckIn = m_state.needsCheckIn();
    m_seenPane = m_windowModel.pane();
    // Whether a check-in is due follows the settings, today's check-in and the day of `now`.
    connect(&m_state, &AppState::settingsChanged, this, &CheckInPresenter::scheduleObservation);
    connect(&m_state, &AppState::checkInChanged, this, &CheckInPresenter::scheduleObservation);
    connect(&m_state, &AppState::nowChanged, this, &CheckInPresenter::scheduleObservation);
    connect(&m_state, &AppState::calendarChanged, this, &CheckInPresenter::scheduleObservation);
    connect(&m_windowModel, &MainWindowModel::paneChanged, this, &CheckInPresenter::scheduleObservation);
}

void CheckInPresenter::userShowedUp()
{
    const bool blocked
        = m_engine.presented() || m_status.lock() || m_navigation.isShowing(DayView::Destination::CheckIn);
    if (!m_started)
        return;
    if (!m_nudge.mayPresent(m_state.needsCheckIn(), blocked, m_clock.now()))
        return;
    // Stored as presented before the engine is called, so a callback that runs during that call
    // already finds the new nudge.
    CheckInNudge next = m_nudge;
    next.presented();
    setNudge(next);

    // The engine holds these callbacks and may run them after the presenter is gone, so each one
    // tests a guarded pointer first.
    QPointer<CheckInPresenter> self(this);
    Screen::Ritual ritual;
    ritual.kind = Screen::Ritual::Kind::CheckIn;
    ritual.primary = [self] {
        if (self)
            self->checkIn();
    };
    ritual.secondary = [self] {
        if (self)
            self->later();
    };
    ritual.adjust = [self] {
        if (!self)
            return;
        // Put off before the pane opens, so the observation that the pane change queues finds the
        // nudge already updated.
        self->later();
        self->m_navigation.open(DayView::Destination::CheckIn);
    };
    m_engine.presentCheckIn(
        [self] {
            if (self)
                self->later();
        },
        [self] {
            // Whatever ended the ritual; after an answer the nudge is no longer visible.
            if (!self)
                return;
            CheckInNudge ended = self->m_nudge;
            ended.ended(self->m_clock.now());
            self->setNudge(ended);
        },
        std::move(ritual));
}

void CheckInPresenter::later()
{
    // The nudge is stored before the ritual is hidden, so the end callback builds on the put-off
    // nudge instead of overwriting it with an older one.
    CheckInNudge next = m_nudge;
    next.putOff(m_clock.now());
    setNudge(next);
    hideRitual();
}

void CheckInPresenter::checkIn()
{
    // Cleared before the ritual goes, so its end finds an answer and sets no quiet time.
    CheckInNudge next = m_nudge;
    next.reset();
    setNudge(next);
    hideRitual();
    m_state.checkInNow();
}

void CheckInPresenter::scheduleObservation()
{
    // Queued, so the pass sees the values after the change, and once for a burst of changes.
    if (std::exchange(m_observationQueued, true))
        return;
    QMetaObject::invokeMethod(this, &CheckInPresenter::observe, Qt::QueuedConnection);
}

void CheckInPresenter::observe()
{
    // Cleared first, so a change that arrives during this pass queues another one.
    m_observationQueued = false;
    const bool needsCheckIn = m_state.needsCheckIn();
    const DayView::Destination pane = m_windowModel.pane();
    // The state notifies far more than these two answers change (every clock tick moves `now`).
    if (needsCheckIn == m_seenNeedsCheckIn && pane == m_seenPane)
        return;
    m_seenNeedsCheckIn = needsCheckIn;
    m_seenPane = pane;
    CheckInNudge next = m_nudge;
    // Gets the new nudge and the decision in one call; the nudge is stored before hiding, as in
    // `later`.
    const bool takeDown = next.observed(needsCheckIn, pane == DayView::Destination::CheckIn, m_clock.now());
    setNudge(next);
    if (takeDown)
        hideRitual();
}

void CheckInPresenter::setNudge(const CheckInNudge &nudge)
{
    if (nudge == m_nudge)
        return;
    m_nudge = nudge;
    Q_EMIT nudgeChanged();
}

void CheckInPresenter::hideRitual()
{
    const auto &presented = m_engine.presented();
    if (presented && presented->kind == OverlayRequest::Kind::CheckIn)
        m_overlay.hide();
}

#include "moc_CheckInPresenter.cpp"
