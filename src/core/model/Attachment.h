#pragma once

// One attachment of an item: a file referenced where it lies, a web link, or an image copied
// into our own attachments folder.

#include "model/RecordHash.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QString>

#include <optional>

// The stand-in for a point in time that was never set (1 January of the year 1, UTC). It sorts
// before every real moment, so 30-day pruning treats such records as old.
QDateTime distantPast();

struct Attachment
{
    enum class Kind { File, Link, Image };

    // Upper-case UUID text. A record stored without a usable one is read with a fresh one, so
    // every attachment can still be told apart from its siblings.
    QString id;
    Kind kind = Kind::File;
    // What the row shows: a file's name, a link's title or host.
    QString name;
    // File and image: an absolute path; link: the absolute URL text.
    QString location;
    QDateTime addedAt = distantPast();

    // A link attachment for text that is an http or https address with a host; nothing for
    // anything else. The name is the trimmed title when one is given, else the host. The caller
    // hands in the new identifier, since core makes no random values of its own.
    static std::optional<Attachment> link(
        QStringView text, const std::optional<QString> &title, const QDateTime &now, const QString &id);

    // The lower-case file extensions that count as images: such files are copied, not referenced.
    static bool isImageExtension(const QString &lowerCaseExtension);

    static Attachment fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    friend bool operator==(const Attachment &, const Attachment &) = default;
    friend size_t qHash(const Attachment &a, size_t seed = 0)
    {
        return RecordHash::combine(seed, a.id, a.kind, a.name, a.location, a.addedAt);
    }
};

template<> struct Json::EnumNames<Attachment::Kind>
{
    static constexpr std::array<std::string_view, 3> names { "file", "link", "image" };
};
