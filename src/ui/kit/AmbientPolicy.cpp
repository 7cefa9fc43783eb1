/*
 * Works out for each window whether someone is looking at it, and holds the ambient animations of
 * all windows while the user is away. Window events feed an AmbientWatch, whose update() derives
 * both flags afresh and reports a change of watched to the policy, which then starts or stops its
 * idle check. A change of away travels the other way: setAway() has every watch update itself.
 */
#include "kit/AmbientPolicy.h"

#include "WindowSystem.h"
#include "kit/EngineObjects.h"

#include <QEvent>

#include <algorithm>

AmbientWatch::AmbientWatch(QWindow &window, AmbientPolicy &policy)
    : QObject(&policy)
    , m_window(&window)
    , m_policy(policy)
{
    m_grace.setSingleShot(true);
    m_grace.setTimerType(Qt::CoarseTimer);
    connect(&m_grace, &QTimer::timeout, this, &AmbientWatch::graceEnded);
    connect(&window, &QWindow::activeChanged, this, &AmbientWatch::update);
    connect(&window, &QWindow::visibleChanged, this, [this] {
        // A hidden window has no pointer over it; it gets no Leave on the way out.
        if (m_window && !m_window->isVisible())
            m_pointerInside = false;
        update();
    });
    window.installEventFilter(this);
}

bool AmbientWatch::eventFilter(QObject *, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Enter:
        m_pointerInside = true;
        inputArrived();
        break;
    case QEvent::Leave:
        m_pointerInside = false;
        update();
        break;
    case QEvent::MouseMove:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        inputArrived();
        break;
    default:
        break;
    }
    // The filter only listens; returning false lets the window handle the event as usual.
    return false;
}

void AmbientWatch::inputArrived()
{
    m_sinceInput.start();
    m_recentInput = true;
    if (!m_grace.isActive())
        m_grace.start(AmbientPolicy::inputGrace);
    // Input means the user is here, whatever the last idle reading said (the desktop's word of
    // the input may come a moment later than the input itself).
    if (m_policy.away())
        m_policy.setAway(m_policy.m_screenSaverActive, false);
    update();
}

void AmbientWatch::graceEnded()
{
    const auto grace = std::chrono::milliseconds(AmbientPolicy::inputGrace).count();
    // Input at 0 s starts the timer; if the last input came at 20 s, the timer fires at 30 s with
    // 10 s elapsed, waits the remaining 20 s and ends the grace at 50 s.
    const qint64 left = grace - m_sinceInput.elapsed();
    if (left > 0) {
        m_grace.start(std::chrono::milliseconds(left));
        return;
    }
    m_recentInput = false;
    update();
}

void AmbientWatch::update()
{
    Facts facts;
    facts.visible = m_window && m_window->isVisible();
    facts.active = m_window && m_window->isActive();
    facts.pointerInside = m_pointerInside;
    facts.recentInput = m_recentInput;
    const bool watched = isWatched(facts);
    const bool live = isLive(facts, m_policy.away());
    const bool watchedChanging = watched != m_watched;
    const bool liveChanging = live != m_live;
    // Both flags are stored before anything is told, because watchChanged() can lead back into
    // this method through checkAway() and setAway().
    m_watched = watched;
    m_live = live;
    if (watchedChanging) {
        Q_EMIT watchedChanged();
        m_policy.watchChanged();
    }
    if (liveChanging)
        Q_EMIT liveChanged();
}

AmbientPolicy::AmbientPolicy(WindowSystem *windowSystem, QObject *parent)
    : QObject(parent)
    , m_windowSystem(windowSystem)
{
    m_awayCheck.setInterval(awayCheck);
    m_awayCheck.setTimerType(Qt::CoarseTimer);
    connect(&m_awayCheck, &QTimer::timeout, this, &AmbientPolicy::checkAway);
}

AmbientPolicy *AmbientPolicy::create(QQmlEngine *, QJSEngine *engine)
{
    return EngineObjects::handOut<AmbientPolicy>(engine);
}

AmbientWatch *AmbientPolicy::watch(QObject *object)
{
    auto *window = qobject_cast<QWindow *>(object);
    if (!window)
        return nullptr;
    if (AmbientWatch *existing = m_watches.value(window))
        return existing;
    auto *watch = new AmbientWatch(*window, *this);
    QJSEngine::setObjectOwnership(watch, QJSEngine::CppOwnership);
    m_watches.insert(window, watch);
    // The window is already being destroyed here, so its pointer serves only as the key. The entry
    // goes before watchChanged() counts, so that losing the last watched window stops the idle
    // check.
    connect(window, &QObject::destroyed, this, [this, window, watch] {
        m_watches.remove(window);
        watch->deleteLater();
        watchChanged();
    });
    // Must follow the insert: if the window is watched from the start, watchChanged() has to find
    // it in the table.
    watch->update();
    return watch;
}

void AmbientPolicy::setScreenSaverActive(bool active)
{
    setAway(active, m_idleAway);
}

void AmbientPolicy::checkAway()
{
    setAway(m_screenSaverActive, m_windowSystem && m_windowSystem->idleFor(awaySeconds));
}

void AmbientPolicy::setAway(bool screenSaver, bool idle)
{
    const bool before = away();
    m_screenSaverActive = screenSaver;
    m_idleAway = idle;
    // Either cause is enough to be away, so when the screen saver goes off while the idle flag is
    // still set, nothing is signalled.
    if (away() == before)
        return;
    Q_EMIT awayChanged();
    for (AmbientWatch *watch : std::as_const(m_watches))
        watch->update();
}

void AmbientPolicy::watchChanged()
{
    const bool anyWatched
        = std::any_of(m_watches.cbegin(), m_watches.cend(), [](const AmbientWatch *watch) { return watch->watched(); });
    if (anyWatched && !m_awayCheck.isActive()) {
        m_awayCheck.start();
        // The last idle reading may date from before the check was stopped, so it is renewed at
        // once instead of after the first interval.
        checkAway();
    } else if (!anyWatched) {
        m_awayCheck.stop();
    }
}

#include "moc_AmbientPolicy.cpp"
