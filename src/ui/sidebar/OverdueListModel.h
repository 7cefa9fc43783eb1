#pragma once

// The view model of the sidebar's list of work that needs a decision: the overdue kind (today's
// overdue items, then the tasks whose deadline was missed) or the undated kind (open tasks that
// are not overdue), the first four rows, the "more" line, and the decisions each row offers.
//
// `rows`: key (item or task identifier), title, time (second line), canLater, canTomorrow,
// canStartNow, canDrop, picking (this row shows the choice of durations).

#include "kit/DaySurfaceModel.h"
#include "kit/RowModel.h"
#include "sidebar/SidebarUIState.h"

class OverdueListModel : public DaySurfaceModel
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool undated READ undated WRITE setUndated NOTIFY undatedChanged)
    Q_PROPERTY(SidebarUIState *sidebar READ sidebar WRITE setSidebar NOTIFY sidebarChanged)
    Q_PROPERTY(RowModel *rows READ rows CONSTANT)
    Q_PROPERTY(int total READ total NOTIFY listChanged)
    // "decision.more" with the rows beyond the first four; empty when all show.
    Q_PROPERTY(QString more READ more NOTIFY listChanged)
    Q_PROPERTY(QString picking READ picking NOTIFY listChanged)
    Q_PROPERTY(QList<int> startMinutes READ startMinutes CONSTANT)

public:
    explicit OverdueListModel(QObject *parent = nullptr);

    bool undated() const { return m_undated; }
    void setUndated(bool undated);
    SidebarUIState *sidebar() const { return m_sidebar; }
    void setSidebar(SidebarUIState *sidebar);
    RowModel *rows() const { return m_rows; }
    int total() const { return m_total; }
    QString more() const { return m_more; }
    QString picking() const { return m_picking; }
    QList<int> startMinutes() const;

    // Opens the duration choice in this row, closing it in any other.
    Q_INVOKABLE void pickStart(const QString &id);
    Q_INVOKABLE void cancelPick();
    Q_INVOKABLE void startNow(const QString &id, int minutes);
    Q_INVOKABLE void later(const QString &id);
    Q_INVOKABLE void tomorrow(const QString &id);
    Q_INVOKABLE void done(const QString &id);
    Q_INVOKABLE void drop(const QString &id);
    // Closes the list (a real change only), then tidies the whole day up.
    Q_INVOKABLE void tidyUp();

Q_SIGNALS:
    void undatedChanged();
    void sidebarChanged();
    void listChanged();

protected:
    void recompute() override;

private:
    void setPicking(const QString &id);

    bool m_undated = false;
    QPointer<SidebarUIState> m_sidebar;
    RowModel *m_rows;
    int m_total = 0;
    QString m_more;
    QString m_picking;
};
