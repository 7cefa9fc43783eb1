/*
 * Condenses a hand-off document into short texts for display. Each free text is first cut down to
 * the part that matters, such as a folder name or first sentence, and then passed through
 * SafeText::line with its length limit. The session identifier is sanitized instead, and the dates
 * and the progress are copied unchanged.
 */
#include "handoffs/HandoffSummary.h"

#include "handoffs/Handoff.h"
#include "handoffs/SafeText.h"
#include "handoffs/SessionKey.h"
#include "support/Text.h"

namespace {

constexpr qsizetype nameLimit = 60;
constexpr qsizetype goalLimit = 80;
constexpr qsizetype sentenceLimit = 140;

// Applied after shortening, so an optional text is either absent or has something to show.
std::optional<QString> nonEmpty(QString text)
{
    return text.isEmpty() ? std::nullopt : std::optional(std::move(text));
}

QString lastComponent(QStringView path)
{
    while (path.endsWith(u'/'))
        path.chop(1);
    // Without a slash lastIndexOf gives -1, and adding 1 keeps the whole text.
    return path.sliced(path.lastIndexOf(u'/') + 1).toString();
}

QString withoutExtension(const QString &name)
{
    // A dot in first place is no extension: ".notes" stays whole, while "plan.tar.gz" becomes
    // "plan.tar".
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.first(dot) : name;
}

} // namespace

HandoffSummary HandoffSummary::from(const Handoff &handoff)
{
    HandoffSummary summary;
    summary.id = handoff.path;
    if (handoff.sessionID)
        summary.sessionID = SessionKey::sanitizedID(*handoff.sessionID);
    // The extension is dropped only from the document's name; a project folder may well contain a
    // dot.
    const QString project
        = handoff.project.isEmpty() ? withoutExtension(lastComponent(handoff.path)) : lastComponent(handoff.project);
    summary.project = SafeText::line(project, nameLimit);
    if (handoff.branch)
        summary.branch = nonEmpty(SafeText::line(*handoff.branch, nameLimit));
    summary.created = handoff.created;
    summary.stoppedAt = SafeText::line(firstSentence(handoff.stand), sentenceLimit);
    if (!handoff.nextSteps.isEmpty())
        summary.next = nonEmpty(SafeText::line(dropNumbering(handoff.nextSteps.first()), sentenceLimit));
    summary.progress = handoff.progress;
    if (handoff.goal)
        summary.goal = nonEmpty(SafeText::line(*handoff.goal, goalLimit));
    summary.eta = handoff.eta;
    return summary;
}

QString HandoffSummary::firstSentence(QStringView text)
{
    for (const QStringView line : text.split(u'\n')) {
        if (Text::trimmedBlanks(line).isEmpty())
            continue;
        const qsizetype stop = line.indexOf(u". ");
        // The full stop is kept and the blank is not: "Fertig. Tests fehlen" gives "Fertig.",
        // while "Version 1.5 fertig" has no match and stays whole.
        return stop >= 0 ? line.first(stop + 1).toString() : line.toString();
    }
    return {};
}

QString HandoffSummary::dropNumbering(QStringView text)
{
    QString rest = Text::trimmedBlanks(text);
    if (rest.startsWith(u"- ") || rest.startsWith(u"* "))
        rest.remove(0, 2);
    qsizetype digits = 0;
    while (digits < rest.size() && rest[digits].isNumber())
        ++digits;
    // A number alone, such as "12", has no marker after it and stays.
    const bool marked = digits > 0 && digits < rest.size() && (rest[digits] == u'.' || rest[digits] == u')');
    const qsizetype after = digits + 1;
    // after may equal the size, as in "3.", so that is tested before the character is read; such a
    // step ends up empty.
    if (marked && (after == rest.size() || Text::isBlank(rest[after].unicode())))
        rest.remove(0, after);
    return Text::trimmedBlanks(rest);
}
