/*
 * Reads a plan change's detail into a kind with lists of texts and numbers, and composes the tag,
 * what, why and state of its log row. PlanChangeDetail::parse() decides which list is filled and
 * how many entries it has, and PlanChangeSentence::sentence() indexes the lists relying on that. A
 * detail that cannot be read, or does not suit the change's kind, falls through to neutral texts
 * at the end. what() runs the same path and returns one of the four texts.
 */
#include "sources/PlanChangeSentence.h"

#include "model/Enums.h"

using namespace Qt::StringLiterals;

namespace {

// Empty pieces vanish, so stray separators add no entries, and an empty text gives an empty list.
QStringList pieces(const QString &text, QChar at)
{
    return text.split(at, Qt::SkipEmptyParts);
}

// An optional sign and decimal digits, nothing else (no blanks around them).
std::optional<qint64> integer(const QString &text)
{
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    // A lone sign has no digits and is refused, as is an empty text.
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    // A run of digits too long for 64 bits makes toLongLong() fail, and the result is then
    // nothing.
    return ok ? std::optional(value) : std::nullopt;
}

// Keeps the unread detail as the only text.
PlanChangeDetail unknown(const QString &detail)
{
    return { PlanChangeDetail::Kind::Unknown, { detail }, {} };
}

} // namespace

PlanChangeDetail PlanChangeDetail::parse(PlanChange::Kind kind, const QString &detail)
{
    switch (kind) {
    case PlanChange::Kind::Merged: {
        QStringList sources;
        // A source is the part before the first colon, and repeats are dropped in order of first
        // mention: "a:1+b:2+a:3" leaves a and b.
        for (const QString &piece : pieces(detail, u'+')) {
            const QStringList parts = pieces(piece, u':');
            if (!parts.isEmpty() && !sources.contains(parts.first()))
                sources.append(parts.first());
        }
        return sources.isEmpty() ? unknown(detail) : PlanChangeDetail { Kind::Sources, sources, {} };
    }
    case PlanChange::Kind::Added:
        return { Kind::Time, { detail }, {} };
    case PlanChange::Kind::Moved: {
        // From and to, and the cause when the planner recorded one.
        static const QStringList causes { u"busy"_s, u"day"_s, u"fixed"_s, u"passed"_s, u"routine"_s };
        const QStringList parts = pieces(detail, u'>');
        // The cause later becomes the end of a lookup key, so only the listed words are accepted.
        // "09:00>10:00>busy" is readable with three texts, while "09:00>10:00>other" becomes
        // Unknown as a whole.
        const bool readable = parts.size() == 2 || (parts.size() == 3 && causes.contains(parts.at(2)));
        return readable ? PlanChangeDetail { Kind::Move, parts, {} } : unknown(detail);
    }
    case PlanChange::Kind::Split: {
        QList<qint64> chunks;
        for (const QString &piece : pieces(detail, u'+')) {
            // A piece that is no number is left out and the others still count: "25+x+30" gives 25
            // and 30.
            if (const auto minutes = integer(piece))
                chunks.append(*minutes);
        }
        return chunks.isEmpty() ? unknown(detail) : PlanChangeDetail { Kind::Chunks, {}, chunks };
    }
    case PlanChange::Kind::ToTomorrow: {
        const QStringList parts = pieces(detail, u' ');
        // Only the last word has to be a number; the words before it are not examined. An empty
        // list is caught before last() is called.
        const auto count = parts.isEmpty() ? std::nullopt : integer(parts.last());
        return count ? PlanChangeDetail { Kind::Postpone, {}, { *count } } : unknown(detail);
    }
    case PlanChange::Kind::Removed:
        // The match is exact, so any other text, even "Sick", is kept as a time without a check.
        if (detail == u"sick"_s)
            return { Kind::Sick, {}, {} };
        return { Kind::Time, { detail }, {} };
    }
    return unknown(detail);
}

QString PlanChangeSentence::what(
    const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale)
{
    return sentence(change, review, ui, locale).what;
}

PlanChangeSentence::Texts PlanChangeSentence::sentence(
    const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale)
{
    const QString quoted = review(u"log.quote"_s, { change.title });
    Texts texts;
    // Set before the detail is read and never touched by fill(), so the tag is the same for
    // readable and unreadable details.
    texts.tag = review(u"log.tag."_s + Json::rawValue(change.kind), {});
    // Builds the keys from one name: "split" reads "log.split.what" and "log.split.why". The state
    // has its own name because several changes share "done". It writes into the outer texts and
    // also returns a copy, so a case can either return at once or go on changing them.
    const auto fill = [&](const QString &name, const QVariantList &whatArguments, const QVariantList &whyArguments,
                          const QString &state) {
        texts.what = review(u"log."_s + name + u".what"_s, whatArguments);
        texts.why = review(u"log."_s + name + u".why"_s, whyArguments);
        texts.state = review(u"log.state."_s + state, {});
        return texts;
    };
    const PlanChangeDetail detail = PlanChangeDetail::parse(change.kind, change.detail);
    switch (detail.kind) {
    case PlanChangeDetail::Kind::Sources:
        if (change.kind == PlanChange::Kind::Merged) {
            QStringList labels;
            for (const QString &word : detail.texts) {
                const bool known = Json::fromRawValue<ItemSource>(word).has_value();
                // The lookup key is built from the raw word, so it is used only for a source the
                // enum knows; another word is shown as it stands.
                labels.append(known ? ui(u"source."_s + word, {}) : word);
            }
            return fill(u"merged"_s, { quoted, locale.createSeparatedList(labels) }, {}, u"merged"_s);
        }
        break;
    case PlanChangeDetail::Kind::Time:
        if (change.kind == PlanChange::Kind::Added)
            return fill(u"added"_s, { quoted, detail.texts.first() }, {}, u"done"_s);
        if (change.kind == PlanChange::Kind::Removed)
            return fill(u"removed"_s, { quoted, detail.texts.first() }, {}, u"removed"_s);
        break;
    case PlanChangeDetail::Kind::Move:
        if (change.kind == PlanChange::Kind::Moved) {
            // The returned copy is ignored here, because the reason may still be replaced. With
            // "09:00>10:00>busy" the text of "log.moved.why.busy" takes the place of the general
            // one.
            fill(u"moved"_s, { quoted, detail.texts.at(0), detail.texts.at(1) }, {}, u"done"_s);
            // The cause the planner recorded; a move recorded without one claims none.
            if (detail.texts.size() == 3)
                texts.why = review(u"log.moved.why."_s + detail.texts.at(2), {});
            return texts;
        }
        break;
    case PlanChangeDetail::Kind::Chunks:
        if (change.kind == PlanChange::Kind::Split) {
            QStringList chunks;
            for (const qint64 minutes : detail.numbers)
                chunks.append(QString::number(minutes));
            return fill(u"split"_s, { quoted, chunks.join(u" + "_s) }, {}, u"done"_s);
        }
        break;
    case PlanChangeDetail::Kind::Postpone:
        // parse() stores exactly one number for this kind, which first() depends on. It goes to
        // the reason, not to the what text.
        if (change.kind == PlanChange::Kind::ToTomorrow)
            return fill(u"tomorrow"_s, { quoted }, { detail.numbers.first() }, u"tomorrow"_s);
        break;
    case PlanChangeDetail::Kind::Sick:
        if (change.kind == PlanChange::Kind::Removed)
            return fill(u"sick"_s, { quoted }, {}, u"sick"_s);
        break;
    case PlanChangeDetail::Kind::Unknown:
        break;
    }
    // Reached through the breaks above, when the detail is Unknown or its form belongs to another
    // kind of change. The row then shows the quoted title with the raw detail as its reason.
    texts.what = quoted;
    texts.why = change.detail;
    texts.state = review(u"log.state.done"_s, {});
    return texts;
}
