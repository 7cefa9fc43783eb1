/*
 * Derives what the views show of a contact from its fields: initials, a subtitle and an avatar
 * colour.
 */
#include "contacts/LinkedInContact.h"

#include "support/Text.h"

using namespace Qt::StringLiterals;

QString LinkedInContact::initials() const
{
    const QStringList pieces = name.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return {};
    QString result = Text::leftGraphemes(pieces.constFirst(), 1);
    // Middle words are skipped: "ana maria lopez" gives "AL".
    if (pieces.size() > 1)
        result += Text::leftGraphemes(pieces.constLast(), 1);
    return result.toUpper();
}

QString LinkedInContact::subtitle() const
{
    QStringList parts;
    if (!role.isEmpty())
        parts.append(role);
    if (!company.isEmpty())
        parts.append(company);
    return parts.join(u" · "_s);
}

int ContactAvatar::colorIndex(QStringView id)
{
    // Reduced to 16 bits after every step, so it never overflows and stays the same everywhere.
    quint32 hash = 0;
    // For "ab": 97, then 97 * 31 + 98 = 3105, and 3105 % 7 gives index 4. An empty identifier
    // gives 0.
    for (const uint codePoint : id.toUcs4())
        hash = (hash * 31 + codePoint) % 65536;
    return int(hash % paletteSize);
}
