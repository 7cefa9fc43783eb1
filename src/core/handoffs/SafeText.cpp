/*
 * Flattens a text in one pass over its code points, then cuts it by graphemes, so a cut does not
 * split a user-perceived character.
 */
#include "handoffs/SafeText.h"

#include "support/Text.h"

#include <QChar>
#include <QList>

namespace SafeText {

QString line(QStringView text, qsizetype limit, bool ellipsis)
{
    QString flat;
    flat.reserve(text.size());
    bool blank = false; // a blank is pending between two pieces
    for (const char32_t codePoint : text.toUcs4()) {
        const QChar::Category category = QChar::category(codePoint);
        if (category == QChar::Other_Format)
            continue;
        const bool space = category == QChar::Separator_Line || category == QChar::Separator_Paragraph
            || category == QChar::Other_Control || Text::isWhitespaceOrNewline(codePoint);
        if (space) {
            // Leading white space is dropped because `flat` is still empty, and trailing white
            // space because a pending blank is written only before a further character.
            blank = !flat.isEmpty();
            continue;
        }
        if (blank)
            flat.append(u' ');
        blank = false;
        flat.append(QChar::fromUcs4(codePoint));
    }
    limit = std::max<qsizetype>(limit, 0);
    if (Text::graphemeCount(flat) <= limit)
        return flat;
    // The ellipsis takes one place: "abcdef" with a limit of 4 becomes "abc…".
    if (ellipsis && limit >= 2)
        return Text::leftGraphemes(flat, limit - 1) + QChar(0x2026);
    return Text::leftGraphemes(flat, limit);
}

} // namespace SafeText
