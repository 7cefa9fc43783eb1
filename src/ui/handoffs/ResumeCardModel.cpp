/*
 * Turns one reading of the coordinator, the settings and the lock state into the rows and texts of
 * the resume card. Everything runs through update(): construction, a change of the expanded flag,
 * activation and, while active, the coordinator's signals lead there, and it signals the view only
 * if something it shows has changed. The actions look their path up in the hand-offs kept by the
 * last update(), so a path that is not among them does nothing. Carrying on hands the document to
 * the terminal and closes it from a callback, while done closes it at once.
 */
#include "handoffs/ResumeCardModel.h"

#include "handoffs/HandoffCoordinator.h"
#include "handoffs/HandoffSummary.h"
#include "handoffs/LongRunRow.h"
#include "kit/EngineObjects.h"
#include "kit/Texts.h"

#include <QPointer>
#include <QSettings>

#include <tuple>

using namespace Qt::StringLiterals;

namespace {

QString resumeSourceKey(AgentSource source)
{
    return source == AgentSource::Codex ? u"runs.codex"_s : u"runs.claude"_s;
}

} // namespace

ResumeCardModel::ResumeCardModel(Inputs inputs, QObject *parent)
    : QObject(parent)
    , m_inputs(std::move(inputs))
{
    // Without a settings store the card starts collapsed, and setExpanded() then lasts only as
    // long as the model.
    if (m_inputs.defaults)
        m_expanded = m_inputs.defaults->value(m_inputs.expandedKey, false).toBool();
    // The model starts inactive and follows no signal yet, so this first reading is what the
    // getters return until the next update().
    update();
}

QString ResumeCardModel::ui(const QString &key, const QVariantList &arguments) const
{
    // Without texts the bare key is shown.
    return m_inputs.view.texts ? m_inputs.view.texts->lookup(u"UI"_s, key, arguments) : key;
}

void ResumeCardModel::setExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    if (m_inputs.defaults)
        m_inputs.defaults->setValue(m_inputs.expandedKey, expanded);
    // Of the shown fields only the subtitle depends on the flag; the rows are built in both
    // states. The flag is not part of what update() compares, so the signal below is needed even
    // when update() finds nothing changed.
    update();
    Q_EMIT changed();
}

QString ResumeCardModel::lockKind() const
{
    using Kind = FeierabendHandoffs::Release::Kind;
    switch (m_release.kind) {
    case Kind::Joker:
        return u"joker"_s;
    case Kind::HardMode:
        return u"hardMode"_s;
    case Kind::Emergency:
        return u"emergency"_s;
    case Kind::Free:
        break;
    }
    return u"free"_s;
}

void ResumeCardModel::setActive(bool active)
{
    if (active == this->active())
        return;
    // The stored connections are dropped on every switch, so turning the card on again never
    // leaves update() connected twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_follow))
        disconnect(connection);
    m_follow.clear();
    m_active = active;
    if (active) {
        if (HandoffCoordinator *coordinator = m_inputs.view.coordinator) {
            for (auto signal : { &HandoffCoordinator::runsChanged, &HandoffCoordinator::handoffsChanged,
                     &HandoffCoordinator::closedChanged })
                m_follow.append(connect(coordinator, signal, this, &ResumeCardModel::update));
        }
        // Catches up on what happened while no signal was followed.
        update();
    }
    Q_EMIT activeChanged();
}

void ResumeCardModel::update()
{
    using Kind = FeierabendHandoffs::Release::Kind;
    // The clock's tick mostly finds the card as it was: telling the view then would rebuild its
    // rows and draw a frame for nothing.
    const auto shownState = [this] {
        // The documents in m_savedHandoffs are not compared: they are replaced on every run, but a
        // difference in them that alters none of these fields sends no signal.
        return std::tuple(m_shown, m_release.kind, m_subtitle, m_lines, m_linesMore, m_running, m_lockText,
            m_lockButton, m_saved, m_savedMore);
    };
    const auto before = shownState();
    HandoffCoordinator *coordinator = m_inputs.view.coordinator;
    const QDateTime now = m_inputs.view.now();
    // With no coordinator or no settings the rows stay empty, which makes m_shown false; the lock
    // state is still worked out.
    const HandoffCoordinator::ResumeRows rows = coordinator && m_inputs.settings
        ? coordinator->resumeRows(now, m_inputs.settings())
        : HandoffCoordinator::ResumeRows {};
    m_release = m_inputs.release ? m_inputs.release() : FeierabendHandoffs::Release {};
    m_savedHandoffs = rows.saved;
    m_shown = !rows.saved.isEmpty() || !rows.running.isEmpty();
    m_lines.clear();
    m_running.clear();
    m_saved.clear();
    m_subtitle.clear();
    m_linesMore.clear();
    m_savedMore.clear();

    const auto texts = [this](const QString &key, const QVariantList &arguments) { return ui(key, arguments); };
    const auto clock = [this](const QDateTime &instant) { return m_inputs.view.time(instant); };
    for (const LongRunSummary &run : rows.running) {
        const QString source = ui(resumeSourceKey(run.source));
        const int progress = run.progress.value_or(-1);
        // The prefixes keep the ids apart, since runs and documents share this one list.
        m_lines.append(QVariantMap { { u"id"_s, QString(u"run-"_s + run.id) },
            { u"project"_s, run.project.isEmpty() ? source : run.project }, { u"source"_s, source },
            { u"progress"_s, progress }, { u"running"_s, true },
            { u"progressText"_s,
                run.progress ? ui(u"runs.percent"_s, { *run.progress }) : ui(u"runs.running.short"_s) } });
        // The row the Feierabend screen shows of the run, with the card's own names beside it.
        QVariantMap row = LongRunRow::of(run, texts, clock).toMap();
        // insert() replaces a value that the row already has under the same key, so the card's
        // names win.
        row.insert(u"project"_s, run.project.isEmpty() ? source : run.project);
        row.insert(u"source"_s, source);
        row.insert(u"goal"_s, run.goal.value_or(QString()));
        m_running.append(row);
    }
    const int savedLimit = m_inputs.compact ? 1 : 3;
    for (const Handoff &handoff : rows.saved) {
        const HandoffSummary summary = HandoffSummary::from(handoff);
        const int progress = summary.progress.value_or(-1);
        // Every document gets a line here, past the limit too, because the count of hidden lines
        // is taken from the full list below.
        m_lines.append(QVariantMap { { u"id"_s, QString(u"saved-"_s + summary.id) }, { u"project"_s, summary.project },
            { u"source"_s, ui(u"runs.claude"_s) }, { u"progress"_s, progress }, { u"running"_s, false },
            { u"progressText"_s, summary.progress ? ui(u"runs.percent"_s, { *summary.progress }) : u"\u2013"_s } });
        // Rows are taken in the coordinator's order until the limit is reached: one in the compact
        // card, three otherwise.
        if (m_saved.size() < savedLimit) {
            m_saved.append(QVariantMap { { u"path"_s, handoff.path }, { u"project"_s, summary.project },
                { u"progress"_s, progress },
                { u"corner"_s,
                    summary.progress ? ui(u"runs.percent"_s, { *summary.progress })
                                     : m_inputs.view.time(summary.created) },
                { u"stoppedAt"_s, summary.stoppedAt },
                { u"next"_s, m_inputs.compact ? QString() : summary.next.value_or(QString()) } });
        }
    }
    const qsizetype lineLimit = m_inputs.compact ? 4 : 5;
    // Three runs and four documents make seven lines: the full card keeps five and reports 2 more,
    // the compact one keeps four and reports 3 more. Runs were appended first, so documents are
    // cut first. The text must be made before the resize, which loses the count.
    if (m_lines.size() > lineLimit) {
        m_linesMore = ui(u"decision.more"_s, { qlonglong(m_lines.size() - lineLimit) });
        m_lines.resize(lineLimit);
    }
    if (rows.saved.size() > m_saved.size())
        m_savedMore = ui(u"decision.more"_s, { qlonglong(rows.saved.size() - m_saved.size()) });
    if (m_expanded && !rows.saved.isEmpty() && rows.feierabend) {
        // The weekday is taken after the change of zone, because the date can differ: Friday 23:30
        // UTC is already Saturday 00:30 at UTC+1.
        const QDateTime start = rows.feierabend->start.toTimeZone(m_inputs.view.zone());
        const QLocale locale = m_inputs.view.texts ? m_inputs.view.texts->locale() : QLocale();
        m_subtitle = ui(u"resume.saved"_s,
            { locale.dayName(start.date().dayOfWeek(), QLocale::ShortFormat), m_inputs.view.time(start) });
    }
    switch (m_release.kind) {
    case Kind::Free:
        m_lockText = ui(u"resume.tools.free"_s);
        m_lockButton.clear();
        break;
    case Kind::HardMode:
        m_lockText = ui(u"resume.tools.hardMode"_s, { m_inputs.view.time(m_release.hardModeUntil) });
        m_lockButton.clear();
        break;
    case Kind::Joker:
    case Kind::Emergency:
        m_lockText = ui(u"resume.tools.locked"_s);
        m_lockButton = ui(m_release.kind == Kind::Joker ? u"resume.tools.joker"_s : u"resume.tools.emergency"_s);
        break;
    }
    // Compared only now that every field has its final value; the lists were emptied and rebuilt
    // above, so an earlier look would always find a difference.
    if (shownState() != before)
        Q_EMIT changed();
}

// The pointer leads into m_savedHandoffs and holds only until the next update() replaces that
// list.
const Handoff *ResumeCardModel::savedHandoff(const QString &path) const
{
    for (const Handoff &handoff : m_savedHandoffs) {
        if (handoff.path == path)
            return &handoff;
    }
    return nullptr;
}

void ResumeCardModel::continueHandoff(const QString &path)
{
    HandoffCoordinator *coordinator = m_inputs.view.coordinator;
    const Handoff *handoff = savedHandoff(path);
    // The lock tested here is the one read by the last update().
    if (!coordinator || !handoff || locked())
        return;
    // The document stays open until the agent is really on it: a terminal that never came up or
    // a missing agent leaves it in the card for another try.
    QPointer<HandoffCoordinator> guard(coordinator);
    // The callback may run after this model is gone, so it captures copies of the path and the
    // time function and a guarded pointer to the coordinator, but never the model itself.
    const std::function<QDateTime()> now = m_inputs.view.now;
    coordinator->terminal().resume(*handoff, [guard, path, now](bool opened) {
        if (opened && guard)
            guard->close(path, now());
    });
}

void ResumeCardModel::done(const QString &path)
{
    if (m_inputs.view.coordinator && savedHandoff(path)) {
        m_inputs.view.coordinator->close(path, m_inputs.view.now());
        // Renewed directly, because an inactive model would get no signal about the closed
        // document.
        update();
    }
}

void ResumeCardModel::reopenFeierabend()
{
    if (m_inputs.reopenFeierabend)
        m_inputs.reopenFeierabend();
}

ResumeCards::ResumeCards(ResumeCardModel *day, ResumeCardModel *sidebar, QObject *parent)
    : QObject(parent)
    , m_day(day)
    , m_sidebar(sidebar)
{ }

ResumeCards *ResumeCards::create(QQmlEngine *, QJSEngine *engine)
{
    if (ResumeCards *cards = engine ? EngineObjects::of(*engine).get<ResumeCards>() : nullptr) {
        // Without this the QML engine would take the singleton returned here as its own and delete
        // it, although it was made elsewhere.
        QJSEngine::setObjectOwnership(cards, QJSEngine::CppOwnership);
        return cards;
    }
    return new ResumeCards(nullptr, nullptr); // the engine owns it
}

#include "moc_ResumeCardModel.cpp"
