/*
 * Reads the compact detail string of a plan change into a typed variant and words the change from
 * it. PlanChangeDetail::parse() picks a reader by the change's kind, and a reader that finds no
 * usable form returns Unknown with the raw text. sentence() first fills in neutral texts, then
 * replaces them when the variant holds the form that belongs to the kind. All wording comes
 * through the lookup functions passed in.
 */
#include "sources/PlanChangeDetail.h"

#include "support/Json.h"

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// Empty pieces are dropped, so doubled, leading or trailing separators do not count:
// ">09:00>10:00" still gives two parts.
QStringList pieces(const QString &detail, QChar separator)
{
    return detail.split(separator, Qt::SkipEmptyParts);
}

// An optional sign and ASCII digits, nothing else: QString::toInt alone would also take blanks
// around the number.
std::optional<int> integer(const QString &piece)
{
    const qsizetype first = piece.startsWith(u'+') || piece.startsWith(u'-') ? 1 : 0;
    // Rejects the empty string as well as a sign with no digits after it.
    if (piece.size() == first)
        return std::nullopt;
    for (qsizetype i = first; i < piece.size(); ++i) {
        if (piece[i] < u'0' || piece[i] > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const int value = piece.toInt(&ok, 10);
    // Digits alone do not make the number fit: "2147483648" passes the loop above, but toInt()
    // reports overflow and the result is nothing.
    return ok ? std::optional(value) : std::nullopt;
}

// Keeps what stands before the first colon of each piece, once per source: "a:1+b:2+a:3" gives a
// and b. Only a detail without any such word, such as "" or "+", is Unknown.
PlanChangeDetail merged(const QString &detail)
{
    QStringList sources;
    for (const QString &piece : pieces(detail, u'+')) {
        const QStringList parts = pieces(piece, u':');
        if (!parts.isEmpty() && !sources.contains(parts.first()))
            sources.append(parts.first());
    }
    if (sources.isEmpty())
        return { PlanChangeDetail::Unknown { detail } };
    return { PlanChangeDetail::Sources { sources } };
}

// Exactly two parts are needed; a third one makes the whole detail Unknown.
PlanChangeDetail moved(const QString &detail)
{
    const QStringList parts = pieces(detail, u'>');
    if (parts.size() != 2)
        return { PlanChangeDetail::Unknown { detail } };
    return { PlanChangeDetail::Move { parts[0], parts[1] } };
}

// Pieces that are not numbers are skipped without spoiling the rest, so "25+x+30" gives 25 and 30.
// Unknown is left for a detail with no number at all.
PlanChangeDetail split(const QString &detail)
{
    QList<int> minutes;
    for (const QString &piece : pieces(detail, u'+')) {
        if (const auto value = integer(piece))
            minutes.append(*value);
    }
    if (minutes.isEmpty())
        return { PlanChangeDetail::Unknown { detail } };
    return { PlanChangeDetail::Chunks { minutes } };
}

PlanChangeDetail toTomorrow(const QString &detail)
{
    const QStringList parts = pieces(detail, u' ');
    // The count is the last word, and whatever stands before it is ignored. The emptiness test
    // must come first, since last() needs an element.
    const auto count = parts.isEmpty() ? std::nullopt : integer(parts.last());
    if (!count)
        return { PlanChangeDetail::Unknown { detail } };
    return { PlanChangeDetail::Postpone { *count } };
}

QString sourceList(const QStringList &sources, const SourceLabel &sourceLabel, const QLocale &locale)
{
    QStringList words;
    for (const QString &source : sources) {
        const auto known = Json::fromRawValue<ItemSource>(source);
        // A source this program does not know is shown by its raw word, so it still appears in the
        // list.
        words.append(known ? sourceLabel(*known) : source);
    }
    return locale.createSeparatedList(words);
}

QString chunkText(const QList<int> &minutes)
{
    QStringList numbers;
    for (const int m : minutes)
        numbers.append(QString::number(m));
    return numbers.join(u" + "_s);
}

} // namespace

PlanChangeDetail PlanChangeDetail::parse(PlanChange::Kind kind, const QString &detail)
{
    switch (kind) {
    case PlanChange::Kind::Merged:
        return merged(detail);
    case PlanChange::Kind::Added:
        return { Time { detail } };
    case PlanChange::Kind::Moved:
        return moved(detail);
    case PlanChange::Kind::Split:
        return split(detail);
    case PlanChange::Kind::ToTomorrow:
        return toTomorrow(detail);
    case PlanChange::Kind::Removed:
        // Only this exact word means sick; any other removal detail is taken as a time.
        if (detail == u"sick"_s)
            return { Sick {} };
        return { Time { detail } };
    }
    return { Unknown { detail } };
}

PlanChangeSentence sentence(
    const PlanChange &change, const ReviewText &review, const SourceLabel &sourceLabel, const QLocale &locale)
{
    const QString quoted = review(u"log.quote"_s, { change.title });
    PlanChangeSentence s;
    // The tag depends on the kind alone, so it stays right even when the detail cannot be read.
    s.tag = review(u"log.tag."_s + Json::rawValue(change.kind), {});
    s.what = quoted;
    // These defaults are what an Unknown detail ends up with: the quoted title, the raw detail as
    // the reason and the "done" state. The branches below overwrite only what differs, so added,
    // moved and split changes keep that state.
    s.why = change.detail;
    s.state = review(u"log.state.done"_s, {});

    using K = PlanChange::Kind;
    const PlanChangeDetail detail = PlanChangeDetail::parse(change.kind, change.detail);
    const auto &v = detail.value;
    // The form and the kind are tested together. Time needs this, because added and removed
    // changes share it and differ only in the wording.
    if (const auto *sources = std::get_if<PlanChangeDetail::Sources>(&v); sources && change.kind == K::Merged) {
        s.what = review(u"log.merged.what"_s, { quoted, sourceList(sources->sources, sourceLabel, locale) });
        s.why = review(u"log.merged.why"_s, {});
        s.state = review(u"log.state.merged"_s, {});
    } else if (const auto *time = std::get_if<PlanChangeDetail::Time>(&v); time && change.kind == K::Added) {
        s.what = review(u"log.added.what"_s, { quoted, time->time });
        s.why = review(u"log.added.why"_s, {});
    } else if (const auto *move = std::get_if<PlanChangeDetail::Move>(&v); move && change.kind == K::Moved) {
        s.what = review(u"log.moved.what"_s, { quoted, move->from, move->to });
        s.why = review(u"log.moved.why"_s, {});
    } else if (const auto *chunks = std::get_if<PlanChangeDetail::Chunks>(&v); chunks && change.kind == K::Split) {
        s.what = review(u"log.split.what"_s, { quoted, chunkText(chunks->minutes) });
        s.why = review(u"log.split.why"_s, {});
    } else if (const auto *postpone = std::get_if<PlanChangeDetail::Postpone>(&v);
               postpone && change.kind == K::ToTomorrow) {
        s.what = review(u"log.tomorrow.what"_s, { quoted });
        s.why = review(u"log.tomorrow.why"_s, { qlonglong(postpone->count) });
        s.state = review(u"log.state.tomorrow"_s, {});
    } else if (const auto *at = std::get_if<PlanChangeDetail::Time>(&v); at && change.kind == K::Removed) {
        s.what = review(u"log.removed.what"_s, { quoted, at->time });
        s.why = review(u"log.removed.why"_s, {});
        s.state = review(u"log.state.removed"_s, {});
    } else if (std::holds_alternative<PlanChangeDetail::Sick>(v)) {
        s.what = review(u"log.sick.what"_s, { quoted });
        s.why = review(u"log.sick.why"_s, {});
        s.state = review(u"log.state.sick"_s, {});
    }
    return s;
}
