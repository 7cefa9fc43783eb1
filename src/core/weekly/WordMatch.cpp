#include "weekly/WordMatch.h"

#include "support/Text.h"

namespace WordMatch {

namespace {

bool isWidthForm(char32_t codePoint)
{
    const auto tag = QChar::decompositionTag(codePoint);
    return tag == QChar::Wide || tag == QChar::Narrow;
}

} // namespace

QString folded(QStringView text)
{
    // Text::fold also folds width; here full-width and half-width forms must stay distinct, so
    // they are only case folded and everything between them goes through the shared fold.
    QString out;
    qsizetype runStart = 0;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t cp = text[i].unicode();
        qsizetype units = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        if (isWidthForm(cp)) {
            out += Text::fold(text.sliced(runStart, i - runStart));
            out += text.sliced(i, units).toString().toCaseFolded();
            runStart = i + units;
        }
        i += units;
    }
    out += Text::fold(text.sliced(runStart));
    return out;
}

bool containsLoosely(QStringView haystack, QStringView needle)
{
    const QString n = folded(needle);
    return !n.isEmpty() && folded(haystack).contains(n);
}

} // namespace WordMatch
