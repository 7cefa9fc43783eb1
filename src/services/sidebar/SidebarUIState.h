#pragma once

// The sidebar's shared, unsaved interface state: which list the wide view shows, which segment
// is pinned, the edge the sidebar sits at, its detail card and the quick-add signal. Every launch
// starts from the defaults. Each property notifies only a real change.

#include "model/SidebarEdge.h"
#include "pill/DetailCardModel.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class SidebarUIState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(int quickAddRequests READ quickAddRequests NOTIFY quickAddRequestsChanged)
    Q_PROPERTY(bool overdueListOpen READ overdueListOpen WRITE setOverdueListOpen NOTIFY overdueListOpenChanged)
    Q_PROPERTY(bool listShowsUndated READ listShowsUndated WRITE setListShowsUndated NOTIFY listShowsUndatedChanged)
    Q_PROPERTY(QString pinnedSegmentID READ pinnedSegmentIDText NOTIFY pinnedSegmentIDChanged)
    Q_PROPERTY(bool dockedLeft READ dockedLeft NOTIFY edgeChanged)
    Q_PROPERTY(DetailCardModel *detail READ detail CONSTANT)

public:
    SidebarUIState(TimerSource &timers, std::function<QPointF()> pointer, QObject *parent = nullptr);

    int quickAddRequests() const { return m_quickAddRequests; }
    bool overdueListOpen() const { return m_overdueListOpen; }
    void setOverdueListOpen(bool open);
    bool listShowsUndated() const { return m_listShowsUndated; }
    void setListShowsUndated(bool undated);
    const std::optional<QString> &pinnedSegmentID() const { return m_pinnedSegmentID; }
    QString pinnedSegmentIDText() const { return m_pinnedSegmentID.value_or(QString()); }
    void setPinnedSegmentID(const std::optional<QString> &id);
    SidebarEdge edge() const { return m_edge; }
    bool dockedLeft() const { return m_edge == SidebarEdge::Left; }
    void setEdge(SidebarEdge edge);
    DetailCardModel *detail() { return &m_detail; }

    // Installed by the sidebar's controller: opens the sidebar wide and gives it the keyboard.
    void setOnQuickAddRequest(std::function<void()> hook) { m_onQuickAddRequest = std::move(hook); }
    // Asks for the quick-add field: the hook first, so the wide view is up before it takes the
    // focus on the counter's change.
    Q_INVOKABLE void requestQuickAdd();

    // Opens, switches or closes the overdue or undated list, as its two chips do.
    Q_INVOKABLE void toggleList(bool undated);

Q_SIGNALS:
    void quickAddRequestsChanged();
    void overdueListOpenChanged();
    void listShowsUndatedChanged();
    void pinnedSegmentIDChanged();
    void edgeChanged();

private:
    int m_quickAddRequests = 0;
    bool m_overdueListOpen = false;
    bool m_listShowsUndated = false;
    std::optional<QString> m_pinnedSegmentID;
    SidebarEdge m_edge = SidebarEdge::Right;
    DetailCardModel m_detail;
    std::function<void()> m_onQuickAddRequest;
};
