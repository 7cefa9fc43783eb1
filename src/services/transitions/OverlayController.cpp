#include "transitions/OverlayController.h"

#include "transitions/OverlayHost.h"

OverlayController::OverlayController(OverlayHost &host, bool suppressed, QObject *parent)
    : QObject(parent)
    , m_host(host)
    , m_suppressed(suppressed)
{
    // Monotonic and single shot: each second is counted from the end of the previous pass, so
    // the count drifts late, never early, and stops while the computer sleeps.
    m_countdown.setSingleShot(true);
    m_countdown.setTimerType(Qt::PreciseTimer);
    connect(&m_countdown, &QTimer::timeout, this, &OverlayController::countdownPass);
    connect(&m_host, &OverlayHost::screensChanged, this, &OverlayController::rebuildWindows);
}

OverlayController::~OverlayController()
{
    m_countdown.stop();
    m_host.clear();
    delete m_clock;
}

void OverlayController::present(std::optional<int> seconds, PlainAction escape, PlainAction onEnd, ScreenContent screen)
{
    hide();
    m_clock = new OverlayClock(seconds, this);
    m_screen = std::move(screen);
    m_escape = std::move(escape);
    m_onEnd = std::move(onEnd);
    rebuildWindows();
    if (seconds) {
        // The first pass comes after the caller has finished presenting: a countdown of 0
        // closes the screen then, without waiting a second.
        m_secondPassed = false;
        m_countdown.start(0);
    }
}

void OverlayController::hide()
{
    m_countdown.stop();
    PlainAction onEnd = std::exchange(m_onEnd, {});
    const bool showing = isShowing();
    m_host.clear();
    // The closing windows may still read it until they are gone.
    if (m_clock)
        m_clock->deleteLater();
    m_clock = nullptr;
    m_screen.reset();
    m_escape = {};
    // Everything is cleared first, so the end callback may present the next screen.
    if (showing && onEnd)
        onEnd();
}

void OverlayController::show(const PlanItem &item, int countdown)
{
    BlockStartInfo info;
    info.item = item;
    info.secondsRemaining = countdown;
    info.totalSeconds = countdown;
    Screen::BlockStart screen;
    screen.info = info;
    screen.actions = { [](const PlanItem &) {}, [](const PlanItem &) {}, [](const PlanItem &) {} };
    QPointer<OverlayController> self(this);
    screen.close = [self] {
        if (self)
            self->hide();
    };
    present(
        countdown,
        [self, mustDo = item.isMustDo] {
            if (self && self->m_clock && !mustDo && self->m_clock->elapsed() > 2)
                self->hide();
        },
        {}, std::move(screen));
}

void OverlayController::escape()
{
    // A copy: the callback may hide the screen, which clears the one held here.
    if (PlainAction run = m_escape)
        run();
}

void OverlayController::countdownPass()
{
    if (!m_clock)
        return;
    if (std::exchange(m_secondPassed, false))
        m_clock->setElapsed(m_clock->elapsed() + 1);
    if (m_clock->isFinished()) {
        hide();
        return;
    }
    m_secondPassed = true;
    m_countdown.start(1000);
}

void OverlayController::rebuildWindows()
{
    if (!m_clock || !m_screen || m_suppressed) {
        m_host.clear();
        return;
    }
    m_host.show(*m_screen, m_clock, [self = QPointer<OverlayController>(this)] {
        if (self)
            self->escape();
    });
}

#include "moc_OverlayController.cpp"
