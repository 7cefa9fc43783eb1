/*
 * Turns hover, pin, click and Escape input into one shown card id, which is the pinned id if there
 * is one and otherwise the hovered id. A hover first waits as a pending id with its timer and
 * becomes the hovered id when the timer fires. Pinning skips that wait and starts an
 * application-wide event filter, which then decides when to close. The setters signal only real
 * changes, after the new value is stored, so listeners read the current state.
 */
#include "pill/DetailCardModel.h"

#include "layout/DetailPanelLayout.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

DetailCardModel::DetailCardModel(TimerSource &timers, std::function<QPointF()> pointer, QObject *parent)
    : QObject(parent)
    , m_timers(timers)
    , m_pointer(std::move(pointer))
{ }

DetailCardModel::~DetailCardModel()
{
    watchInput(false);
}

void DetailCardModel::dropPending()
{
    m_pendingTimer.reset();
    m_pending.reset();
}

void DetailCardModel::hover(const QString &id)
{
    hover(id.isEmpty() ? std::nullopt : std::optional(id));
}

void DetailCardModel::hover(const std::optional<QString> &id)
{
    // A pinned card ignores hovering until it is closed or another item is pinned.
    if (m_pinnedID)
        return;
    if (!id) {
        // Without a pointer function the card counts as left and closes at once.
        const bool stays = m_pointer && holds(m_pointer());
        dropPending();
        if (!stays)
            setHoverID(std::nullopt);
        return;
    }
    // Back on the item already shown, so a pending switch to another one is cancelled.
    if (id == m_hoverID) {
        dropPending();
        return;
    }
    // Further moves over the same item must not restart the 300 ms delay.
    if (m_pending == id)
        return;
    dropPending();
    m_pending = id;
    m_pendingTimer = m_timers.singleShot(hoverDelay, [this, shown = *id] {
        m_pendingTimer.reset();
        m_pending.reset();
        setHoverID(shown);
    });
}

bool DetailCardModel::holds(QPointF point) const
{
    if (!m_pinnedID && !m_hoverID)
        return false;
    if (!m_anchor || !m_panelFrame)
        return false;
    return DetailPanelLayout::keepsOpen(point, *m_anchor, *m_panelFrame);
}

// With A pinned, pinning B first sets the hovered id, which leaves A shown, then the pinned id, so
// shownIDChanged fires once. Pinning A again returns early and ignores takeKeys.
void DetailCardModel::pin(const QString &id, bool takeKeys)
{
    dropPending();
    setHoverID(id);
    if (m_pinnedID == id)
        return;
    setPinnedID(id);
    setWantsKey(takeKeys);
    watchInput(true);
}

void DetailCardModel::close()
{
    dropPending();
    // A hovered id left behind would keep the card shown after the pin is gone.
    setHoverID(std::nullopt);
    setPinnedID(std::nullopt);
    setWantsKey(false);
    watchInput(false);
}

void DetailCardModel::watchInput(bool on)
{
    if (on == m_watchingInput || !QCoreApplication::instance())
        return;
    m_watchingInput = on;
    if (on)
        QCoreApplication::instance()->installEventFilter(this);
    else
        QCoreApplication::instance()->removeEventFilter(this);
}

void DetailCardModel::setCardArea(QWindow *window, const QRectF &rectInWindow)
{
    m_cardWindow = window;
    m_cardRect = rectInWindow;
}

bool DetailCardModel::eventFilter(QObject *watched, QEvent *event)
{
    // Events reach the application filter once per receiver; only those sent to a window count.
    if (!m_pinnedID || !qobject_cast<QWindow *>(watched))
        return false;
    if (event->type() == QEvent::KeyPress) {
        if (static_cast<QKeyEvent *>(event)->key() != Qt::Key_Escape)
            return false;
        close();
        return true;
    }
    if (event->type() == QEvent::MouseButtonPress) {
        const auto *press = static_cast<QMouseEvent *>(event);
        if (press->button() != Qt::LeftButton)
            return false;
        // Both the press position and the card area are relative to the window, unlike the global
        // anchor. A press in another window, or after the card's window was destroyed, counts as
        // outside.
        const bool inside = m_cardWindow && watched == m_cardWindow.data() && m_cardRect.contains(press->position());
        if (!inside)
            close();
        // The click still reaches what lies under it.
        return false;
    }
    return false;
}

void DetailCardModel::setHoverID(const std::optional<QString> &id)
{
    if (m_hoverID == id)
        return;
    const QString shown = shownID();
    m_hoverID = id;
    Q_EMIT hoverIDChanged();
    if (shownID() != shown)
        Q_EMIT shownIDChanged();
}

void DetailCardModel::setPinnedID(const std::optional<QString> &id)
{
    if (m_pinnedID == id)
        return;
    const QString shown = shownID();
    m_pinnedID = id;
    Q_EMIT pinnedIDChanged();
    if (shownID() != shown)
        Q_EMIT shownIDChanged();
}

void DetailCardModel::setWantsKey(bool wants)
{
    if (m_wantsKey == wants)
        return;
    m_wantsKey = wants;
    Q_EMIT wantsKeyChanged();
}

void DetailCardModel::setAnchor(const std::optional<QRectF> &anchor)
{
    // QRectF compares approximately, so a minute shift neither replaces the anchor nor signals.
    if (m_anchor == anchor)
        return;
    m_anchor = anchor;
    Q_EMIT anchorChanged();
}

void DetailCardModel::setSidebarEdge(double x)
{
    if (m_sidebarEdge == x)
        return;
    m_sidebarEdge = x;
    Q_EMIT sidebarEdgeChanged();
}

void DetailCardModel::setCardHeight(double height)
{
    if (m_cardHeight == height)
        return;
    m_cardHeight = height;
    Q_EMIT cardHeightChanged();
}

void DetailCardModel::setArrowFromTop(double distance)
{
    if (m_arrowFromTop == distance)
        return;
    m_arrowFromTop = distance;
    Q_EMIT arrowFromTopChanged();
}

#include "moc_DetailCardModel.cpp"
