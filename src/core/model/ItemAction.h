#pragma once

// What opening an item does: open the outreach contact list of a Markdown file, or open a link.

#include "model/RecordHash.h"

#include <QJsonValue>
#include <QString>

struct ItemAction
{
    enum class Kind { LinkedInList, Url };

    Kind kind = Kind::Url;
    // The Markdown file's path for a contact list; the link, stored as given, for a url.
    QString value;

    static ItemAction linkedInList(const QString &path) { return { Kind::LinkedInList, path }; }
    static ItemAction url(const QString &link) { return { Kind::Url, link }; }

    static ItemAction fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const ItemAction &, const ItemAction &) = default;
    friend size_t qHash(const ItemAction &action, size_t seed = 0)
    {
        return RecordHash::combine(seed, action.kind, action.value);
    }
};
