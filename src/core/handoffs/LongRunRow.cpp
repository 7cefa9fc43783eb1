/*
 * Turns the summary of a run into the texts of one row, with wording and time format supplied by
 * the caller's two functions.
 */
#include "handoffs/LongRunRow.h"

using namespace Qt::StringLiterals;

LongRunRow LongRunRow::of(const LongRunSummary &run, const Texts &texts, const Clock &clock)
{
    const QString source = texts(run.source == LongRunSummary::Source::Codex ? u"runs.codex"_s : u"runs.claude"_s, {});
    const QString title = run.project.isEmpty() ? source : run.project + u" \u00B7 "_s + source;
    QStringList detail;
    if (run.progress)
        detail.append(texts(u"runs.about"_s, { *run.progress }));
    // The start time is only a stand-by: with a progress but no expected end, the detail is the
    // progress alone.
    if (run.eta)
        detail.append(texts(u"runs.eta"_s, { clock(*run.eta) }));
    else if (detail.isEmpty())
        detail.append(texts(u"runs.since"_s, { clock(run.since) }));
    LongRunRow row;
    row.id = run.id;
    row.headline = run.goal.value_or(title);
    row.detail = detail.join(u" \u00B7 "_s);
    // Filled only beside a goal, because the headline otherwise names the project already.
    row.project = run.goal ? run.project : QString();
    row.progress = run.progress.value_or(-1);
    return row;
}

QVariantMap LongRunRow::toMap() const
{
    return { { u"id"_s, id }, { u"headline"_s, headline }, { u"detail"_s, detail }, { u"project"_s, project },
        { u"progress"_s, progress } };
}
