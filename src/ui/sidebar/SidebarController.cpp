/*
 * Moves and resizes the docked sidebar panel: it widens under the pointer, collapses again,
 * follows a resize or a dock drag, and settles at an edge of a display. Panel events and outside
 * signals lead to sample, which reads the real pointer, asks SidebarHoverRules for a decision and
 * hands a change to apply. Geometry and opacities travel together as a Look through animate.
 * m_generation ties a finishing step to the move that started it, so a newer move raises it first.
 * While a resize or dock drag runs, hover decisions are suspended.
 */
#include "SidebarController.h"

#include "WindowSystem.h"
#include "kit/Motion.h"
#include "sidebar/DisplayId.h"
#include "sidebar/SidebarHoverRules.h"
#include "sidebar/SidebarUIState.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScreen>
#include <QSettings>
#include <QVariantAnimation>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QString restingWidthKey = u"sidebar.restingWidth"_s;

// A stored width that is missing, zero, not a number or not finite means the default; NaN would
// pass a clamp and give a frame and a strip of NaN.
double storedWidth(const QSettings *defaults)
{
    if (!defaults)
        return SidebarController::defaultWidth;
    bool ok = false;
    const double width = defaults->value(restingWidthKey).toDouble(&ok);
    if (!ok || !std::isfinite(width) || width == 0)
        return SidebarController::defaultWidth;
    // A finite width outside the range is pulled to the nearer limit, so a negative one also ends
    // at defaultWidth.
    return std::clamp(width, SidebarController::defaultWidth, SidebarController::maxWidth);
}

// The dock's curve overshoots a little before it settles.
QEasingCurve settling()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.2, 1.25), QPointF(0.35, 1.0), QPointF(1, 1));
    return curve;
}

// The settling curve lets t pass 1, so the result may go beyond the target: from 100 to 200 at t =
// 1.02 gives 202. Width and height are held at 1 or more, because place ignores an empty
// rectangle.
QRect between(const QRect &from, const QRect &to, double t)
{
    const auto mix = [t](int a, int b) { return int(std::lround(a + (b - a) * t)); };
    return QRect(QPoint(mix(from.left(), to.left()), mix(from.top(), to.top())),
        QSize(std::max(1, mix(from.width(), to.width())), std::max(1, mix(from.height(), to.height()))));
}

// Opacities must not follow the overshoot: from 0 to 1 at t = 1.02 stays 1.
double mixed(double from, double to, double t)
{
    return std::clamp(from + (to - from) * t, 0.0, 1.0);
}

} // namespace

SidebarController::SidebarController(Options options, QObject *parent)
    : QObject(parent)
    , m_options(options)
    , m_restingWidth(storedWidth(options.defaults))
    , m_edge(options.edge)
    , m_displayId(options.displayId)
{
    applyRestingLayout();
    if (m_options.ui) {
        m_options.ui->setEdge(m_edge);
        m_options.ui->setOnQuickAddRequest([this] { requestedQuickAdd(); });
        // The card holds the sidebar wide, and that hold can end away from the sidebar (a click in
        // another application closes a pinned card, the pointer leaves the card elsewhere): the
        // panel hears no leave then, so the pointer is looked at again.
        DetailCardModel *detail = m_options.ui->detail();
        connect(detail, &DetailCardModel::pinnedIDChanged, this, &SidebarController::sampleLater);
        connect(detail, &DetailCardModel::shownIDChanged, this, &SidebarController::sampleLater);
    }
    if (m_options.windowSystem) {
        // A display came, went or changed, or a dock changed its strut: the display is resolved
        // anew, so a sidebar whose display went away returns when it comes back.
        connect(m_options.windowSystem, &WindowSystem::usableAreasChanged, this, [this] {
            // Raising the generation keeps the finishing step of an interrupted animation from
            // running against the new display layout.
            ++m_generation;
            stopAnimation();
            place(frame(m_hover.expanded ? expandedWidth : m_restingWidth));
            reportReservedFrame();
            reopenIfForced();
        });
        // Drawn rounded and translucent only while a compositor runs, which may start or stop.
        connect(m_options.windowSystem, &WindowSystem::compositingChanged, this, [this] {
            const bool translucent = m_panel && m_options.windowSystem->compositing();
            if (translucent != m_translucent) {
                m_translucent = translucent;
                Q_EMIT layoutChanged();
            }
        });
    }
}

SidebarController::~SidebarController()
{
    stopAnimation();
    // The callback captures this object, so it is taken back before the object goes.
    if (m_options.ui)
        m_options.ui->setOnQuickAddRequest({});
}

void SidebarController::setPanel(QWindow *panel)
{
    // The running animation would otherwise carry on with the new panel, using a start and end
    // worked out for the old one. Passing null detaches: the old panel loses the filter and the
    // sidebar stops being translucent.
    stopAnimation();
    if (m_panel)
        m_panel->removeEventFilter(this);
    m_panel = panel;
    const bool translucent = m_panel && m_options.windowSystem && m_options.windowSystem->compositing();
    if (translucent != m_translucent) {
        m_translucent = translucent;
        Q_EMIT layoutChanged();
    }
    if (!m_panel)
        return;
    m_panel->installEventFilter(this);
    place(restingStrip());
}

void SidebarController::setContentWidths(double narrow, double wide)
{
    m_narrowWidth = narrow;
    m_wideWidth = wide;
}

// Sets content, corner radius and opacities for the resting state without moving the panel;
// callers place or animate it themselves. Below wideFrom the narrow content shows, and the hidden
// wide content is already laid out at expandedWidth, ready for the next widening. From wideFrom
// on, that value included, the wide content shows at the resting width itself.
void SidebarController::applyRestingLayout()
{
    const double w = m_restingWidth;
    const bool wide = w >= wideFrom;
    setContentWidths(std::min(w, wideFrom), wide ? w : expandedWidth);
    m_cornerRadius = wide ? wideRadius : narrowRadius;
    m_narrow = Host { !wide, wide ? 0.0 : 1.0 };
    m_wide = Host { wide, wide ? 1.0 : 0.0 };
    Q_EMIT layoutChanged();
    Q_EMIT opacitiesChanged();
}

// Reads what is on screen now, which in the middle of an animation is a state between two ends.
// Without a panel the frame is empty and the panel counts as opaque.
SidebarController::Look SidebarController::currentLook() const
{
    Look look;
    look.frame = m_panel ? m_panel->geometry() : QRect();
    look.panelOpacity = m_panel ? m_panel->opacity() : 1.0;
    look.narrowOpacity = m_narrow.opacity;
    look.wideOpacity = m_wide.opacity;
    return look;
}

void SidebarController::setLook(const Look &look)
{
    place(look.frame);
    if (m_panel && m_panel->opacity() != look.panelOpacity)
        m_panel->setOpacity(look.panelOpacity);
    if (m_narrow.opacity != look.narrowOpacity || m_wide.opacity != look.wideOpacity) {
        m_narrow.opacity = look.narrowOpacity;
        m_wide.opacity = look.wideOpacity;
        Q_EMIT opacitiesChanged();
    }
}

bool SidebarController::animating() const
{
    return m_animation && m_animation->state() == QAbstractAnimation::Running;
}

void SidebarController::stopAnimation()
{
    if (m_animation)
        m_animation->stop(); // deletes it
}

bool SidebarController::reduceMotion() const
{
    return m_options.motion && m_options.motion->reduceMotion();
}

// Replaces any running animation with one from the present look to the given one. The done
// callback runs after the target look is set, and only if m_generation has not changed since the
// call. Callers that start a new state therefore raise the generation before calling, not after.
void SidebarController::animate(
    const Look &to, std::chrono::milliseconds duration, const QEasingCurve &curve, std::function<void()> done)
{
    stopAnimation();
    const quint64 generation = m_generation;
    const auto finish = [this, generation, done = std::move(done)] {
        if (generation == m_generation && done)
            done();
    };
    // With no time to fill or no panel, the look and the callback are both handled before this
    // returns.
    if (duration.count() <= 0 || !m_panel) {
        setLook(to);
        finish();
        return;
    }
    // Taken after the old animation has stopped, so a reversal halfway continues from where the
    // panel is instead of jumping.
    const Look from = currentLook();
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(int(duration.count()));
    animation->setEasingCurve(curve);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    connect(animation, &QVariantAnimation::valueChanged, this, [this, from, to](const QVariant &value) {
        const double t = value.toDouble();
        Look look;
        look.frame = between(from.frame, to.frame, t);
        look.panelOpacity = mixed(from.panelOpacity, to.panelOpacity, t);
        look.narrowOpacity = mixed(from.narrowOpacity, to.narrowOpacity, t);
        look.wideOpacity = mixed(from.wideOpacity, to.wideOpacity, t);
        setLook(look);
    });
    // Only a run to its end finishes; a stopped one (superseded) does not.
    connect(animation, &QVariantAnimation::finished, this, [this, to, finish] {
        // Sets the exact target before the callback, whatever rounding the last step left.
        setLook(to);
        finish();
    });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// An unknown or absent display falls back to the first screen, and to null when there is none. The
// wanted identifier is not overwritten by the fallback, so a later call finds the display again
// once it is back.
QScreen *SidebarController::screen(std::optional<quint32> displayId)
{
    const QList<QScreen *> screens = QGuiApplication::screens();
    if (displayId) {
        for (QScreen *screen : screens) {
            if (DisplayId::of(screen->name()) == *displayId)
                return screen;
        }
    }
    return screens.value(0);
}

QRect SidebarController::frame(double width) const
{
    QScreen *display = screen(m_displayId);
    if (!display)
        return {};
    // The usable area, not availableGeometry: Qt's counts our own strut, and the panel would
    // creep under it.
    const QRect usable = m_options.windowSystem ? m_options.windowSystem->usableArea(display) : display->geometry();
    // A fractional edge is rounded outwards to whole pixels, so the frame never comes out smaller
    // than the geometry asked for. With no display the result above is empty, and place then
    // leaves the panel alone.
    return SidebarGeometry::frame(QRectF(usable), m_edge, width).toAlignedRect();
}

void SidebarController::place(const QRect &frame)
{
    if (m_panel && !frame.isEmpty() && m_panel->geometry() != frame)
        m_panel->setGeometry(frame);
}

void SidebarController::reportReservedFrame()
{
    if (onReservedFrameChange)
        onReservedFrameChange();
}

// Forgets the widened state and the pending recheck but moves nothing. Each caller follows it with
// applyRestingLayout and its own placing, or the state would say collapsed while the panel is
// still wide.
void SidebarController::resetHover()
{
    m_hoverTimer.reset();
    m_hover = SidebarHover { false, std::nullopt, true };
}

void SidebarController::dock(SidebarEdge edge, std::optional<quint32> displayId, bool animated)
{
    if (edge == m_edge && displayId == m_displayId)
        return;
    m_edge = edge;
    m_displayId = displayId;
    if (m_options.ui)
        m_options.ui->setEdge(edge);
    ++m_generation;
    resetHover();
    if (m_options.ui)
        m_options.ui->detail()->close();
    applyRestingLayout();
    // Read after applyRestingLayout, so the content opacities already have their resting values
    // and only the frame and the panel's opacity are animated.
    Look target = currentLook();
    target.frame = restingStrip();
    target.panelOpacity = 1;
    const bool moving = animated && !reduceMotion();
    animate(target, moving ? dockTime : std::chrono::milliseconds(0), settling());
    // At once, not after the animation: the reserver clears the new strip while the panel flies.
    reportReservedFrame();
    reopenIfForced();
}

void SidebarController::reopenIfForced()
{
    // Pinned open, the sidebar widens again right after whatever narrowed it.
    if (m_forceOpen)
        sample();
}

void SidebarController::setForceOpen(bool forceOpen)
{
    m_forceOpen = forceOpen;
    // Works in both directions: switching it on can widen the sidebar, and switching it off lets
    // the usual hover rules decide again.
    sample();
}

void SidebarController::beginResize()
{
    m_resizing = true;
}

void SidebarController::resizeTo(double globalX)
{
    QScreen *display = screen(m_displayId);
    if (!display || !m_options.windowSystem)
        return;
    const QRect usable = m_options.windowSystem->usableArea(display);
    // The right edge is left plus width, since QRect's own right() is one pixel less. With a
    // usable area from 0 to 1920 and the pointer at 1600, a right-hand sidebar asks for 320 before
    // the clamp.
    const double width = m_edge == SidebarEdge::Right ? double(usable.left() + usable.width()) - globalX
                                                      : globalX - double(usable.left());
    m_restingWidth = std::clamp(width, defaultWidth, maxWidth);
    // Runs for each pointer move, so anything still animating from before is dropped and the panel
    // follows directly.
    ++m_generation;
    stopAnimation();
    resetHover();
    applyRestingLayout();
    place(restingStrip());
    reopenIfForced();
}

void SidebarController::endResize()
{
    // Cleared before the report. The width is stored and the reserved frame reported once here,
    // not for each step of the resize.
    m_resizing = false;
    if (m_options.defaults)
        m_options.defaults->setValue(restingWidthKey, m_restingWidth);
    reportReservedFrame();
}

// Widens without waiting for the hover rules. Clearing pendingSince drops a wait that was already
// counting, and an already widened sidebar is not animated again.
void SidebarController::widen()
{
    const bool was = m_hover.expanded;
    m_hover.expanded = true;
    m_hover.pendingSince.reset();
    if (!was)
        apply(true);
}

void SidebarController::dragEntered()
{
    // The pointer is back, so a held button counts as a reason to stay open again.
    m_dragAway = false;
    if (m_resizing || m_press.phase == DockPress::Phase::Dragging)
        return;
    widen();
    sample();
}

void SidebarController::dragLeft()
{
    // The button stays down during a drag that has left. Without this flag sample would take it as
    // a hold and keep the sidebar wide.
    m_dragAway = true;
    sample();
}

void SidebarController::requestedQuickAdd()
{
    widen();
    if (m_panel && m_options.windowSystem)
        m_options.windowSystem->activate(m_panel, 0);
    sample();
}

void SidebarController::takeKeyboard()
{
    if (m_panel && m_options.windowSystem)
        m_options.windowSystem->activate(m_panel, 0);
}

// Starts the move to the wide or the resting look. m_hover must already hold the new state, as
// sample and widen see to; this method does not change it. Both contents are shown during a
// cross-fade, and the one that faded out is hidden only when the animation ends. If another move
// takes over first, that hiding is skipped and left to the newer one.
void SidebarController::apply(bool expand)
{
    ++m_generation;
    const double w = m_restingWidth;
    const bool wideAtRest = w >= wideFrom;
    Look target = currentLook();
    if (expand) {
        target.frame = frame(expandedWidth);
        setContentWidths(std::min(w, wideFrom), expandedWidth);
        m_cornerRadius = wideRadius;
        m_wide.shown = true;
        target.narrowOpacity = 0;
        target.wideOpacity = 1;
    } else {
        target.frame = restingStrip();
        if (m_options.ui) {
            m_options.ui->setOverdueListOpen(false);
            m_options.ui->detail()->close();
        }
        // A sidebar that rests wide has no cross-fade: the wide content stays and only its width
        // changes.
        if (!wideAtRest)
            m_narrow.shown = true;
        target.narrowOpacity = wideAtRest ? 0 : 1;
        target.wideOpacity = wideAtRest ? 1 : 0;
    }
    Q_EMIT layoutChanged();
    // Hover follows the pointer whatever the desktop's motion setting: the widening is the answer.
    animate(target, expand ? expandTime : collapseTime, QEasingCurve(QEasingCurve::OutCubic), [this, expand] {
        if (expand) {
            m_narrow.shown = false;
            Q_EMIT layoutChanged();
        } else {
            applyRestingLayout();
        }
    });
}

void SidebarController::sample()
{
    // Each sample replaces the pending recheck, so no more than one is waiting.
    m_hoverTimer.reset();
    if (!m_options.windowSystem || !m_options.clock)
        return;
    const PointerState pointer = m_options.windowSystem->pointer();
    const QPointF at(pointer.position);
    HoverInput input;
    input.inStrip = SidebarGeometry::containsHalfOpen(QRectF(restingStrip()), at);
    input.inExpanded = SidebarGeometry::containsHalfOpen(QRectF(frame(expandedWidth)), at);
    DetailCardModel *detail = m_options.ui ? m_options.ui->detail() : nullptr;
    // Reasons to stay open with the pointer elsewhere: the panel has the keyboard, a mouse button
    // is down and no drag has left, or the detail card is pinned or holds the pointer.
    input.held = (m_panel && m_panel->isActive()) || (pointer.buttons != Qt::NoButton && !m_dragAway)
        || (detail && (detail->pinnedID() || detail->holds(at)));
    input.forceOpen = m_forceOpen;
    input.suspended = m_resizing || m_press.phase == DockPress::Phase::Dragging;
    input.now = double(m_options.clock->monotonicMs()) / 1000.0;
    const HoverStep step = SidebarHoverRules::decide(m_hover, input);
    // Stored before apply, because layout listeners and later samples must see the state the move
    // is heading for.
    m_hover = step.hover;
    if (step.change != HoverStep::Change::None)
        apply(step.change == HoverStep::Change::Expand);
    if (step.recheckIn && m_options.timers) {
        // Rounded up, so the timer does not ask for less than the wait: 0.3004 seconds becomes 301
        // milliseconds, not 300.
        const auto wait = std::chrono::milliseconds(qint64(std::ceil(*step.recheckIn * 1000)));
        m_hoverTimer = m_options.timers->singleShot(wait, [this] { sample(); });
    }
}

// Goes through m_sampleLater instead of sampling on the spot, since the detail card's signals can
// come from the close calls inside apply and dock, while those are still at work.
void SidebarController::sampleLater()
{
    m_sampleLater.request();
}

void SidebarController::pressed(QPointF global, quint64 timestamp)
{
    if (m_resizing)
        return;
    // The event time is kept in seconds and also given to the timer, where holdCheck uses it to
    // recognise this press.
    m_press = DockPress::pressed(global, double(timestamp) / 1000.0);
    if (m_options.timers)
        m_holdTimer = m_options.timers->singleShot(holdTime, [this, timestamp] { holdCheck(timestamp); });
}

void SidebarController::holdCheck(quint64 at)
{
    m_holdTimer.reset();
    if (m_resizing || !m_options.windowSystem || m_press.phase != DockPress::Phase::Pressed)
        return;
    // Only the press that started this wait may become a drag.
    if (m_press.at != double(at) / 1000.0)
        return;
    // The pointer is asked directly, because a still pointer sends no events and a release may
    // have gone unheard.
    const PointerState pointer = m_options.windowSystem->pointer();
    if (!(pointer.buttons & Qt::LeftButton))
        return;
    const QPointF d = QPointF(pointer.position) - m_press.start;
    if (std::hypot(d.x(), d.y()) > holdTolerance)
        return;
    m_press = DockPress::dragging();
    beginDockDrag();
}

// Before the hold time is up, moving beyond the tolerance gives up the press for good, so
// returning to the start does not begin a drag. The distance is a straight line: 3 across and 4
// down count as 5.
void SidebarController::moved(QPointF global)
{
    if (m_press.phase == DockPress::Phase::Dragging) {
        followMouse(global);
        return;
    }
    if (m_press.phase == DockPress::Phase::Pressed) {
        const QPointF d = global - m_press.start;
        if (std::hypot(d.x(), d.y()) > holdTolerance)
            m_press = {};
    }
}

void SidebarController::released(QPointF global)
{
    // The press is cleared before the drop is handled. Otherwise the sample that reopens a
    // forced-open sidebar would still see a drag and be suspended.
    const DockPress was = std::exchange(m_press, {});
    m_holdTimer.reset();
    if (was.phase == DockPress::Phase::Dragging)
        endDockDrag(global);
}

void SidebarController::beginDockDrag()
{
    ++m_generation;
    stopAnimation();
    resetHover();
    if (m_options.ui) {
        m_options.ui->setOverdueListOpen(false);
        m_options.ui->detail()->close();
    }
    // A drag always carries the collapsed sidebar.
    applyRestingLayout();
    const QRect strip = restingStrip();
    place(strip);
    if (!m_panel)
        return;
    const QPointF pointer
        = m_options.windowSystem ? QPointF(m_options.windowSystem->pointer().position) : QPointF(strip.topLeft());
    // Where in the strip the pointer holds it. The drag can start on the widened panel, outside
    // the collapsed strip, so the offset is clamped: a strip from 1840 with the pointer at 1700
    // gives 0, not -140.
    m_grabOffset = std::clamp(pointer.x() - strip.left(), 0.0, double(strip.width()));
    // The press's implicit grab carries the drag; the control that was pressed loses its grab, so
    // it cancels instead of clicking.
    if (auto *quick = qobject_cast<QQuickWindow *>(m_panel.data())) {
        if (QQuickItem *grabber = quick->mouseGrabberItem())
            grabber->ungrabMouse();
    }
    m_panel->setOpacity(draggedOpacity);
    m_panel->setCursor(Qt::ClosedHandCursor);
    followMouse(pointer);
}

void SidebarController::followMouse(QPointF global)
{
    if (!m_panel || !m_options.windowSystem)
        return;
    QScreen *display = QGuiApplication::screenAt(global.toPoint());
    if (!display)
        display = screen(m_displayId);
    if (!display)
        return;
    const QRect usable = m_options.windowSystem->usableArea(display);
    const int width = m_panel->width();
    // The strip stays inside the usable area of the display under the pointer: in an area from 0
    // to 1920, a panel 80 wide stops at 1840.
    const int x = std::min(
        std::max(int(std::lround(global.x() - m_grabOffset)), usable.left()), usable.left() + usable.width() - width);
    m_panel->setGeometry(x, usable.top(), width, usable.height());
}

void SidebarController::endDockDrag(QPointF global)
{
    if (m_panel)
        m_panel->unsetCursor();
    const QList<QScreen *> screens = QGuiApplication::screens();
    QList<QRectF> frames;
    // Same order as the screens list, because the drop target names its display by index.
    for (QScreen *display : screens)
        frames.append(QRectF(display->geometry()));
    const auto target = SidebarGeometry::dropTarget(global, frames);
    if (!target)
        return;
    const quint32 number = DisplayId::of(screens.at(target->screen)->name());
    // With no display chosen yet this is never home, so a drop at the current edge is also passed
    // on with a definite display.
    const bool home = target->edge == m_edge && std::optional(number) == m_displayId;
    if (!home && onDock) {
        onDock(target->edge, number);
        return;
    }
    // Dropped where it was, or nobody takes the drop: back to its place, fully opaque.
    Look back = currentLook();
    back.frame = restingStrip();
    back.panelOpacity = 1;
    animate(back, reduceMotion() ? std::chrono::milliseconds(0) : homeTime, settling());
    reopenIfForced();
}

// Returns true only for moves and the release of a dock drag, which keeps them from the controls
// below. Everything else is watched and passed on, so a short click still reaches its button.
bool SidebarController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_panel)
        return false;
    switch (event->type()) {
    case QEvent::Enter:
        m_dragAway = false;
        sample();
        return false;
    case QEvent::Leave:
        sample();
        return false;
    // During a drag the window gets no enter, only the drag's own events.
    case QEvent::DragEnter:
        dragEntered();
        return false;
    case QEvent::DragLeave:
        dragLeft();
        return false;
    case QEvent::Drop:
        // A drop ends the drag without a leave event, so the pointer has to be looked at again.
        sampleLater();
        return false;
    case QEvent::MouseButtonPress: {
        m_dragAway = false;
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        // A press in a text field never starts the hold, so selecting text there cannot turn into
        // a dock drag.
        if (!hitsTextField(qobject_cast<QQuickWindow *>(m_panel.data()), press->position())) {
            pressed(press->globalPosition(), press->timestamp());
        } else if (!m_panel->isActive() && m_options.windowSystem) {
            // The panel takes no keyboard of its own: a click into a field asks for it on behalf
            // of the click, as the plus button does, or the caret would blink while the keys
            // (and a close request) went to the window in front.
            m_options.windowSystem->activate(m_panel, quint32(press->timestamp()));
        }
        return false;
    }
    case QEvent::MouseMove: {
        const auto *move = static_cast<QMouseEvent *>(event);
        if (m_resizing) {
            // The event's global position, not one mapped from the window, which moves.
            resizeTo(move->globalPosition().x());
            return false;
        }
        const bool dragging = m_press.phase == DockPress::Phase::Dragging;
        moved(move->globalPosition());
        return dragging;
    }
    case QEvent::MouseButtonRelease: {
        const auto *release = static_cast<QMouseEvent *>(event);
        if (release->button() != Qt::LeftButton)
            return false;
        // Read before released clears the press, or the release that ends a drag would go through
        // as the end of a click.
        const bool dragging = m_press.phase == DockPress::Phase::Dragging;
        released(release->globalPosition());
        return dragging;
    }
    case QEvent::FocusOut:
        // Losing the keyboard no longer holds the sidebar open.
        sample();
        return false;
    default:
        return false;
    }
}

// Walks the item tree from the root with a list as its stack. A panel that is no Quick window has
// no fields, so the press may start a hold.
bool SidebarController::hitsTextField(QQuickWindow *window, QPointF position)
{
    if (!window || !window->contentItem())
        return false;
    // Every shown field under the press, not only the topmost item there: layers that cover the
    // view without taking clicks (the day bar's hover cards) lie above the fields.
    QList<QQuickItem *> items { window->contentItem() };
    while (!items.isEmpty()) {
        QQuickItem *item = items.takeLast();
        // A hidden or fully transparent item hides its children too, so the whole branch is
        // skipped.
        if (!item->isVisible() || item->opacity() <= 0)
            continue;
        // Compared by class name because Qt keeps these classes in private headers; controls
        // derived from them match as well. A disabled field does not count, but its children are
        // still searched.
        if ((item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) && item->isEnabled()
            && item->contains(item->mapFromScene(position)))
            return true;
        items.append(item->childItems());
    }
    return false;
}

#include "moc_SidebarController.cpp"
