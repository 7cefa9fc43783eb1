/*
 * Fills the short lists beside the day: what comes next, undated, overdue and deferred entries,
 * and recent changes. `recompute` builds the rows from the day's view and the plan and cuts them
 * to a few, but takes the counts from the full lists, so headers and "more" lines tell the real
 * numbers. The texts are compared as a group and signalled only when one differs.
 */
#include "DayAsideModel.h"

#include "dayview/DayCountdown.h"
#include "kit/Texts.h"
#include "sources/PlanChangeSentence.h"
#include "state/AppState.h"
#include "support/Json.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// Used both to cut the rows and in `moreLine`, so that the rows shown and the rest named add up to
// the count.
constexpr qsizetype listed = 5;

QList<QVariantHash> taskRows(const QList<OpenTask> &tasks)
{
    QList<QVariantHash> rows;
    for (const OpenTask &task : tasks.mid(0, listed))
        rows.append({ { u"key"_s, task.id }, { u"title"_s, task.title } });
    return rows;
}

} // namespace

DayAsideModel::DayAsideModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_next(new RowModel({ "title", "category", "line" }, this))
    , m_undated(new RowModel({ "title" }, this))
    , m_overdue(new RowModel({ "title" }, this))
    , m_deferred(new RowModel({ "title" }, this))
    , m_changes(new RowModel({ "what" }, this))
{ }

QString DayAsideModel::untilText(const QDateTime &start) const
{
    const int minutes = DayCountdown::minutesUntil(start, now());
    // 59 minutes are still told in minutes; from 60 on the value goes to the hours format
    // multiplied by 60, so 75 is passed as 4500.0.
    if (minutes > 59)
        return L(u"aside.in.hours"_s, { DayFormat::hoursAndMinutes(minutes * 60.0) });
    return L(u"aside.in.min"_s, { minutes });
}

QString DayAsideModel::moreLine(qsizetype count) const
{
    // Five entries or fewer need no line; seven give a line for the two left out.
    return count < listed + 1 ? QString() : L(u"decision.more"_s, { qlonglong(count - listed) });
}

void DayAsideModel::recompute()
{
    const StateView day = view();
    const DayPlan &plan = document().plan;

    QList<QVariantHash> nextRows;
    for (const PlanItem &item : day.upcoming(3))
        nextRows.append(
            { { u"key"_s, item.id }, { u"title"_s, item.title }, { u"category"_s, Json::rawValue(item.category) },
                { u"line"_s, hhmm(item.start) + u" · "_s + untilText(item.start) } });
    m_next->setRows(nextRows);

    // The overdue box lists what the sidebar's overdue count counts: the overdue blocks, then the
    // tasks that missed their deadline; the tasks behind them are not listed as not overdue.
    const QList<OpenTask> undated = day.undatedTasks();
    QList<QVariantHash> overdueRows;
    for (const PlanItem &item : day.overdueItems())
        overdueRows.append({ { u"key"_s, item.id }, { u"title"_s, item.title } });
    for (const OpenTask &task : day.missedDeadlineTasks())
        overdueRows.append({ { u"key"_s, task.id }, { u"title"_s, task.title } });
    // Taken before the cut: eight overdue entries give five rows, a header with 8 and a line for 3
    // more.
    const qsizetype overdue = overdueRows.size();
    m_undated->setRows(taskRows(undated));
    m_overdue->setRows(overdueRows.mid(0, listed));
    m_deferred->setRows(taskRows(plan.deferred));

    // Newest first: by the full time, and among changes of the same moment the later recorded
    // first (the plan records its changes oldest first).
    QList<PlanChange> changes(plan.changes.crbegin(), plan.changes.crend());
    // The sort is stable on a list already reversed. Changes recorded as a at 10:00, b at 10:00
    // and c at 9:00 are reversed to c, b, a and end as b, a, c.
    std::stable_sort(changes.begin(), changes.end(),
        [](const PlanChange &a, const PlanChange &b) { return a.at.toMSecsSinceEpoch() > b.at.toMSecsSinceEpoch(); });
    QList<QVariantHash> changeRows;
    // Without texts (a view that gave none) a text shows its key, as a missing entry does.
    const ::Texts *strings = texts();
    const auto review = [strings](const QString &key, const QVariantList &arguments) {
        return strings ? strings->R(key, arguments) : key;
    };
    const auto ui = [this](const QString &key, const QVariantList &arguments) { return L(key, arguments); };
    for (const PlanChange &change : changes.mid(0, 4)) {
        changeRows.append({ { u"key"_s, change.id.toString(QUuid::WithoutBraces) },
            { u"what"_s, PlanChangeSentence::what(change, review, ui, locale()) } });
    }
    m_changes->setRows(changeRows);

    // This type is the model's own group of strings, not the global class written `::Texts` above.
    Texts texts;
    texts.undatedMore = moreLine(undated.size());
    texts.overdueMore = moreLine(overdue);
    texts.deferredMore = moreLine(plan.deferred.size());
    texts.overdueHeader = L(u"sidebar.chip.overdue"_s, { qlonglong(overdue) });
    // True only when the three task lists are all empty; upcoming items and changes play no part.
    texts.openEmpty = undated.isEmpty() && overdue == 0 && plan.deferred.isEmpty();
    // The time is that of the newest change, which the sort has put first.
    texts.changesHeader
        = changes.isEmpty() ? L(u"aside.changed.none"_s) : L(u"aside.changed"_s, { hhmm(changes.first().at) });
    if (texts != m_texts) {
        m_texts = texts;
        Q_EMIT textsChanged();
    }
}

void DayAsideModel::distribute()
{
    // Without a state there is no plan to redo, and the call does nothing.
    if (state())
        state()->replan(false, {});
}

#include "moc_DayAsideModel.cpp"
