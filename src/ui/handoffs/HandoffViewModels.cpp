/*
 * Turns the coordinator's marker, sessions and hand-offs into localized values for two QML models.
 * HandoffBeforeModel follows the coordinator live: one timer only asks it to refresh, its signals
 * rebuild the rows, and a second timer renews just the eyebrow. HandoffResumeModel works on a
 * snapshot taken by load() and remembers the selection as a path, from which the index is worked
 * out on demand. Both dereference the context's coordinator, so it must be set and outlive them.
 */
#include "HandoffViewModels.h"

#include "handoffs/FeierabendHandoffs.h"
#include "handoffs/HandoffCoordinator.h"
#include "kit/Texts.h"

#include <QDesktopServices>
#include <QDir>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The last component of a folder path: "/home/u/kolvexa/" names "kolvexa".
QString handoffProjectName(const QString &project)
{
    // cleanPath drops a trailing slash, after which the last section would otherwise be empty.
    return QDir::cleanPath(project).section(u'/', -1);
}

// The path with the home folder written as "~".
QString handoffHomeAbbreviated(const QString &path)
{
    const QString home = QDir::homePath();
    // The slash after the home folder keeps siblings apart: with home "/home/u", "/home/u/a"
    // becomes "~/a" while "/home/ux/a" stays as it is.
    if (!home.isEmpty() && home != u"/"_s && (path == home || path.startsWith(home + u'/')))
        return u'~' + path.mid(home.size());
    return path;
}

} // namespace

QString HandoffViewContext::LH(const QString &key, const QVariantList &arguments) const
{
    // Without a text table the key itself is shown.
    return texts ? texts->lookup(u"Handoffs"_s, key, arguments) : key;
}

QString HandoffViewContext::time(const QDateTime &moment) const
{
    const QLocale locale = texts ? texts->locale() : QLocale();
    return locale.toString(moment.toTimeZone(zone()).time(), QLocale::ShortFormat);
}

HandoffBeforeModel::HandoffBeforeModel(HandoffViewContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    // Only the intervals are set here; setActive() starts the timers.
    m_refresh.setInterval(refreshMs);
    m_minutes.setInterval(eyebrowMs);
    connect(&m_refresh, &QTimer::timeout, this, [this] { m_context.coordinator->refresh(); });
    connect(&m_minutes, &QTimer::timeout, this, [this] {
        updateEyebrow();
        Q_EMIT changed();
    });
    connect(m_context.coordinator, &HandoffCoordinator::markerChanged, this, &HandoffBeforeModel::update);
    connect(m_context.coordinator, &HandoffCoordinator::sessionsChanged, this, &HandoffBeforeModel::update);
    // The signals report later changes only, so the present state is read once here.
    update();
}

bool HandoffBeforeModel::hasMarker() const
{
    return m_context.coordinator->marker().has_value();
}

qint64 HandoffBeforeModel::minutesUntil(const QDateTime &startsAt, const QDateTime &now)
{
    const qint64 seconds = now.secsTo(startsAt);
    if (seconds <= 0)
        return 0;
    // Adding 59 before the integer division rounds up: 60 seconds give 119 / 60 = 1, 61 seconds
    // give 120 / 60 = 2.
    return (seconds + 59) / 60;
}

void HandoffBeforeModel::setActive(bool active)
{
    // The refresh timer's running state is the active flag. A repeated call ends here, which
    // matters because HandoffWindows::showBefore calls this directly while the window's
    // visibleChanged is connected to it too.
    if (active == m_refresh.isActive())
        return;
    if (active) {
        // The minutes count from the moment the window comes up.
        updateEyebrow();
        // Asked for at once, since the timer first fires only after a full interval.
        m_context.coordinator->refresh();
        m_refresh.start();
        m_minutes.start();
        Q_EMIT changed();
    } else {
        m_refresh.stop();
        m_minutes.stop();
    }
    Q_EMIT activeChanged();
}

void HandoffBeforeModel::updateEyebrow()
{
    const auto &marker = m_context.coordinator->marker();
    if (!marker) {
        m_eyebrow.clear();
        return;
    }
    // Read once, so that the time shown and the minutes left refer to the same moment.
    const QDateTime now = m_context.now();
    m_eyebrow = m_context.LH(u"handoffs.before.eyebrow %@ %lld %@"_s,
        { m_context.time(now), minutesUntil(marker->startsAt, now), marker->blockTitle });
}

void HandoffBeforeModel::update()
{
    updateEyebrow();
    m_sessions.clear();
    for (const HandoffSession &session : m_context.coordinator->sessions()) {
        // A session counts as written once it carries a hand-off; until then its row has no branch
        // and the "writing" status.
        const bool written = session.handoff.has_value();
        QVariantMap row;
        row[u"sessionID"_s] = session.sessionID;
        row[u"title"_s] = m_context.LH(u"handoffs.session.title %@"_s, { handoffProjectName(session.project) });
        row[u"branch"_s] = written && session.handoff->branch
            ? m_context.LH(u"handoffs.session.branch %@"_s, { *session.handoff->branch })
            : QString();
        row[u"written"_s] = written;
        row[u"status"_s] = m_context.LH(written ? u"handoffs.session.written"_s : u"handoffs.session.writing"_s);
        row[u"path"_s] = handoffHomeAbbreviated(session.path);
        // Tests for null, not for empty: an empty string that is not null still counts as a path.
        row[u"hasPath"_s] = !session.path.isNull();
        m_sessions.append(row);
    }
    Q_EMIT changed();
}

HandoffResumeModel::HandoffResumeModel(HandoffViewContext context, QObject *parent)
    : QObject(parent)
    , m_context(std::move(context))
{
    openDocument = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
}

void HandoffResumeModel::load(const QDateTime &since)
{
    HandoffCoordinator &coordinator = *m_context.coordinator;
    const QList<Handoff> recent = coordinator.handoffs(since);
    // Kept in a named list because begin() and end() below must come from the same container; two
    // calls of keys() would return two separate lists.
    const QList<QString> closedPaths = coordinator.closed().keys();
    m_handoffs = FeierabendHandoffs::open(recent, std::nullopt, QSet<QString>(closedPaths.begin(), closedPaths.end()));
    m_selectedPath = m_handoffs.isEmpty() ? QString() : m_handoffs.first().path;
    // The time the window came up; not renewed while it stays.
    m_eyebrow = m_context.LH(u"handoffs.resume.eyebrow %@"_s, { m_context.time(m_context.now()) });
    Q_EMIT changed();
}

int HandoffResumeModel::selectedIndex() const
{
    for (qsizetype i = 0; i < m_handoffs.size(); ++i) {
        if (m_handoffs[i].path == m_selectedPath)
            return int(i);
    }
    // A selected path that is not in the list falls back to the first row, so -1 means only that
    // there are no hand-offs. The actions below rely on this and test just for a negative index.
    return m_handoffs.isEmpty() ? -1 : 0;
}

QVariantList HandoffResumeModel::handoffs() const
{
    // Worked out before the loop, as each call searches the list again.
    const int selected = selectedIndex();
    QVariantList rows;
    for (qsizetype i = 0; i < m_handoffs.size(); ++i) {
        const Handoff &handoff = m_handoffs[i];
        const QString created = m_context.time(handoff.created);
        QVariantMap row;
        row[u"path"_s] = handoff.path;
        row[u"chip"_s] = handoffProjectName(handoff.project);
        row[u"title"_s] = m_context.LH(u"handoffs.session.title %@"_s, { handoffProjectName(handoff.project) });
        row[u"meta"_s] = handoff.branch
            ? m_context.LH(u"handoffs.resume.meta.branch %@ %@"_s, { *handoff.branch, created })
            : m_context.LH(u"handoffs.resume.meta %@"_s, { created });
        row[u"stand"_s] = handoff.stand;
        row[u"nextSteps"_s] = handoff.nextSteps;
        row[u"selected"_s] = i == selected;
        rows.append(row);
    }
    return rows;
}

void HandoffResumeModel::select(const QString &path)
{
    if (path == m_selectedPath)
        return;
    // The path is not checked against the list; selectedIndex() handles one that is not there.
    m_selectedPath = path;
    Q_EMIT changed();
}

void HandoffResumeModel::continueSelected()
{
    const int selected = selectedIndex();
    if (selected < 0)
        return;
    // Whether the terminal came up changes nothing here: the window stays and the hand-off stays
    // open until the user closes it on the resume card.
    m_context.coordinator->terminal().resume(m_handoffs[selected], [](bool) {});
}

void HandoffResumeModel::openSelected()
{
    const int selected = selectedIndex();
    // `openDocument` can be replaced from outside, and calling an empty std::function would throw,
    // hence the second test.
    if (selected >= 0 && openDocument)
        openDocument(m_handoffs[selected].path);
}

#include "moc_HandoffViewModels.cpp"
