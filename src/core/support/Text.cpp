#include "Text.h"

#include <QTextBoundaryFinder>

namespace {

// Walks a text by code points; a lone surrogate comes out as itself.
class CodePoints
{
public:
    explicit CodePoints(QStringView text)
        : m_text(text)
    { }
    bool hasNext() const { return m_pos < m_text.size(); }
    char32_t next()
    {
        const QChar unit = m_text[m_pos++];
        if (unit.isHighSurrogate() && m_pos < m_text.size() && m_text[m_pos].isLowSurrogate())
            return QChar::surrogateToUcs4(unit, m_text[m_pos++]);
        return unit.unicode();
    }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

void appendCodePoint(QString &out, char32_t codePoint)
{
    if (QChar::requiresSurrogates(codePoint)) {
        out.append(QChar(QChar::highSurrogate(codePoint)));
        out.append(QChar(QChar::lowSurrogate(codePoint)));
    } else {
        out.append(QChar(char16_t(codePoint)));
    }
}

// Full-width and half-width compatibility forms carry the <wide> or <narrow> decomposition tag;
// their decomposition is the ordinary form.
QString widthFolded(QStringView text)
{
    QString out;
    out.reserve(text.size());
    CodePoints it(text);
    while (it.hasNext()) {
        const char32_t cp = it.next();
        const auto tag = QChar::decompositionTag(cp);
        if (tag == QChar::Wide || tag == QChar::Narrow)
            out.append(QChar::decomposition(cp));
        else
            appendCodePoint(out, cp);
    }
    return out;
}

QString withoutNonSpacingMarks(QStringView text)
{
    QString out;
    out.reserve(text.size());
    CodePoints it(text);
    while (it.hasNext()) {
        const char32_t cp = it.next();
        if (QChar::category(cp) != QChar::Mark_NonSpacing)
            appendCodePoint(out, cp);
    }
    return out;
}

// QString::toCaseFolded folds one code point to one code point (simple folding). Full folding
// also expands these; every other multi-letter folding differs from the simple one only by marks,
// which are gone by the time we fold case.
QStringView fullFoldingExpansion(char16_t unit)
{
    switch (unit) {
    case u'\u00DF':
        return u"ss"; // sharp s (the capital one folds to it first)
    case u'\u0149':
        return u"\u02BCn";
    case u'\u0587':
        return u"\u0565\u0582";
    case u'\u1E9A':
        return u"a\u02BE";
    case u'\uFB00':
        return u"ff";
    case u'\uFB01':
        return u"fi";
    case u'\uFB02':
        return u"fl";
    case u'\uFB03':
        return u"ffi";
    case u'\uFB04':
        return u"ffl";
    case u'\uFB05':
        return u"st";
    case u'\uFB06':
        return u"st";
    case u'\uFB13':
        return u"\u0574\u0576";
    case u'\uFB14':
        return u"\u0574\u0565";
    case u'\uFB15':
        return u"\u0574\u056B";
    case u'\uFB16':
        return u"\u057E\u0576";
    case u'\uFB17':
        return u"\u0574\u056D";
    default:
        return {};
    }
}

QString caseFolded(const QString &text)
{
    const QString simple = text.toCaseFolded();
    QString out;
    out.reserve(simple.size());
    for (const QChar unit : simple) {
        const QStringView expansion = fullFoldingExpansion(unit.unicode());
        if (expansion.isEmpty())
            out.append(unit);
        else
            out.append(expansion);
    }
    return out;
}

bool isMark(char32_t codePoint)
{
    const auto category = QChar::category(codePoint);
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
        || category == QChar::Mark_Enclosing;
}

template<typename Predicate> QString trimmed(QStringView text, Predicate drop)
{
    // Every White_Space code point lies in the Basic Multilingual Plane, so UTF-16 units suffice.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text[begin].unicode()))
        ++begin;
    while (end > begin && drop(text[end - 1].unicode()))
        --end;
    return text.sliced(begin, end - begin).toString();
}

} // namespace

namespace Text {

QString fold(QStringView text)
{
    const QString decomposed = widthFolded(text).normalized(QString::NormalizationForm_D);
    return caseFolded(withoutNonSpacingMarks(decomposed));
}

QStringList words(QStringView text)
{
    QStringList result;
    QString current;
    CodePoints it(text);
    while (it.hasNext()) {
        const char32_t cp = it.next();
        if (QChar::isLetterOrNumber(cp) || (!current.isEmpty() && isMark(cp))) {
            appendCodePoint(current, cp);
        } else if (!current.isEmpty()) {
            result.append(current);
            current.clear();
        }
    }
    if (!current.isEmpty())
        result.append(current);
    return result;
}

qsizetype graphemeCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() != -1)
        ++count;
    return count;
}

QString leftGraphemes(QStringView text, qsizetype n)
{
    if (n <= 0 || text.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype next = finder.toNextBoundary();
        if (next == -1)
            break;
        end = next;
    }
    return text.first(end).toString();
}

bool isWhitespaceOrNewline(char32_t codePoint)
{
    // QChar::isSpace is exactly Unicode's White_Space: tab to carriage return, U+0085 and the
    // space, line and paragraph separators.
    return QChar::isSpace(codePoint);
}

bool isBlank(char32_t codePoint)
{
    return codePoint == u'\t' || QChar::category(codePoint) == QChar::Separator_Space;
}

QString trimmedWhitespaceAndNewlines(QStringView text)
{
    return trimmed(text, isWhitespaceOrNewline);
}

QString trimmedBlanks(QStringView text)
{
    return trimmed(text, isBlank);
}

} // namespace Text
