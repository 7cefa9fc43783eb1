#pragma once

// One contact of an outreach list: who to write to and, as far as the list knows, where they
// work, why and what to write. The identifier decides which contacts count as sent, so it is
// the profile link exactly as the list writes it (no normalising: a trailing slash or a query
// make another contact), else the name and the company.

#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

struct LinkedInContact
{
    QString id;
    QString name; // never empty
    QString role;
    QString company;
    QString location;
    std::optional<QUrl> profileURL;
    QString reason;
    QString product; // the product heading the contact stands under
    std::optional<QString> draft; // absent rather than empty
    QStringList details; // further lines of a heading block; always empty for a table row

    // The first user-perceived character of the name's first word and of its last word (when
    // there are two or more words), upper-cased; an emoji or an accented letter stays whole.
    QString initials() const;
    // Role and company, the empty ones left out, joined by " · ".
    QString subtitle() const;

    friend bool operator==(const LinkedInContact &, const LinkedInContact &) = default;
};

namespace ContactAvatar {

// How many colours the avatars take turns with.
inline constexpr int paletteSize = 7;
// The palette index of an identifier: a hash over its code points, the same in every view.
int colorIndex(QStringView id);

} // namespace ContactAvatar
