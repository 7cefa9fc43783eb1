/*
 * Expands printf-style placeholders in one left-to-right pass over the format. fill() copies
 * ordinary characters, hands each "%" to parseSpec(), picks the argument by number or by a running
 * index, and lets render() turn it into text, which pad() brings to the width. The read position
 * is shared by reference: parseSpec() moves it forward even when it fails, and fill() copies
 * exactly what was passed over, so no character is lost or read twice.
 */
#include "support/TextFormat.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace TextFormat {

namespace {

struct Spec
{
    std::optional<int> position; // 1-based, from "%n$"
    bool zeroPad = false;
    bool leftAlign = false;
    bool grouped = false; // "'": digits in the locale's groups, as POSIX printf does
    int width = 0;
    // Unset differs from zero: "%f" falls back to six fraction digits, "%.0f" shows none.
    std::optional<int> precision;
    QChar conversion;
};

bool isLengthModifier(QChar c)
{
    return c == u'l' || c == u'h' || c == u'q' || c == u'z' || c == u'j' || c == u't' || c == u'L';
}

bool isConversion(QChar c)
{
    return QStringView(u"@dDiuUxXoOfFeEgGsSc").contains(c);
}

// Reads a run of digits at `i`; nothing when there is none.
std::optional<int> readNumber(QStringView text, qsizetype &i)
{
    int value = 0;
    const qsizetype begin = i;
    // The bound keeps the value from overflowing: at most six digits are taken, and a seventh is
    // left for the caller, which then finds no conversion there.
    while (i < text.size() && text[i].isDigit() && value < 100000) {
        value = value * 10 + text[i].digitValue();
        ++i;
    }
    if (i == begin)
        return std::nullopt;
    return value;
}

// Parses one placeholder after its "%"; `i` ends after the conversion character.
std::optional<Spec> parseSpec(QStringView text, qsizetype &i)
{
    Spec spec;
    const qsizetype start = i;
    // Leading digits may be an argument number or flags and width; only a following "$" tells. For
    // "%05d" this reads 5, finds no "$" and goes back, so that the 0 is read again as a flag and
    // the 5 as the width.
    if (const auto n = readNumber(text, i); n && i < text.size() && text[i] == u'$') {
        // Argument numbers start at 1, so "%0$@" is no placeholder and stays as written.
        if (*n == 0)
            return std::nullopt;
        spec.position = *n;
        ++i;
    } else {
        i = start;
    }
    // Flags may come in any order and repeat. A plus, a blank and "#" are passed over and change
    // nothing in the result.
    for (; i < text.size(); ++i) {
        if (text[i] == u'0')
            spec.zeroPad = true;
        else if (text[i] == u'-')
            spec.leftAlign = true;
        else if (text[i] == u'\'')
            spec.grouped = true;
        else if (text[i] != u'+' && text[i] != u' ' && text[i] != u'#')
            break;
    }
    spec.width = readNumber(text, i).value_or(0);
    if (i < text.size() && text[i] == u'.') {
        ++i;
        // A point without digits means precision 0, as in printf.
        spec.precision = readNumber(text, i).value_or(0);
    }
    // Skipped without being kept: the QVariant knows its own type, so "%d" and "%lld" render
    // alike.
    while (i < text.size() && isLengthModifier(text[i]))
        ++i;
    // The offending character is not consumed; fill() goes on from it as ordinary text.
    if (i >= text.size() || !isConversion(text[i]))
        return std::nullopt;
    spec.conversion = text[i];
    ++i;
    return spec;
}

// Decides whether "%@" and "%s" go through the locale. Other types, bool among them, show as their
// plain string.
bool isNumber(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

qlonglong toInteger(const QVariant &value)
{
    // Floating-point values are cut here because QVariant's own conversion rounds: 2.7 must give
    // 2, and -2.7 must give -2.
    if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float) {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return 0;
        // Casting a double beyond the range of qlonglong is undefined; 9.0e18 lies just inside it,
        // as the limit is about 9.22e18.
        return static_cast<qlonglong>(std::clamp(std::trunc(d), -9.0e18, 9.0e18));
    }
    return value.toLongLong();
}

QString pad(QString text, const Spec &spec)
{
    // The width is a minimum, so longer text is never cut.
    if (text.size() >= spec.width)
        return text;
    const qsizetype missing = spec.width - text.size();
    // Tested before zero padding, so "-" wins when both flags are given: zeros on the right would
    // change the number.
    if (spec.leftAlign)
        return text + QString(missing, u' ');
    if (spec.zeroPad && spec.conversion != u'@' && spec.conversion != u's') {
        // Zeros go between the minus sign and the digits: -42 at width 5 becomes "-0042".
        const qsizetype signLength = text.startsWith(u'-') ? 1 : 0;
        return text.insert(signLength, QString(missing, u'0'));
    }
    return QString(missing, u' ') + text;
}

QString render(const Spec &spec, const QVariant &value, const QLocale &ungrouped)
{
    QLocale locale = ungrouped;
    // Works on a copy, so grouping asked for by one placeholder does not carry over to the next.
    if (spec.grouped)
        locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    const QChar c = spec.conversion;
    QString text;
    if (c == u'@' || c == u's' || c == u'S') {
        text = isNumber(value) ? locale.toString(value.toDouble(), 'g', QLocale::FloatingPointShortest)
                               : value.toString();
    } else if (c == u'c') {
        text = value.typeId() == QMetaType::QString ? value.toString().left(1) : QString(QChar(value.toInt()));
    } else if (c == u'x' || c == u'X' || c == u'o' || c == u'O') {
        text = QString::number(toInteger(value), (c == u'o' || c == u'O') ? 8 : 16);
        if (c == u'X')
            text = text.toUpper();
    } else if (QStringView(u"dDiuU").contains(c)) {
        text = locale.toString(toInteger(value));
    } else {
        // Capital conversions share the mode of the small ones; the result is upper-cased
        // afterwards, which turns the exponent's "e" into "E".
        const char mode = c == u'f' || c == u'F' ? 'f' : (c == u'e' || c == u'E' ? 'e' : 'g');
        text = locale.toString(value.toDouble(), mode, spec.precision.value_or(6));
        if (c.isUpper())
            text = text.toUpper();
    }
    return pad(std::move(text), spec);
}

} // namespace

QString fill(QStringView format, const QVariantList &arguments, const QLocale &numbers)
{
    QLocale locale = numbers;
    // Printf groups digits only when asked ("%'lld"), so a count of 1500 stays "1500" and not
    // "1.500".
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator);

    QString out;
    out.reserve(format.size() + 16 * arguments.size());
    qsizetype nextArgument = 0;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar ch = format[i];
        if (ch != u'%') {
            out += ch;
            ++i;
            continue;
        }
        // Handled before parsing, since "%" is not among the conversions parseSpec() accepts.
        if (i + 1 < format.size() && format[i + 1] == u'%') {
            out += u'%';
            i += 2;
            continue;
        }
        const qsizetype placeholderStart = i;
        ++i;
        const std::optional<Spec> spec = parseSpec(format, i);
        if (!spec) {
            out += format.mid(placeholderStart, i - placeholderStart);
            continue;
        }
        // Numbered placeholders leave the running index alone: "%2$@ %@" takes the second
        // argument, then the first.
        const qsizetype index = spec->position ? *spec->position - 1 : nextArgument++;
        if (index < 0 || index >= arguments.size()) {
            out += format.mid(placeholderStart, i - placeholderStart);
            continue;
        }
        out += render(*spec, arguments.at(index), locale);
    }
    return out;
}

} // namespace TextFormat
