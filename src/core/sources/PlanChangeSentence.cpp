#include "sources/PlanChangeSentence.h"

#include "model/Enums.h"

using namespace Qt::StringLiterals;

namespace {

QStringList pieces(const QString &text, QChar at)
{
    return text.split(at, Qt::SkipEmptyParts);
}

// An optional sign and decimal digits, nothing else (no blanks around them).
std::optional<qint64> integer(const QString &text)
{
    const qsizetype digitsFrom = text.startsWith(u'+') || text.startsWith(u'-') ? 1 : 0;
    if (text.size() == digitsFrom)
        return std::nullopt;
    for (qsizetype i = digitsFrom; i < text.size(); ++i) {
        if (text.at(i) < u'0' || text.at(i) > u'9')
            return std::nullopt;
    }
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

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
        const QStringList parts = pieces(detail, u'>');
        return parts.size() == 2 ? PlanChangeDetail { Kind::Move, parts, {} } : unknown(detail);
    }
    case PlanChange::Kind::Split: {
        QList<qint64> chunks;
        for (const QString &piece : pieces(detail, u'+')) {
            if (const auto minutes = integer(piece))
                chunks.append(*minutes);
        }
        return chunks.isEmpty() ? unknown(detail) : PlanChangeDetail { Kind::Chunks, {}, chunks };
    }
    case PlanChange::Kind::ToTomorrow: {
        const QStringList parts = pieces(detail, u' ');
        const auto count = parts.isEmpty() ? std::nullopt : integer(parts.last());
        return count ? PlanChangeDetail { Kind::Postpone, {}, { *count } } : unknown(detail);
    }
    case PlanChange::Kind::Removed:
        if (detail == u"sick"_s)
            return { Kind::Sick, {}, {} };
        return { Kind::Time, { detail }, {} };
    }
    return unknown(detail);
}

QString PlanChangeSentence::what(
    const PlanChange &change, const Lookup &review, const Lookup &ui, const QLocale &locale)
{
    const QString quoted = review(u"log.quote"_s, { change.title });
    const PlanChangeDetail detail = PlanChangeDetail::parse(change.kind, change.detail);
    switch (detail.kind) {
    case PlanChangeDetail::Kind::Sources:
        if (change.kind == PlanChange::Kind::Merged) {
            QStringList labels;
            for (const QString &word : detail.texts) {
                const bool known = Json::fromRawValue<ItemSource>(word).has_value();
                labels.append(known ? ui(u"source."_s + word, {}) : word);
            }
            return review(u"log.merged.what"_s, { quoted, locale.createSeparatedList(labels) });
        }
        break;
    case PlanChangeDetail::Kind::Time:
        if (change.kind == PlanChange::Kind::Added)
            return review(u"log.added.what"_s, { quoted, detail.texts.first() });
        if (change.kind == PlanChange::Kind::Removed)
            return review(u"log.removed.what"_s, { quoted, detail.texts.first() });
        break;
    case PlanChangeDetail::Kind::Move:
        if (change.kind == PlanChange::Kind::Moved)
            return review(u"log.moved.what"_s, { quoted, detail.texts.at(0), detail.texts.at(1) });
        break;
    case PlanChangeDetail::Kind::Chunks:
        if (change.kind == PlanChange::Kind::Split) {
            QStringList chunks;
            for (const qint64 minutes : detail.numbers)
                chunks.append(QString::number(minutes));
            return review(u"log.split.what"_s, { quoted, chunks.join(u" + "_s) });
        }
        break;
    case PlanChangeDetail::Kind::Postpone:
        if (change.kind == PlanChange::Kind::ToTomorrow)
            return review(u"log.tomorrow.what"_s, { quoted });
        break;
    case PlanChangeDetail::Kind::Sick:
        if (change.kind == PlanChange::Kind::Removed)
            return review(u"log.sick.what"_s, { quoted });
        break;
    case PlanChangeDetail::Kind::Unknown:
        break;
    }
    return quoted;
}
