/*
 * Writes a JSON tree as indented UTF-8 text, four spaces per level. pretty() hands the root to
 * appendValue(), which picks a writer by type; the object and array writers call it again for
 * their children, one level deeper. All of them append to the same string, so the order of calls
 * is the order of the text. A value starts wherever the text stands: its container has already
 * written the indentation, the key and the colon, and adds the comma or line break afterwards. The
 * level passed along therefore serves a value's inner lines and its closing bracket.
 */
#include "JsonText.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>

#include <cmath>
#include <string>

namespace {

void appendBytes(std::string &out, const QByteArray &bytes)
{
    out.append(bytes.constData(), std::size_t(bytes.size()));
}

void indent(std::string &out, int level)
{
    // The level must not be negative, since the cast would turn it into a huge count.
    out.append(std::size_t(4) * std::size_t(level), ' ');
}

void appendEscaped(std::string &out, char16_t unit)
{
    static constexpr char hex[] = "0123456789abcdef";
    const char escaped[]
        = { '\\', 'u', hex[(unit >> 12) & 0xf], hex[(unit >> 8) & 0xf], hex[(unit >> 4) & 0xf], hex[unit & 0xf] };
    out.append(escaped, sizeof escaped);
}

// UTF-8 as Qt writes it: the short escapes, \u00XX for other control characters, and a lone
// surrogate kept as \uXXXX rather than replaced, so no text is lost.
void appendString(std::string &out, const QString &text)
{
    out.push_back('"');
    const char16_t *units = QStringView(text).utf16();
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t unit = units[i];
        if (unit < 0x80) {
            switch (unit) {
            case u'"':
                out.append("\\\"", 2);
                break;
            case u'\\':
                out.append("\\\\", 2);
                break;
            case u'\b':
                out.append("\\b", 2);
                break;
            case u'\f':
                out.append("\\f", 2);
                break;
            case u'\n':
                out.append("\\n", 2);
                break;
            case u'\r':
                out.append("\\r", 2);
                break;
            case u'\t':
                out.append("\\t", 2);
                break;
            default:
                // Control characters without a short form, such as 0x01, must be escaped in JSON;
                // the rest of ASCII is one byte as it stands.
                if (unit < 0x20)
                    appendEscaped(out, unit);
                else
                    out.push_back(char(unit));
            }
        } else if (unit < 0x800) {
            // Two bytes, with the top five bits in the first: U+00E9 becomes c3 a9.
            out.push_back(char(0xc0 | (unit >> 6)));
            out.push_back(char(0x80 | (unit & 0x3f)));
        } else if (QChar::isHighSurrogate(unit) && i + 1 < size && QChar::isLowSurrogate(units[i + 1])) {
            // The ++i consumes the low half as well, so the loop does not meet it again as a lone
            // surrogate. The pair d83d de00 is U+1F600 and becomes f0 9f 98 80.
            const char32_t point = QChar::surrogateToUcs4(unit, units[++i]);
            out.push_back(char(0xf0 | (point >> 18)));
            out.push_back(char(0x80 | ((point >> 12) & 0x3f)));
            out.push_back(char(0x80 | ((point >> 6) & 0x3f)));
            out.push_back(char(0x80 | (point & 0x3f)));
        } else if (QChar::isSurrogate(unit)) {
            // Only unpaired halves get here. Written as three bytes they would not be valid UTF-8.
            appendEscaped(out, unit);
        } else {
            // Three bytes for the remaining units: U+20AC becomes e2 82 ac.
            out.push_back(char(0xe0 | (unit >> 12)));
            out.push_back(char(0x80 | ((unit >> 6) & 0x3f)));
            out.push_back(char(0x80 | (unit & 0x3f)));
        }
    }
    out.push_back('"');
}

// Qt keeps a number as a 64-bit integer when it was made from one, or from an integral double
// within 2^53, and writes it as such; any other number as the shortest text of the double.
bool heldAsInteger(const QJsonValue &value, double number)
{
    if (std::trunc(number) != number)
        return false;
    if (std::fabs(number) <= 9007199254740992.0)
        return true;
    // Both 9223372036854775807 and 1e20 are whole numbers here, but only the first is held as an
    // integer.
    return QCborValue::fromJsonValue(value).isInteger(); // rare: beyond 2^53 only the type tells
}

void appendNumber(std::string &out, const QJsonValue &value)
{
    // Used to choose the form. An integer's digits come from toInteger() instead, because a double
    // would round large ones.
    const double number = value.toDouble();
    if (!std::isfinite(number))
        out.append("null", 4);
    else if (heldAsInteger(value, number))
        appendBytes(out, QByteArray::number(value.toInteger()));
    else
        appendBytes(out, QByteArray::number(number, 'g', QLocale::FloatingPointShortest));
}

// Declared ahead because the container writers and appendValue() call each other.
void appendValue(std::string &out, const QJsonValue &value, int level);

void appendObject(std::string &out, const QJsonObject &object, int level)
{
    if (object.isEmpty()) {
        out.append("{\n", 2);
        indent(out, level);
        out.push_back('}');
        return;
    }
    out.append("{\n", 2);
    // QJsonObject iterates in key order, so the order of insertion does not change the text.
    for (auto it = object.begin(), end = object.end(); it != end;) {
        indent(out, level + 1);
        appendString(out, it.key());
        out.append(": ", 2);
        appendValue(out, it.value(), level + 1);
        // Advances before the separator is chosen, so the last member is followed by a line break
        // without a comma.
        ++it;
        out.append(it == end ? "\n" : ",\n");
    }
    indent(out, level);
    out.push_back('}');
}

void appendArray(std::string &out, const QJsonArray &array, int level)
{
    if (array.isEmpty()) {
        out.append("[\n", 2);
        indent(out, level);
        out.push_back(']');
        return;
    }
    out.append("[\n", 2);
    for (qsizetype i = 0, size = array.size(); i < size; ++i) {
        indent(out, level + 1);
        appendValue(out, array.at(i), level + 1);
        out.append(i + 1 == size ? "\n" : ",\n");
    }
    indent(out, level);
    out.push_back(']');
}

void appendValue(std::string &out, const QJsonValue &value, int level)
{
    switch (value.type()) {
    case QJsonValue::Null:
        out.append("null", 4);
        break;
    case QJsonValue::Bool:
        value.toBool() ? out.append("true", 4) : out.append("false", 5);
        break;
    case QJsonValue::Double:
        appendNumber(out, value);
        break;
    case QJsonValue::String:
        appendString(out, value.toString());
        break;
    case QJsonValue::Array:
        appendArray(out, value.toArray(), level);
        break;
    case QJsonValue::Object:
        appendObject(out, value.toObject(), level);
        break;
    // Appends nothing, so pretty() of an undefined value gives an empty result.
    case QJsonValue::Undefined:
        break;
    }
}

} // namespace

namespace JsonText {

QByteArray pretty(const QJsonValue &value)
{
    // A std::string, whose appends are inline, is several times faster here than QByteArray.
    std::string out;
    // Reserved up front so that documents up to 256 KiB are built without regrowing the buffer;
    // longer ones still grow it.
    out.reserve(256 * 1024);
    appendValue(out, value, 0);
    // Only a container ends with a line break; a lone string, number, boolean or null is returned
    // without one.
    if (value.isObject() || value.isArray())
        out.push_back('\n');
    return QByteArray(out.data(), qsizetype(out.size()));
}

} // namespace JsonText
