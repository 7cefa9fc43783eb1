/*
 * Reads and writes one change entry as a JSON object, treating the identifier apart from the other
 * fields. A missing identifier is replaced by a random one; a malformed one is replaced only in
 * lossy mode and otherwise fails the read.
 */
#include "PlanChange.h"

#include "support/Uuid.h"

using namespace Qt::StringLiterals;

namespace {

constexpr auto idKey = "id"_L1;

// Only the hyphenated form of 36 characters that we write (hex digits in either case); QUuid
// alone would also take braces and answer the nil identifier for any text it cannot read.
std::optional<QUuid> parseUuid(const QString &text)
{
    if (text.size() != 36)
        return std::nullopt;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // QChar::isDigit also accepts digits of other scripts, so the test below limits it to
        // ASCII.
        const QChar c = text.at(i);
        // The hyphens part groups of 8, 4, 4, 4 and 12 digits, which with four hyphens makes 36
        // characters.
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != u'-')
                return std::nullopt;
        } else if (!(c.isDigit() && c.unicode() < 128) && !(c >= u'a' && c <= u'f') && !(c >= u'A' && c <= u'F')) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

QUuid readId(const Json::ObjectReader &r)
{
    const std::optional<QString> text = r.optional<QString>(idKey);
    if (!text)
        return QUuid::createUuid();
    if (const auto uuid = parseUuid(*text))
        return *uuid;
    if (Json::isLossy())
        return QUuid::createUuid();
    Json::fail(
        Json::DecodeError::Kind::DataCorrupted, u"%1: Attempted to decode UUID from invalid UUID string."_s.arg(idKey));
}

} // namespace

PlanChange PlanChange::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader r(json);
    PlanChange change;
    change.id = readId(r);
    change.kind = r.required<Kind>("kind"_L1);
    change.title = r.required<QString>("title"_L1);
    change.detail = r.field("detail"_L1, QString());
    change.at = r.required<QDateTime>("at"_L1);
    return change;
}

// The identifier text written here has to be in the form parseUuid accepts, or a strict read of
// the saved entry would fail.
QJsonValue PlanChange::toJson() const
{
    return Json::ObjectWriter()
        .set(idKey, Uuid::text(id))
        .set("kind"_L1, kind)
        .set("title"_L1, title)
        .set("detail"_L1, detail)
        .set("at"_L1, at)
        .object();
}
