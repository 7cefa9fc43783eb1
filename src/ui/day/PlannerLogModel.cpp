/*
 * Turns the plan's recorded changes and the planner's status into the log's texts, rows, summary
 * and rules. A new planner or a change of its status schedules a pass. The texts are compared as
 * one Log before logChanged goes out, while the rows are handed to their model on every pass.
 * Without a planner the next-run and source lines stay empty, but everything else is still filled.
 */
#include "PlannerLogModel.h"

#include "sources/PlanChangeSentence.h"
#include "sources/PlannerService.h"
#include "support/Json.h"

using namespace Qt::StringLiterals;

PlannerLogModel::PlannerLogModel(QObject *parent)
    : DaySurfaceModel(parent)
    , m_changes(new RowModel({ "kind", "tag", "what", "why", "state" }, this))
{ }

void PlannerLogModel::setPlanner(PlannerService *planner)
{
    if (m_planner == planner)
        return;
    // Without this the former planner would go on triggering refreshes. Disconnecting a connection
    // that was never made does no harm.
    disconnect(m_plannerConnection);
    m_planner = planner;
    if (planner)
        m_plannerConnection = connect(planner, &PlannerService::statusChanged, this, [this] { scheduleRefresh(); });
    Q_EMIT plannerChanged();
    scheduleRefresh();
}

void PlannerLogModel::runNow()
{
    if (m_planner)
        m_planner->runNow();
}

QString PlannerLogModel::R(const QString &key, const QVariantList &arguments) const
{
    // Without texts the key itself is shown.
    return texts() ? texts()->R(key, arguments) : key;
}

void PlannerLogModel::recompute()
{
    const StoredState &doc = document();
    const DaySettings &settings = doc.settings;
    // A setting of zero or less counts as one minute, so the next run never falls on or before the
    // last one.
    const qlonglong interval = std::max(1, settings.plannerIntervalMinutes);
    Log log;
    if (m_planner) {
        const PlannerService::Status &status = m_planner->status();
        log.running = status.running;
        // A last run at 10:00 with an interval of 15 gives 10:15; before the first run the line
        // stays empty.
        if (status.lastRun)
            log.nextText = R(u"log.next"_s, { hhmm(status.lastRun->addSecs(interval * 60)) });
        log.calendarLine = R(u"log.source.calendar"_s) + u": "_s + m_planner->calendarText();
        log.yarvoLine = L(u"source.yarvo"_s) + u": "_s + m_planner->yarvoText();
    }
    log.statusText = log.running ? R(u"log.status.running"_s) : R(u"log.status.active"_s, { interval });
    const auto checked = view().plannerCheckedAt(state() ? state()->lastPlannerRun() : AppState::OptionalTime());
    log.lastText = checked ? R(u"log.last"_s, { hhmm(*checked) }) : R(u"log.last.never"_s);

    qlonglong added = 0;
    qlonglong merged = 0;
    QList<QVariantHash> rows;
    // The sentences draw on two sets of texts, R() and L(), so both are passed in as lookups. They
    // capture this and are used only within this pass.
    const PlanChangeSentence::Lookup review
        = [this](const QString &key, const QVariantList &arguments) { return R(key, arguments); };
    const PlanChangeSentence::Lookup ui
        = [this](const QString &key, const QVariantList &arguments) { return L(key, arguments); };
    for (const PlanChange &change : doc.plan.changes) {
        added += change.kind == PlanChange::Kind::Added ? 1 : 0;
        merged += change.kind == PlanChange::Kind::Merged ? 1 : 0;
        const auto sentence = PlanChangeSentence::sentence(change, review, ui, locale());
        rows.append({ { u"key"_s, change.id.toString(QUuid::WithoutBraces) },
            { u"kind"_s, Json::rawValue(change.kind) }, { u"tag"_s, sentence.tag }, { u"what"_s, sentence.what },
            { u"why"_s, sentence.why }, { u"state"_s, sentence.state } });
    }
    // Everything neither added nor merged lands here: five changes with two added and one merged
    // leave two.
    const qlonglong other = qlonglong(doc.plan.changes.size()) - added - merged;
    log.summaryText = R(u"log.summary"_s, { added, merged, other });

    // The setting is placed on today's date, so the rule can show it as a clock time.
    const QDateTime workEnd = calendar().instant(calendar().date(now()), settings.workEnd);
    log.rules = { R(u"log.rule.fixed"_s), R(u"log.rule.dedup"_s), R(u"log.rule.routines"_s), R(u"log.rule.mustDo"_s),
        R(u"log.rule.tomorrow"_s, { qlonglong(settings.postponeLimit) }), R(u"log.rule.workEnd"_s, { hhmm(workEnd) }),
        R(u"log.rule.chunks"_s) };

    m_changes->setRows(rows);
    if (log != m_log) {
        m_log = log;
        Q_EMIT logChanged();
    }
}

#include "moc_PlannerLogModel.cpp"
