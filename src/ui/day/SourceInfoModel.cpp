/*
 * The setters store an input and schedule a refresh; recompute() then turns the source, the plan's
 * items and the settings into texts and rows. A raw value that names no source leaves both empty.
 * Rows go to RowModel, which finds the differences itself, while the texts are compared here as
 * one Info and announced together.
 */
#include "SourceInfoModel.h"

#include "dayview/SourceSummary.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

SourceInfoModel::SourceInfoModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_items(new RowModel({ "time", "title", "done" }, this))
{ }

// An equal value stops here, so a binding that writes the same input again causes neither a signal
// nor a recompute. The template is private and used only in this file, so its definition can stay
// out of the header.
template<typename T> void SourceInfoModel::assign(T &field, const T &value)
{
    if (field == value)
        return;
    field = value;
    Q_EMIT inputChanged();
    scheduleRefresh();
}

void SourceInfoModel::setSource(const QString &source)
{
    assign(m_source, source);
}

void SourceInfoModel::setLastRun(const QDateTime &lastRun)
{
    assign(m_lastRun, lastRun);
}

void SourceInfoModel::setCalendarProblem(const QString &problem)
{
    assign(m_calendarProblem, problem);
}

void SourceInfoModel::setYarvoProblem(const QString &problem)
{
    assign(m_yarvoProblem, problem);
}

void SourceInfoModel::recompute()
{
    Info info;
    QList<QVariantHash> rows;
    const auto source = Json::fromRawValue<ItemSource>(m_source);
    if (source) {
        const StoredState &doc = document();
        const SourceSummary summary = SourceSummary::make(*source, doc.plan.items);
        info.label = L(u"source."_s + m_source);
        info.countText = L(u"source.info.today"_s, { summary.count });
        // `count` covers more than the listed items: with 5 counted and 3 listed, the text gets 2.
        if (summary.count > summary.items.size())
            info.moreText = L(u"source.info.more"_s, { qlonglong(summary.count - summary.items.size()) });
        for (const PlanItem &item : summary.items)
            rows.append({ { u"key"_s, item.id }, { u"time"_s, hhmm(item.start) }, { u"title"_s, item.title },
                { u"done"_s, item.status == ItemStatus::Done } });
        // Off is tested first, so a source that is switched off shows neither a sync time nor a
        // problem, even when one is stored.
        if (DaySources::isOff(*source, doc.settings)) {
            info.statusText = L(u"source.info.off"_s);
        } else if (!summary.isExternal) {
            info.statusText = L(u"source.info.local"_s);
        } else {
            info.statusText
                = m_lastRun.isValid() ? L(u"source.info.synced"_s, { hhmm(m_lastRun) }) : L(u"source.info.notSynced"_s);
            // Calendar and Reminders come from one pull and share its problem text.
            if (*source == ItemSource::AppleCalendar || *source == ItemSource::AppleReminders)
                info.problemText = m_calendarProblem;
            else if (*source == ItemSource::Yarvo)
                info.problemText = m_yarvoProblem;
        }
    }
    // Also reached without a valid source, which empties the list.
    m_items->setRows(rows);
    if (info != m_info) {
        m_info = info;
        Q_EMIT infoChanged();
    }
}

#include "moc_SourceInfoModel.cpp"
