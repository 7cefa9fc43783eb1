/*
 * Turns the text of agent files into runs and judges them by time. codexRun() and claudeRun()
 * build a run from text the caller has read, longRunning() and toAnnounce() pick the ones still
 * working and the ones that ended, and summary() makes the row to show. No state is kept here: the
 * announced ids are only read, so a run the caller does not add to them can be returned again.
 */
#include "handoffs/AgentRun.h"
#include "handoffs/Handoff.h"
#include "handoffs/LongRunSummary.h"
#include "handoffs/SafeText.h"
#include "support/Json.h"
#include "support/Text.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Shared by both filters: longRunning() drops a run at exactly this silence and toAnnounce()
// accepts an unfinished one from there, so at the same `now` it is never in both.
constexpr qint64 silentSeconds = 300;
constexpr qint64 longSeconds = 1800;
constexpr qint64 settleSeconds = 120;
constexpr qint64 announceWindowSeconds = 21600;

// Seconds since 1970 written as digits with an optional fraction; nothing for anything else,
// exponents and "inf" included, and for a time no date can hold.
std::optional<QDateTime> seconds(QStringView line)
{
    const QString text = Text::trimmedBlanks(line);
    qsizetype dots = 0;
    qsizetype digits = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A leading dot falls through to the refusal, so ".5" is no number; "5." is refused after
        // the loop.
        if (c == u'.' && i > 0)
            ++dots;
        else if (c >= u'0' && c <= u'9')
            ++digits;
        else
            return std::nullopt;
    }
    if (digits == 0 || dots > 1 || text.endsWith(u'.'))
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // The upper bound also keeps the multiplication by 1000 below well within qint64.
    if (!ok || !std::isfinite(value) || value > 253402300799.0)
        return std::nullopt;
    return QDateTime::fromMSecsSinceEpoch(qint64(std::llround(value * 1000.0)), Qt::UTC);
}

QString lastComponent(const QString &path)
{
    QStringView rest(path);
    // Without this a path such as "/work/app/" would give an empty name instead of "app"; "/"
    // alone does give an empty one.
    while (rest.endsWith(u'/'))
        rest.chop(1);
    const qsizetype slash = rest.lastIndexOf(u'/');
    return (slash >= 0 ? rest.sliced(slash + 1) : rest).toString();
}

} // namespace

namespace AgentRuns {

AgentRun codexRun(const QString &fileName, QStringView firstLine, const QDateTime &created, const QDateTime &modified)
{
    AgentRun run;
    run.id = fileName;
    run.source = AgentSource::Codex;
    run.startedAt = created;
    run.lastActivity = modified;
    // Text that is no JSON gives a document that is no object, so the run is still returned, with
    // an empty project.
    const QJsonDocument document = QJsonDocument::fromJson(firstLine.toUtf8());
    if (document.isObject()) {
        const QJsonObject object = document.object();
        const QJsonValue inPayload = object.value("payload"_L1).toObject().value("cwd"_L1);
        const QJsonValue top = object.value("cwd"_L1);
        // Any string here wins, even an empty one; the top-level value counts only when this is
        // missing or of another type.
        if (inPayload.isString())
            run.project = inPayload.toString();
        else if (top.isString())
            run.project = top.toString();
    }
    return run;
}

std::optional<AgentRun> claudeRun(const QString &fileName, QStringView text, const QDateTime &modified)
{
    const QList<QStringView> lines = text.split(u'\n');
    const auto start = seconds(lines.value(0));
    if (!start)
        return std::nullopt;
    AgentRun run;
    run.id = fileName;
    run.source = AgentSource::ClaudeCode;
    run.project = lines.size() >= 2 ? lines[1].toString() : QString();
    run.startedAt = *start;
    run.lastActivity = modified;
    // A third line that is no number leaves the finish unset, and the run is then judged by its
    // silence.
    if (lines.size() >= 3)
        run.finishedAt = seconds(lines[2]);
    return run;
}

QList<AgentRun> longRunning(QList<AgentRun> runs, const QDateTime &now)
{
    runs.removeIf([&](const AgentRun &run) {
        // A finish excludes the run even when activity followed it. At the limits, 300 s of
        // silence is out and a start 1800 s ago is in.
        return run.finishedAt || run.lastActivity.msecsTo(now) >= silentSeconds * 1000
            || run.startedAt.msecsTo(now) < longSeconds * 1000;
    });
    std::stable_sort(
        runs.begin(), runs.end(), [](const AgentRun &a, const AgentRun &b) { return a.startedAt < b.startedAt; });
    return runs;
}

QList<AgentRun> toAnnounce(const QList<AgentRun> &runs, const QDateTime &now, const QSet<QString> &announced)
{
    QList<AgentRun> due;
    for (const AgentRun &run : runs) {
        if (announced.contains(run.id))
            continue;
        QDateTime end;
        if (run.finishedAt) {
            if (run.finishedAt->msecsTo(now) < settleSeconds * 1000)
                continue;
            // Activity after the finish means the session went on: it has not ended.
            if (run.finishedAt->msecsTo(run.lastActivity) > 1000)
                continue;
            end = *run.finishedAt;
        } else {
            if (run.lastActivity.msecsTo(now) < silentSeconds * 1000)
                continue;
            // The silence does not count towards the length: a run with 28 minutes up to its last
            // activity stays too short, however long ago that was.
            end = run.lastActivity;
        }
        if (run.startedAt.msecsTo(end) < longSeconds * 1000)
            continue;
        // Bounds how far back an end may lie, so old files are not announced when the set of ids
        // is empty.
        if (end.msecsTo(now) >= announceWindowSeconds * 1000)
            continue;
        due.append(run);
    }
    return due;
}

LongRunSummary summary(const AgentRun &run, const Handoff *newestHandoff, const QDateTime &now)
{
    LongRunSummary row;
    row.id = run.id;
    row.source = run.source;
    row.project = run.project.isEmpty() ? QString() : SafeText::line(lastComponent(run.project), 60);
    row.since = run.startedAt;
    if (newestHandoff) {
        if (newestHandoff->goal) {
            const QString goal = SafeText::line(*newestHandoff->goal, 80);
            // A goal with nothing left after cleaning stays unset, as if the hand-off had none.
            if (!goal.isEmpty())
                row.goal = goal;
        }
        row.progress = newestHandoff->progress;
        // An estimate that has already passed is left out.
        if (newestHandoff->eta && *newestHandoff->eta > now)
            row.eta = newestHandoff->eta;
    }
    return row;
}

} // namespace AgentRuns
