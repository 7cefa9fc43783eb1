/*
 * Reports the pointer over an item by filtering its window's events, which pass on to their
 * receivers unconsumed. Moves and enters go to pointerAt(), which signals the entry and then the
 * position; leaving the window, hiding the item or changing the scene ends in leave(). m_inside
 * keeps entries and exits paired, and the filter follows the item from window to window.
 */
#include "kit/MouseTracker.h"

#include <QMouseEvent>
#include <QQuickWindow>
#include <QWheelEvent>

MouseTracker::MouseTracker(QQuickItem *parent)
    : QQuickItem(parent)
{
    // Neither clicks nor hover are ours: the window's events are watched instead.
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptHoverEvents(false);
}

MouseTracker::~MouseTracker()
{
    if (m_window)
        m_window->removeEventFilter(this);
}

bool MouseTracker::covers(const QPointF &local) const
{
    // The far edges count as inside: an item 100 wide covers x = 100.
    return isVisible() && local.x() >= 0 && local.y() >= 0 && local.x() <= width() && local.y() <= height();
}

void MouseTracker::watch(QQuickWindow *window)
{
    if (window == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window)
        m_window->installEventFilter(this);
}

void MouseTracker::pointerAt(const QPointF &scenePoint)
{
    const QPointF local = mapFromScene(scenePoint);
    if (!covers(local)) {
        leave();
        return;
    }
    if (!m_inside) {
        m_inside = true;
        Q_EMIT containsPointerChanged();
    }
    Q_EMIT moved(local);
}

void MouseTracker::leave()
{
    // Silent unless the pointer was inside, so callers need not check first.
    if (!m_inside)
        return;
    m_inside = false;
    Q_EMIT containsPointerChanged();
    Q_EMIT exited();
}

bool MouseTracker::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::MouseMove:
        pointerAt(static_cast<QMouseEvent *>(event)->scenePosition());
        break;
    case QEvent::Enter:
        pointerAt(static_cast<QEnterEvent *>(event)->scenePosition());
        break;
    case QEvent::Leave:
        leave();
        break;
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        const QPointF local = mapFromScene(wheel->scenePosition());
        if (covers(local))
            Q_EMIT scrolled(QPointF(wheel->angleDelta()), QPointF(wheel->pixelDelta()), local);
        break;
    }
    default:
        break;
    }
    return false; // never consumed
}

void MouseTracker::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // Ends the hover before the switch, as the old window's Leave event will no longer arrive.
        // Without a new window, watch() just removes the filter.
        leave();
        watch(value.window);
    } else if (change == ItemVisibleHasChanged && !value.boolValue) {
        leave();
    }
}

#include "moc_MouseTracker.cpp"
