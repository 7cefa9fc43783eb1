#pragma once

// Text helpers for comparing and shortening what users type: titles, patterns, notes.
// Everything here works on Unicode code points or grapheme clusters, never on UTF-16 units,
// and depends on no locale, so the same text always folds and splits the same way.

#include <QString>
#include <QStringList>
#include <QStringView>

namespace Text {

// Folds for comparison: width forms to their ordinary form (full-width ASCII, the ideographic
// space, half-width katakana), diacritics dropped, then full case folding. Width and diacritics
// come first so that folding a folded text changes nothing.
QString fold(QStringView text);

// Maximal runs of letters and digits, in order. Combining marks that follow a letter or digit stay
// with it, so scripts that write vowels as marks keep their words whole.
QStringList words(QStringView text);

// User-perceived characters (grapheme clusters).
qsizetype graphemeCount(QStringView text);
// The first n user-perceived characters; never splits a cluster.
QString leftGraphemes(QStringView text, qsizetype n);

// White space and line breaks (the Unicode White_Space set, including U+0085, U+2028, U+2029)
// removed from both ends.
QString trimmedWhitespaceAndNewlines(QStringView text);
// Only horizontal blanks (tab and the Unicode space separators) removed from both ends; line
// breaks stay.
QString trimmedBlanks(QStringView text);

// Whether a code point belongs to the White_Space set, or is a horizontal blank.
bool isWhitespaceOrNewline(char32_t codePoint);
bool isBlank(char32_t codePoint);

} // namespace Text
