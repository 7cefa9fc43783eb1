#include "model/TextOrder.h"

#include <algorithm>

namespace TextOrder {

namespace {

// Code units above the surrogates move down and surrogates move up, which turns UTF-16 order into
// code point order.
char16_t codePointRank(char16_t unit)
{
    if (unit >= 0xE000)
        return char16_t(unit - 0x800);
    if (unit >= 0xD800)
        return char16_t(unit + 0x2000);
    return unit;
}

} // namespace

int compare(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t x = a[i].unicode();
        const char16_t y = b[i].unicode();
        if (x != y)
            return codePointRank(x) < codePointRank(y) ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool less(QStringView a, QStringView b)
{
    return compare(a, b) < 0;
}

} // namespace TextOrder
