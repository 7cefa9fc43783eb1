/*
 * Converts between JSON text, Qt's JSON values and the variant inside JSONValue. decode parses the
 * text and hands its single element on for conversion, while fromJson and toJson walk arrays and
 * objects recursively. Failures inside toJson travel as exceptions, which encoded turns into an
 * error in its result. Numbers are held as doubles in both directions, so an integer beyond 2^53
 * may be rounded: 9007199254740993 becomes 9007199254740992.
 */
#include "JSONValue.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

#include <cmath>

namespace {

// Doubles in this range convert to qint64 exactly, so Qt prints them as plain integers.
constexpr double kInt64Bound = 9223372036854775808.0; // 2^63

QJsonValue numberToJson(double d)
{
    // Must come first: Qt would write NaN and infinities as null without reporting anything.
    if (!std::isfinite(d))
        throw Json::EncodeError { QStringLiteral("Unable to encode %1 directly in JSON.").arg(d) };
    // The bound is strict because 2^63 itself no longer fits a qint64, and converting it would be
    // undefined. 3.0 becomes the integer 3, -0.0 becomes 0, and 2.5 stays a double.
    if (std::trunc(d) == d && std::fabs(d) < kInt64Bound)
        return QJsonValue(qint64(d));
    return QJsonValue(d);
}

} // namespace

// The accessors test the stored kind and convert nothing: the number 1 is no bool here, and the
// text "1" is no number.
std::optional<bool> JSONValue::boolValue() const
{
    if (const bool *b = std::get_if<bool>(&m_value))
        return *b;
    return std::nullopt;
}

std::optional<double> JSONValue::number() const
{
    if (const double *d = std::get_if<double>(&m_value))
        return *d;
    return std::nullopt;
}

std::optional<JSONValue> JSONValue::operator[](const QString &key) const
{
    const Object *members = object();
    if (!members)
        return std::nullopt;
    const auto it = members->constFind(key);
    if (it == members->constEnd())
        return std::nullopt;
    // A member that is present but null comes back as a JSONValue of kind Null, so callers can
    // tell it from a missing key.
    return *it;
}

std::optional<QString> JSONValue::string() const
{
    if (const QString *text = std::get_if<QString>(&m_value))
        return *text;
    const double *d = std::get_if<double>(&m_value);
    if (!d)
        return std::nullopt;
    // The finiteness test keeps NaN and infinities from the cast, and the limit lies far inside
    // the range of qint64. 42.0 gives "42"; 2.5 takes the line below.
    if (std::isfinite(*d) && std::round(*d) == *d && std::fabs(*d) < 1e15)
        return QString::number(qint64(*d)); // -0 becomes "0"
    return QString::number(*d, 'g', QLocale::FloatingPointShortest);
}

Json::Decoded<JSONValue> JSONValue::decode(QByteArrayView json)
{
    // QJsonDocument holds only an array or an object at its top, so the text is wrapped in an
    // array of which it must be the one element ("1,2" parses as two and is refused).
    QByteArray wrapped;
    wrapped.reserve(json.size() + 2);
    wrapped.append('[').append(json).append(']');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(wrapped, &error);
    if (error.error != QJsonParseError::NoError)
        return { std::nullopt, { Json::DecodeError::Kind::DataCorrupted, error.errorString() } };
    const QJsonArray top = document.array();
    // Empty or blank text also ends here, because "[]" parses without error but holds no element.
    if (top.size() != 1)
        return { std::nullopt,
            { Json::DecodeError::Kind::DataCorrupted, QStringLiteral("Expected exactly one JSON value.") } };
    return Json::decode<JSONValue>(top.at(0));
}

JSONValue::Encoding JSONValue::encoded() const
{
    QJsonValue value;
    try {
        value = toJson();
    } catch (const Json::EncodeError &error) {
        // One NaN at any depth fails the whole document; no partial bytes are returned.
        return { {}, error };
    }
    // Wrapped for the same reason as in decode; the compact form is then "[" + value + "]".
    const QByteArray compact = QJsonDocument(QJsonArray { value }).toJson(QJsonDocument::Compact);
    // Drops the two brackets: "[42]" has 4 characters, so mid(1, 2) leaves "42".
    return { compact.mid(1, compact.size() - 2), std::nullopt };
}

JSONValue JSONValue::fromJson(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Null:
        return JSONValue();
    case QJsonValue::Bool:
        return JSONValue(value.toBool());
    case QJsonValue::Double:
        return JSONValue(value.toDouble());
    case QJsonValue::String:
        return JSONValue(value.toString());
    case QJsonValue::Array: {
        const QJsonArray source = value.toArray();
        Array elements;
        elements.reserve(source.size());
        for (const QJsonValue &element : source)
            elements.append(fromJson(element));
        return JSONValue(std::move(elements));
    }
    case QJsonValue::Object: {
        const QJsonObject source = value.toObject();
        Object members;
        for (auto it = source.begin(); it != source.end(); ++it)
            members.insert(it.key(), fromJson(it.value()));
        return JSONValue(std::move(members));
    }
    case QJsonValue::Undefined:
        break;
    }
    // Reached only for an undefined value. The function has no return after this call, so it
    // relies on fail to throw.
    Json::fail(Json::DecodeError::Kind::ValueNull, QStringLiteral("Expected a JSON value but found nothing."));
}

QJsonValue JSONValue::toJson() const
{
    // kind() is the variant's index, so each std::get below matches its case only while the enum
    // and the variant list their kinds in the same order.
    switch (kind()) {
    case Kind::Bool:
        return QJsonValue(std::get<bool>(m_value));
    case Kind::Number:
        return numberToJson(std::get<double>(m_value));
    case Kind::String:
        return QJsonValue(std::get<QString>(m_value));
    case Kind::Array: {
        QJsonArray out;
        for (const JSONValue &element : std::get<Array>(m_value))
            out.append(element.toJson());
        return out;
    }
    case Kind::Object: {
        QJsonObject out; // sorts its keys
        const Object &members = std::get<Object>(m_value);
        for (auto it = members.begin(); it != members.end(); ++it)
            out.insert(it.key(), it.value().toJson());
        return out;
    }
    case Kind::Null:
        break;
    }
    return QJsonValue(QJsonValue::Null);
}
