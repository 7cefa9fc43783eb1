/*
 * Builds attachments from stored JSON or from link text, and writes them back under the same five
 * keys. Reading fills in what a record may lack, namely a fresh identifier, an empty name or the
 * year 1 date, while kind and location have no fallback. Link text takes a separate path that
 * yields nothing unless the text is a web address with a host.
 */
#include "Attachment.h"

#include "support/Text.h"
#include "support/Uuid.h"

#include <QTimeZone>
#include <QUrl>
#include <QUuid>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

QDateTime distantPast()
{
    return QDateTime(QDate(1, 1, 1), QTime(0, 0), QTimeZone::utc());
}

bool Attachment::isImageExtension(const QString &lowerCaseExtension)
{
    static constexpr std::array<QStringView, 10> extensions { u"png", u"jpg", u"jpeg", u"gif", u"heic", u"heif", u"tif",
        u"tiff", u"webp", u"bmp" };
    return std::find(extensions.begin(), extensions.end(), QStringView(lowerCaseExtension)) != extensions.end();
}

Attachment Attachment::fromJson(const QJsonValue &value)
{
    const Json::ObjectReader r(value);
    Attachment attachment;
    // The fallback is made only when needed: a fresh identifier for each record that lacks one.
    if (const auto id = r.optional<QString>("id"_L1))
        attachment.id = *id;
    else
        attachment.id = Uuid::text(QUuid::createUuid());
    attachment.kind = r.required<Kind>("kind"_L1);
    attachment.name = r.field("name"_L1, QString());
    attachment.location = r.required<QString>("location"_L1);
    attachment.addedAt = r.field("addedAt"_L1, distantPast());
    return attachment;
}

QJsonValue Attachment::toJson() const
{
    return Json::ObjectWriter()
        .set("id"_L1, id)
        .set("kind"_L1, kind)
        .set("name"_L1, name)
        .set("location"_L1, location)
        .set("addedAt"_L1, addedAt)
        .object();
}

std::optional<Attachment> Attachment::link(
    QStringView text, const std::optional<QString> &title, const QDateTime &now, const QString &id)
{
    // Strict parsing rejects malformed text instead of repairing it, so a blank inside the address
    // gives nothing, while blanks around it are trimmed first.
    const QUrl url(Text::trimmedWhitespaceAndNewlines(text), QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    // Text such as "http:notes" parses as a valid URL with a scheme but no host, so validity alone
    // is not enough.
    if (url.host().isEmpty())
        return std::nullopt;
    const QString trimmedTitle = title ? Text::trimmedWhitespaceAndNewlines(*title) : QString();
    return Attachment { id, Kind::Link, trimmedTitle.isEmpty() ? url.host() : trimmedTitle,
        url.toString(QUrl::FullyEncoded), now };
}
