/*
 * Holds interface state in memory for whoever binds to it. The setters return early on an equal
 * value, so a binding that writes back what it has just read causes no further signal.
 */
#include "sidebar/SidebarUIState.h"

SidebarUIState::SidebarUIState(TimerSource &timers, std::function<QPointF()> pointer, QObject *parent)
    : QObject(parent)
    , m_detail(timers, std::move(pointer))
{ }

void SidebarUIState::setOverdueListOpen(bool open)
{
    if (m_overdueListOpen == open)
        return;
    m_overdueListOpen = open;
    Q_EMIT overdueListOpenChanged();
}

void SidebarUIState::setListShowsUndated(bool undated)
{
    if (m_listShowsUndated == undated)
        return;
    m_listShowsUndated = undated;
    Q_EMIT listShowsUndatedChanged();
}

void SidebarUIState::setPinnedSegmentID(const std::optional<QString> &id)
{
    if (m_pinnedSegmentID == id)
        return;
    m_pinnedSegmentID = id;
    Q_EMIT pinnedSegmentIDChanged();
}

void SidebarUIState::setEdge(SidebarEdge edge)
{
    if (m_edge == edge)
        return;
    m_edge = edge;
    Q_EMIT edgeChanged();
}

void SidebarUIState::requestQuickAdd()
{
    if (m_onQuickAddRequest)
        m_onQuickAddRequest();
    ++m_quickAddRequests;
    Q_EMIT quickAddRequestsChanged();
}

void SidebarUIState::toggleList(bool undated)
{
    // The argument names the list that was asked for. With the overdue list open, toggleList(true)
    // switches to the undated one, and a second toggleList(true) closes it. A closed list opens on
    // the requested kind.
    if (!m_overdueListOpen) {
        setOverdueListOpen(true);
        setListShowsUndated(undated);
    } else if (m_listShowsUndated != undated) {
        setListShowsUndated(undated);
    } else {
        setOverdueListOpen(false);
    }
}

#include "moc_SidebarUIState.cpp"
