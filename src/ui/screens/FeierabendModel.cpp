/*
 * Keeps the Feierabend screen's content fresh while it is up and turns it into rows for the view.
 * The timer and direct calls both land in reload(), which updates the time text, passes a time
 * guard, runs the optional scan on a worker thread and hands its result to apply(). There the
 * screen's content action gathers anew, and a difference is signalled. The typed reason and the
 * refused flag are coupled: a new reason clears the flag, while joker() and emergency() set it
 * from the action's answer.
 */
#include "screens/FeierabendModel.h"

#include "ApplicationDirectory.h"
#include "Clock.h"
#include "handoffs/LongRunRow.h"
#include "kit/Texts.h"
#include "screens/AppDisplayName.h"
#include "state/AppState.h"
#include "support/Text.h"

#include <QElapsedTimer>
#include <QFutureWatcher>
#include <QVariantMap>
#include <QtConcurrent/QtConcurrentRun>

using namespace Qt::StringLiterals;

namespace {

// Shorter than the five-second refresh interval, so a regular tick passes the guard while an extra
// call soon after a gathering does not.
constexpr qint64 reloadGuardMs = 4000;

} // namespace

// The later initialisers read m_screen and m_context, not the parameters, which have been moved
// from by then. This relies on both members being declared before the ones derived from them.
FeierabendModel::FeierabendModel(Screen::Feierabend screen, ScreenContext context, ToolScan scan, QObject *parent)
    : QObject(parent)
    , m_screen(std::move(screen))
    , m_context(std::move(context))
    , m_scan(std::move(scan))
    , m_showSaved(m_screen.showSaved)
    , m_content(m_screen.content)
    , m_time(m_context.time(m_context.now()))
{
    // One refresh for the copies on every display, for as long as the screen is up: the model
    // goes with it.
    m_refresh.setInterval(std::chrono::seconds(5));
    connect(&m_refresh, &QTimer::timeout, this, &FeierabendModel::reload);
    m_refresh.start();
    // The first gathering once the screen is made, not inside its making.
    QMetaObject::invokeMethod(this, &FeierabendModel::reload, Qt::QueuedConnection);
}

void FeierabendModel::setReason(const QString &reason)
{
    // Stopping at an equal value keeps a two-way binding from looping and leaves a refusal
    // standing while the text is unchanged.
    if (reason == m_reason)
        return;
    m_reason = reason;
    Q_EMIT reasonChanged();
    // A new reason is a new request: the refusal of the old one no longer applies.
    setRejected(false);
}

void FeierabendModel::setRejected(bool rejected)
{
    if (rejected == m_rejected)
        return;
    m_rejected = rejected;
    Q_EMIT rejectedChanged();
}

void FeierabendModel::setShowSaved(bool showSaved)
{
    if (showSaved == m_showSaved)
        return;
    m_showSaved = showSaved;
    Q_EMIT showSavedChanged();
}

QString FeierabendModel::jokerInfo() const
{
    // Below one remaining joker the text changes to another key, which takes the minutes alone;
    // otherwise remaining, total and minutes fill the placeholders in that order.
    const FeierabendInfo &info = m_screen.info;
    if (info.jokersRemaining < 1)
        return m_context.engines(u"engines.feierabend.noJokers %lld"_s, { info.jokerMinutes });
    return m_context.engines(u"engines.feierabend.jokerInfo %lld %lld %lld"_s,
        { info.jokersRemaining, info.jokersTotal, info.jokerMinutes });
}

QString FeierabendModel::jokersLeft() const
{
    return m_context.engines(
        u"engines.feierabend.jokersLeft %lld %lld"_s, { m_screen.info.jokersRemaining, m_screen.info.jokersTotal });
}

QVariantList FeierabendModel::evening() const
{
    QVariantList rows;
    for (const PlanItem &item : m_screen.info.evening) {
        // The category goes out as its raw value, so the view needs no knowledge of the C++ type.
        rows.append(QVariantMap { { u"time"_s, m_context.time(item.start) }, { u"title"_s, item.title },
            { u"category"_s, Json::rawValue(item.category) } });
    }
    return rows;
}

QString FeierabendModel::doneLine() const
{
    // With no items today the line is empty rather than a count of 0 out of 0.
    const FeierabendInfo &info = m_screen.info;
    if (info.totalCount < 1)
        return {};
    return m_context.engines(u"engines.feierabend.done %lld %lld"_s, { info.doneCount, info.totalCount });
}

QVariantList FeierabendModel::apps() const
{
    const ApplicationDirectory *directory = m_context.applications;
    const QString language = m_context.texts ? m_context.texts->effectiveLanguage() : QString();
    QVariantList rows;
    for (const LockedApp &app : m_content.apps) {
        // The name is chosen in steps: a tool name wins, then the directory's entry for the bundle
        // identifier in the current language, then that identifier itself, and the plain id when
        // the app has neither.
        QString name = app.id;
        if (app.toolName) {
            name = *app.toolName;
        } else if (app.bundleID) {
            const auto entry = directory ? directory->find(*app.bundleID, language) : std::nullopt;
            name = entry ? AppDisplayName::name(*app.bundleID, entry->name) : *app.bundleID;
        }
        rows.append(QVariantMap {
            { u"name"_s, name }, { u"appId"_s, app.bundleID.value_or(QString()) }, { u"running"_s, app.running } });
    }
    return rows;
}

QVariantList FeierabendModel::running() const
{
    QVariantList rows;
    const auto texts
        = [this](const QString &key, const QVariantList &arguments) { return m_context.ui(key, arguments); };
    const auto clock = [this](const QDateTime &instant) { return m_context.hhmm(instant); };
    for (const LongRunSummary &run : m_content.running)
        rows.append(LongRunRow::of(run, texts, clock).toMap());
    return rows;
}

QVariantList FeierabendModel::handoffs() const
{
    QVariantList rows;
    // A progress of 0 still counts as known and shows as a percentage, since the test is for
    // presence, not for value. The -1 marks an unknown one, for which the creation time trails
    // instead.
    for (const HandoffSummary &handoff : m_content.handoffs) {
        const QString trailing = handoff.progress ? m_context.ui(u"runs.percent"_s, { *handoff.progress })
                                                  : m_context.time(handoff.created);
        rows.append(
            QVariantMap { { u"id"_s, handoff.id }, { u"project"_s, handoff.project }, { u"trailing"_s, trailing },
                { u"percent"_s, handoff.progress.has_value() }, { u"progress"_s, handoff.progress.value_or(-1) },
                { u"stoppedAt"_s, handoff.stoppedAt }, { u"next"_s, handoff.next.value_or(QString()) } });
    }
    return rows;
}

bool FeierabendModel::canAsk() const
{
    // Counted in graphemes after trimming, so an accented letter made of two code points is one,
    // and "  ab " counts 2 and is not enough.
    return Text::graphemeCount(Text::trimmedWhitespaceAndNewlines(m_reason)) >= 3;
}

void FeierabendModel::joker()
{
    // The engine trims the reason itself. A success closes the screen and deletes this model.
    const ReasonAction use = m_screen.actions.useJoker;
    // The action may delete this model while it runs, so the result goes to a local and members
    // are touched again only if the guarded pointer still holds. A missing action counts as a
    // refusal.
    QPointer<FeierabendModel> self(this);
    const bool used = use && use(m_reason);
    if (self)
        self->setRejected(!used);
}

void FeierabendModel::emergency()
{
    // Same pattern as joker(): the action is copied out first, because the member it comes from
    // dies with the model if the screen closes during the call.
    const ReasonAction use = m_screen.actions.useEmergency;
    QPointer<FeierabendModel> self(this);
    const bool used = use && use(m_reason);
    if (self)
        self->setRejected(!used);
}

void FeierabendModel::closeScreen()
{
    // The local copy keeps the callable alive through its own call, even if closing deletes the
    // model.
    if (const PlainAction close = m_screen.actions.closeScreen)
        close();
}

qint64 FeierabendModel::monotonicMs() const
{
    // With a state, its clock measures, so the guard follows whatever clock the state was given.
    // Otherwise one timer, started at the first call and shared by all models, counts from about
    // 0; only differences between readings matter.
    if (m_context.state)
        return m_context.state->clock().monotonicMs();
    static const QElapsedTimer started = [] {
        QElapsedTimer timer;
        timer.start();
        return timer;
    }();
    return started.elapsed();
}

void FeierabendModel::reload()
{
    // The header's clock follows every reload, whatever the guard decides about the content.
    if (QString time = m_context.time(m_context.now()); time != m_time) {
        m_time = std::move(time);
        Q_EMIT timeChanged();
    }
    const qint64 now = monotonicMs();
    // The first call has no earlier start and passes. After one at 10000 ms, a call at 13999 is
    // skipped and one at 14000 gathers again.
    if (m_loadedAt && now - *m_loadedAt < reloadGuardMs)
        return;
    // Set before the scan begins: a reload while one still scans is skipped too.
    m_loadedAt = now;
    // Without a scan the gathering still happens, with an empty set of running tools.
    if (!m_scan) {
        apply({});
        return;
    }
    // The watcher goes with this model: a scan that ends after the screen closed finds nobody.
    auto *watcher = new QFutureWatcher<QSet<QString>>(this);
    // Connected before the future is set, so a scan that finishes at once is not missed. The
    // result is applied in the model's thread, and the watcher is deleted later because it is
    // still emitting its signal here.
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher] {
        watcher->deleteLater();
        apply(watcher->result());
    });
    watcher->setFuture(QtConcurrent::run(m_scan));
}

// Runs in the model's thread, after the scan or straight from reload().
void FeierabendModel::apply(const QSet<QString> &runningCLI)
{
    const auto gather = m_screen.actions.content;
    if (!gather)
        return;
    FeierabendContent content = gather(runningCLI);
    // Equal content emits nothing, so the view does not rebuild its lists at every refresh.
    if (content == m_content)
        return;
    m_content = std::move(content);
    Q_EMIT contentChanged();
}

#include "moc_FeierabendModel.cpp"
