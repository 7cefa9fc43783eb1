/*
 * Text helpers that cut a numeric suffix off an item identifier and compare UTF-16 strings in code
 * point order without converting them.
 */
#include "planner/Planner.h"

namespace Planner {

namespace {

// Accepts any Unicode number, not just ASCII digits.
bool isNumeral(char32_t codePoint)
{
    return QChar::isNumber(codePoint);
}

// Code units above the surrogates move down and surrogates move up, which turns UTF-16 order into
// code point order.
char16_t codePointRank(char16_t unit)
{
    // U+E000 to U+FFFF land on 0xD800 to 0xF7FF, and surrogates on 0xF800 to 0xFFFF, so no two
    // units share a rank.
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

} // namespace

// Turns "a#2" into "a" and "a#1#2" into "a#1", but returns "a#" and "a#b" unchanged.
QString taskID(QStringView itemID)
{
    const qsizetype hash = itemID.lastIndexOf(u'#');
    if (hash < 0)
        return itemID.toString();
    const QStringView tail = itemID.mid(hash + 1);
    if (tail.isEmpty())
        return itemID.toString();
    for (qsizetype i = 0; i < tail.size(); ++i) {
        char32_t codePoint = tail[i].unicode();
        // A valid pair is tested as one character; a lone surrogate is no number and ends the
        // search.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < tail.size() && tail[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(tail[i], tail[i + 1]);
            ++i;
        }
        if (!isNumeral(codePoint))
            return itemID.toString();
    }
    return itemID.left(hash).toString();
}

int textCompare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return codePointRank(x) < codePointRank(y) ? -1 : 1;
    }
    // With a common prefix, the shorter text comes first.
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool textLess(QStringView a, QStringView b)
{
    return textCompare(a, b) < 0;
}

} // namespace Planner
