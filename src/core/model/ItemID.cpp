/*
 * Finds the task behind a plan item by cutting a numeric chunk suffix off its identifier.
 */
#include "model/ItemID.h"

namespace ItemID {

QString taskID(QStringView itemID)
{
    // Only the last "#" counts: "a#b#3" gives "a#b", while "a#3#b" stays whole.
    const qsizetype hash = itemID.lastIndexOf(u'#');
    if (hash < 0)
        return itemID.toString();
    const QStringView tail = itemID.mid(hash + 1);
    if (tail.isEmpty())
        return itemID.toString();
    for (qsizetype i = 0; i < tail.size(); ++i) {
        char32_t codePoint = tail[i].unicode();
        // Numerals beyond U+FFFF take two UTF-16 units and must be joined before the test.
        if (QChar::isHighSurrogate(codePoint) && i + 1 < tail.size() && tail[i + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(tail[i], tail[i + 1]);
            ++i;
        }
        if (!QChar::isNumber(codePoint))
            return itemID.toString();
    }
    return itemID.left(hash).toString();
}

} // namespace ItemID
