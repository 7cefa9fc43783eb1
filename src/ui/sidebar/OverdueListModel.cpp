/*
 * Turns the day's open decisions into at most four rows and passes each row's decision on to the
 * application state. recompute rebuilds everything from the current view: the rows, the total, the
 * "more" line and whether the open duration choice still has a row. The decision methods do not
 * edit the rows themselves, and without a state they change no task.
 */
#include "OverdueListModel.h"

#include "sidebar/OverdueRows.h"
#include "sidebar/SidebarUIState.h"

using namespace Qt::StringLiterals;

// Each name here needs an entry under the same key in the hashes recompute builds.
OverdueListModel::OverdueListModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_rows(new RowModel({ "title", "time", "canLater", "canTomorrow", "canStartNow", "canDrop", "picking" }, this))
{ }

void OverdueListModel::setUndated(bool undated)
{
    if (m_undated == undated)
        return;
    m_undated = undated;
    // A list shown anew starts without an open duration choice.
    m_picking.clear();
    Q_EMIT undatedChanged();
    scheduleRefresh();
}

void OverdueListModel::setSidebar(SidebarUIState *sidebar)
{
    if (m_sidebar == sidebar)
        return;
    m_sidebar = sidebar;
    Q_EMIT sidebarChanged();
}

QList<int> OverdueListModel::startMinutes() const
{
    return QList<int>(OverdueRows::startMinutes.begin(), OverdueRows::startMinutes.end());
}

void OverdueListModel::recompute()
{
    const StateView day = view();
    const QStringList mustDo = day.todayCheckIn() ? day.todayCheckIn()->mustDoIDs : QStringList();
    const QList<OverdueRow> rows = m_undated
        ? OverdueRows::undated(day.undatedTasks(), document().plan, mustDo, now(), uiTexts(), calendar())
        : OverdueRows::overdue(day.overdueItems(), day.missedDeadlineTasks(), mustDo, now(), uiTexts(), calendar());
    QList<QVariantHash> shown;
    bool pickingShown = false;
    for (const OverdueRow &row : rows.mid(0, OverdueRows::shownRows)) {
        // Only displayed rows count. If the row with the open choice moves to fifth place, this
        // stays false and the choice is closed below.
        pickingShown = pickingShown || row.id == m_picking;
        shown.append(
            { { u"key"_s, row.id }, { u"title"_s, row.title }, { u"time"_s, row.time }, { u"canLater"_s, row.canLater },
                { u"canTomorrow"_s, row.canTomorrow }, { u"canStartNow"_s, row.canStartNow },
                { u"canDrop"_s, row.canDrop }, { u"picking"_s, row.id == m_picking } });
    }
    m_rows->setRows(shown);
    // A row that disappeared takes its open choice with it.
    if (!pickingShown)
        m_picking.clear();
    // The total counts all rows, not just the shown ones: seven rows give four on screen and a
    // "more" line for three.
    m_total = int(rows.size());
    m_more = m_total > OverdueRows::shownRows ? L(u"decision.more"_s, { m_total - OverdueRows::shownRows }) : QString();
    Q_EMIT listChanged();
}

// The picking property is announced by listChanged, which recompute emits, so a new choice asks
// for a refresh instead of signalling here.
void OverdueListModel::setPicking(const QString &id)
{
    if (m_picking == id)
        return;
    m_picking = id;
    refresh();
}

void OverdueListModel::pickStart(const QString &id)
{
    setPicking(id);
}

void OverdueListModel::cancelPick()
{
    setPicking({});
}

void OverdueListModel::startNow(const QString &id, int minutes)
{
    // The choice closes before the task starts, and it closes even when there is no state to start
    // it.
    setPicking({});
    if (state())
        state()->startNow(id, minutes);
}

void OverdueListModel::later(const QString &id)
{
    if (state())
        state()->laterToday(id);
}

void OverdueListModel::tomorrow(const QString &id)
{
    if (state())
        state()->postpone(id);
}

void OverdueListModel::done(const QString &id)
{
    if (state())
        state()->complete(id);
}

void OverdueListModel::drop(const QString &id)
{
    if (state())
        state()->resolveItem(id, PostponeDecision::Drop);
}

void OverdueListModel::tidyUp()
{
    if (m_sidebar)
        m_sidebar->setOverdueListOpen(false);
    if (state())
        state()->tidyUp();
}

#include "moc_OverdueListModel.cpp"
