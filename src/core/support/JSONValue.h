#pragma once

// A JSON document whose shape is not known in advance: request bodies and answers of the
// network clients, tool results, structured answers of a language model.

#include "support/Json.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QMap>
#include <QString>

#include <cstddef>
#include <optional>
#include <variant>

class JSONValue
{
public:
    // In this order: the kind's index is the variant's index.
    enum class Kind { Bool, Number, String, Array, Object, Null };
    using Array = QList<JSONValue>;
    using Object = QMap<QString, JSONValue>;

    JSONValue()
        : m_value(nullptr)
    { }
    JSONValue(std::nullptr_t)
        : m_value(nullptr)
    { }
    JSONValue(bool value)
        : m_value(value)
    { }
    JSONValue(double value)
        : m_value(value)
    { }
    // Without these, an int or a string literal would silently pick the bool constructor.
    JSONValue(int value)
        : m_value(double(value))
    { }
    JSONValue(qint64 value)
        : m_value(double(value))
    { }
    JSONValue(const QString &value)
        : m_value(value)
    { }
    JSONValue(const char *) = delete;
    JSONValue(Array value)
        : m_value(std::move(value))
    { }
    JSONValue(Object value)
        : m_value(std::move(value))
    { }

    Kind kind() const { return static_cast<Kind>(m_value.index()); }
    bool isNull() const { return kind() == Kind::Null; }

    std::optional<bool> boolValue() const;
    std::optional<double> number() const;
    const Array *array() const { return std::get_if<Array>(&m_value); }
    const Object *object() const { return std::get_if<Object>(&m_value); }

    // The member under `key` of an object; nothing for a missing key and for every other kind.
    std::optional<JSONValue> operator[](const QString &key) const;

    // A scalar as text: a string itself; an integral number below 1e15 in magnitude as a plain
    // integer ("42", never "42.0"); any other number as the shortest text that reads back as the
    // same double. Booleans, arrays, objects and null give nothing.
    std::optional<QString> string() const;

    // One JSON text (any value at the top, also a bare scalar). Fails only when it is not JSON.
    static Json::Decoded<JSONValue> decode(QByteArrayView json);

    // Compact JSON, keys sorted, "/" left as it is. NaN and infinities have no JSON form: then
    // the result carries the error and no bytes, so a caller cannot send an empty body by mistake.
    struct Encoding
    {
        QByteArray bytes;
        std::optional<Json::EncodeError> error;
        explicit operator bool() const { return !error.has_value(); }
    };
    [[nodiscard]] Encoding encoded() const;

    // The toolkit's record interface, so a record can hold free-form JSON in one of its fields.
    // fromJson throws Json::DecodeError for an undefined value; toJson throws Json::EncodeError
    // for NaN and infinities.
    static JSONValue fromJson(const QJsonValue &value);
    QJsonValue toJson() const;

    // Same kind and equal payload; numbers by floating-point equality (NaN is unequal to
    // itself, 0 equals -0); number 1 and true are different kinds and so never equal.
    friend bool operator==(const JSONValue &, const JSONValue &) = default;

private:
    std::variant<bool, double, QString, Array, Object, std::nullptr_t> m_value;
};
