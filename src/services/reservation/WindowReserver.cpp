/*
 * Turns window events into delayed, batched moves. Events collect ids in m_pending, or in
 * m_secondLooks when they answer a resize just requested; each such event restarts the debounce,
 * and flushPending() hands the ids to apply() and secondLook(). A pass that changed a width also
 * starts a second timer, so a window that never answers is still looked at again. Layout changes
 * and entering Active skip the debounce and go through applyAll(). Windows are moved only while
 * Active: activate() makes the connections, and stop() drops them with both timers and the id
 * sets.
 */
#include "reservation/WindowReserver.h"

#include "Clock.h"
#include "sidebar/FrameCalculator.h"

#include <QRectF>

WindowReserver::WindowReserver(
    ClientWindows *windows, TimerSource &timers, const Clock &clock, StripProvider strip, QObject *parent)
    : QObject(parent)
    , m_windows(windows)
    , m_timers(timers)
    , m_clock(clock)
    , m_strip(std::move(strip))
{
    // Availability stands in for a permission: when a window manager comes (or goes), a waiting
    // reserver looks again.
    if (m_windows) {
        // This connection is not in m_watches, so it outlives stop(). It acts only from
        // Unavailable: after a plain stop() the state is Idle, and a returning window manager
        // changes nothing until start() is called.
        connect(m_windows, &ClientWindows::availableChanged, this, [this](bool available) {
            if (available && m_state == State::Unavailable)
                activate();
        });
    }
}

WindowReserver::~WindowReserver() = default;

void WindowReserver::setState(State state)
{
    if (m_state == state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void WindowReserver::start()
{
    if (m_state == State::Active)
        return;
    if (m_windows && m_windows->available())
        activate();
    else
        setState(State::Unavailable);
}

void WindowReserver::activate()
{
    // apply() does nothing unless the state is Active, so this must come before the closing
    // applyAll().
    setState(State::Active);
    m_windows->setFollowing(true);
    m_watches.append(connect(m_windows, &ClientWindows::windowsChanged, this, [this](const QList<quint32> &ids) {
        for (quint32 id : ids) {
            if (m_resized.remove(id))
                m_secondLooks.insert(id);
            else
                m_pending.insert(id);
        }
        restartDebounce();
    }));
    // An activated window is looked at even when it is our own (the day window).
    m_watches.append(connect(m_windows, &ClientWindows::activated, this, [this](quint32 id) {
        m_pending.insert(id);
        restartDebounce();
    }));
    m_watches.append(connect(m_windows, &ClientWindows::layoutChanged, this, &WindowReserver::applyAll));
    m_watches.append(connect(m_windows, &ClientWindows::availableChanged, this, [this](bool available) {
        if (!available) {
            // stop() ends in Idle, so Unavailable has to be set after it, or the constructor's
            // connection would not activate again. Listeners see both changes.
            stop();
            setState(State::Unavailable);
        }
    }));
    applyAll();
}

void WindowReserver::stop()
{
    for (const QMetaObject::Connection &watch : std::as_const(m_watches))
        disconnect(watch);
    m_watches.clear();
    if (m_windows)
        m_windows->setFollowing(false);
    m_debounce.reset();
    m_answerWait.reset();
    m_pending.clear();
    m_resized.clear();
    m_secondLooks.clear();
    setState(State::Idle);
}

void WindowReserver::restartDebounce()
{
    // Replacing the timer counts the quiet time from the latest event: with events at 0 and 150 ms
    // the flush is due at 350 ms.
    m_debounce = m_timers.singleShot(quietTime, [this] { flushPending(); });
}

void WindowReserver::flushPending()
{
    // While a button is held both id sets stay as they are, and the question is asked again after
    // another quiet time.
    if (m_windows->buttonsDown()) {
        restartDebounce();
        return;
    }
    // awaitAnswers() takes a null m_debounce to mean that no flush is coming, so the fired timer
    // must be cleared.
    m_debounce.reset();
    const QSet<quint32> pending = std::exchange(m_pending, {});
    const QSet<quint32> again = std::exchange(m_secondLooks, {});
    // An empty list must not reach apply(), where it stands for every window, as in applyAll().
    if (!pending.isEmpty())
        apply(pending.values(), true);
    if (!again.isEmpty())
        secondLook(again.values());
}

void WindowReserver::awaitAnswers()
{
    m_answerWait = m_timers.singleShot(quietTime, [this] {
        m_answerWait.reset();
        m_secondLooks.unite(std::exchange(m_resized, {}));
        // A debounce already running flushes them with the rest.
        if (!m_debounce)
            flushPending();
    });
}

void WindowReserver::applyAll()
{
    if (m_state == State::Active)
        apply({}, false);
}

namespace {

QList<QRectF> floating(const QList<QRect> &rects)
{
    QList<QRectF> list;
    list.reserve(rects.size());
    for (const QRect &rect : rects)
        list.append(QRectF(rect));
    return list;
}

} // namespace

void WindowReserver::apply(const QList<quint32> &ids, bool includeOwn)
{
    if (m_state != State::Active)
        return;
    const QRect strip = m_strip ? m_strip() : QRect();
    const QList<QRectF> screens = floating(m_windows->monitors());
    if (strip.isEmpty() || screens.isEmpty())
        return;
    // At a ratio of 1.5 the 320 by 200 points become 480 by 300 root pixels.
    const QSizeF minSize = QSizeF(minimumSize) * m_ratio;
    const double now = double(m_clock.monotonicMs()) / 1000.0;
    QList<std::pair<ClientWindow, QRect>> frames;
    QList<quint32> touched;
    for (const ClientWindow &window : m_windows->clients(ids)) {
        if (!window.normal || window.minimized || window.fullScreen || (window.own && !includeOwn))
            continue;
        const auto target
            = FrameCalculator::targetFrame(QRectF(window.frame), QRectF(strip), screens, minSize, window.resizable);
        // The limiter is asked last, so a window that needs no move uses up none of its allowance.
        if (!target || !m_limiter.allow(QString::number(window.id), now))
            continue;
        const QRect frame = target->toAlignedRect();
        frames.append({ window, frame });
        touched.append(window.id);
        // Noted before setFrames(), so that an answer arriving during that call is already
        // recognised. A pure move keeps its width and needs no second look.
        if (frame.width() != window.frame.width())
            m_resized.insert(window.id);
    }
    if (frames.isEmpty())
        return;
    m_windows->setFrames(frames);
    Q_EMIT moved(touched);
    if (!m_resized.isEmpty())
        awaitAnswers();
}

void WindowReserver::secondLook(const QList<quint32> &ids)
{
    if (m_state != State::Active)
        return;
    const QRect strip = m_strip ? m_strip() : QRect();
    const QList<QRectF> screens = floating(m_windows->monitors());
    if (strip.isEmpty() || screens.isEmpty())
        return;
    const QSizeF minSize = QSizeF(minimumSize) * m_ratio;
    QList<std::pair<ClientWindow, QRect>> frames;
    for (const ClientWindow &window : m_windows->clients(ids)) {
        if (!window.normal || window.minimized || window.fullScreen)
            continue;
        // Only a move now: whatever width the application kept, it goes beside the strip.
        const auto target = FrameCalculator::targetFrame(QRectF(window.frame), QRectF(strip), screens, minSize, false);
        // The target gives only the corner; the size is the one the window has now. Nothing enters
        // m_resized here, so a second look never leads to a third.
        if (target)
            frames.append({ window, QRect(target->toAlignedRect().topLeft(), window.frame.size()) });
    }
    if (!frames.isEmpty()) {
        m_windows->setFrames(frames);
        QList<quint32> touched;
        for (const auto &frame : std::as_const(frames))
            touched.append(frame.first.id);
        Q_EMIT moved(touched);
    }
}

#include "moc_WindowReserver.cpp"
