#pragma once

// The decode toolkit that every persisted record uses.
//
// Decoding follows two modes. Strict (the default): the first bad value aborts the whole
// document. Lossy (bound only while a damaged state file is salvaged): a bad optional value
// falls back to its default and a bad list element is dropped. Required keys fail their record
// in both modes; in lossy mode that failure stops at the nearest list (element dropped) or
// defaulted field.
//
// Decoders signal a bad value by throwing `Json::DecodeError`: a bad value deep inside a
// record has to abort the document in strict mode and unwind to the nearest tolerant rule in
// lossy mode, which is exactly what an exception does. The entry points `Json::decode` and
// `Json::encode` turn errors into values, so callers outside the toolkit never see a throw.

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <array>
#include <concepts>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Json {

struct DecodeError
{
    enum class Kind { KeyMissing, ValueNull, TypeMismatch, DataCorrupted };
    Kind kind = Kind::DataCorrupted;
    QString message;
};

// Raised by encoders for values JSON cannot hold faithfully (NaN, infinities): Qt would write
// them as null, which then reads back as a different value.
struct EncodeError
{
    QString message;
};

[[noreturn]] void fail(DecodeError::Kind kind, const QString &message);
[[noreturn]] void typeMismatch(const char *expected, const QJsonValue &got);

// ---- The lossy flag ------------------------------------------------------------------------

// True only inside a LossyScope that switched it on, on this thread.
bool isLossy();

// Binds the lossy flag for the lifetime of the guard and restores the previous value after it,
// whatever way the scope is left.
class LossyScope
{
public:
    explicit LossyScope(bool lossy);
    ~LossyScope();
    LossyScope(const LossyScope &) = delete;
    LossyScope &operator=(const LossyScope &) = delete;

private:
    bool m_previous;
};

// ---- Points in time ------------------------------------------------------------------------

// Reads exactly "yyyy-MM-ddTHH:mm:ssZ" (the only form we write); anything else is nothing.
// QDateTime::fromString with Qt::ISODate accepts far too much (no zone, offsets, fractions).
std::optional<QDateTime> parseInstant(QStringView text);
// Writes the instant in UTC, cut to whole seconds, with the suffix Z.
QString formatInstant(const QDateTime &instant);
// The instant cut to whole seconds, in UTC: what a write followed by a read gives back.
QDateTime truncatedToSeconds(const QDateTime &instant);

// The reader takes four-digit years only (Qt would write the year 10000 with five digits, and
// the year before 1 as 0000), so a point in time the state can hold lies between these two.
QDateTime firstStorableInstant(); // 0001-01-01T00:00:00Z
QDateTime lastStorableInstant(); // 9999-12-31T23:59:59Z
// Valid, and inside that range once cut to whole seconds. Whatever makes a point in time from
// outside input asks this first: a date field shows itself invalid when it says no, and a date
// from a parser or a peer then counts as missing.
bool isStorableInstant(const QDateTime &instant);
// The instant when it is storable, else nothing: for optional dates from a parser or a peer.
std::optional<QDateTime> storableInstant(const std::optional<QDateTime> &instant);
// The nearest storable instant; an invalid one stays invalid.
QDateTime clampedToStorable(const QDateTime &instant);

// ---- Values the writer brings into range ---------------------------------------------------

// The writer's last line: a point in time outside the storable range is written as the nearest
// storable one, so a mistake elsewhere costs one odd date instead of a file that no longer
// reads. While a ClampScope is bound on this thread, each such value adds its key path, such as
// "openTasks[2].deadline", to the list it was given; the caller decides what to log.
class ClampScope
{
public:
    explicit ClampScope(QStringList &paths);
    ~ClampScope();
    ClampScope(const ClampScope &) = delete;
    ClampScope &operator=(const ClampScope &) = delete;

private:
    QStringList *m_previous;
};

// Where the encoder stands in the document, one frame per level on the stack of the encode
// (object keys, list positions, map keys), so a clamp can say where it happened. Building the
// path costs only when a clamp reads it.
class KeyPathFrame
{
public:
    explicit KeyPathFrame(QLatin1StringView key);
    explicit KeyPathFrame(qsizetype index);
    // The map key must outlive the frame.
    explicit KeyPathFrame(const QString &mapKey);
    ~KeyPathFrame();
    KeyPathFrame(const KeyPathFrame &) = delete;
    KeyPathFrame &operator=(const KeyPathFrame &) = delete;

    // The path of the innermost frame on this thread; empty at the top.
    static QString current();

private:
    const KeyPathFrame *m_parent;
    QLatin1StringView m_key;
    const QString *m_mapKey = nullptr;
    qsizetype m_index = -1;
};

// ---- Enumerations without payload ----------------------------------------------------------

// Specialise EnumNames<E> with `static constexpr std::array<std::string_view, N> names` listing
// the raw values in declaration order (the enum's underlying values must be 0 … N-1).
template<typename E> struct EnumNames;

template<typename E>
concept NamedEnum = std::is_enum_v<E> && requires
{
    EnumNames<E>::names;
};

template<NamedEnum E> constexpr auto allCases()
{
    std::array<E, EnumNames<E>::names.size()> cases {};
    for (std::size_t i = 0; i < cases.size(); ++i)
        cases[i] = static_cast<E>(i);
    return cases;
}

template<NamedEnum E> QString rawValue(E value)
{
    const auto name = EnumNames<E>::names.at(static_cast<std::size_t>(value));
    return QString::fromLatin1(name.data(), qsizetype(name.size()));
}

// Exact match only: no trimming, no case folding.
template<NamedEnum E> std::optional<E> fromRawValue(QStringView text)
{
    const auto &names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (text == QLatin1StringView(names[i].data(), qsizetype(names[i].size())))
            return static_cast<E>(i);
    }
    return std::nullopt;
}

// ---- Codecs --------------------------------------------------------------------------------

// Codec<T>::decode(const QJsonValue &) throws DecodeError; Codec<T>::encode(const T &) gives the
// JSON value (and may throw EncodeError). Records provide `static T fromJson(const QJsonValue &)`
// and `QJsonValue toJson() const`, which the generic codec below picks up.
template<typename T, typename = void> struct Codec;

template<typename T>
concept JsonRecord = requires(const T &t, const QJsonValue &v)
{
    {
        T::fromJson(v)
        } -> std::same_as<T>;
    {
        t.toJson()
        } -> std::convertible_to<QJsonValue>;
};

template<> struct Codec<QString>
{
    static QString decode(const QJsonValue &v);
    static QJsonValue encode(const QString &s) { return s; }
};

template<> struct Codec<bool>
{
    static bool decode(const QJsonValue &v);
    static QJsonValue encode(bool b) { return b; }
};

// Whole numbers must be integral and inside the 64-bit range.
template<> struct Codec<qint64>
{
    static qint64 decode(const QJsonValue &v);
    static QJsonValue encode(qint64 n) { return n; }
};

template<> struct Codec<int>
{
    static int decode(const QJsonValue &v);
    static QJsonValue encode(int n) { return n; }
};

// Seconds and other real numbers: any JSON number. NaN and infinities are refused on encode.
template<> struct Codec<double>
{
    static double decode(const QJsonValue &v);
    static QJsonValue encode(double d);
};

// Points in time as "yyyy-MM-ddTHH:mm:ssZ"; one outside the storable range is written as the
// nearest storable one (see ClampScope).
template<> struct Codec<QDateTime>
{
    static QDateTime decode(const QJsonValue &v);
    static QJsonValue encode(const QDateTime &d);
};

template<NamedEnum E> struct Codec<E>
{
    static E decode(const QJsonValue &v)
    {
        if (!v.isString())
            typeMismatch("a string", v);
        if (const auto value = fromRawValue<E>(v.toString()))
            return *value;
        fail(DecodeError::Kind::DataCorrupted,
            QStringLiteral("Cannot initialize from invalid raw value \"%1\"").arg(v.toString()));
    }
    static QJsonValue encode(E e) { return rawValue(e); }
};

template<JsonRecord T> struct Codec<T>
{
    static T decode(const QJsonValue &v) { return T::fromJson(v); }
    static QJsonValue encode(const T &t) { return t.toJson(); }
};

// A list read as one value: one bad element makes the whole value bad.
template<typename T> struct Codec<QList<T>>
{
    static QList<T> decode(const QJsonValue &v)
    {
        if (!v.isArray())
            typeMismatch("an array", v);
        const QJsonArray array = v.toArray();
        QList<T> out;
        out.reserve(array.size());
        for (const QJsonValue &element : array)
            out.append(Codec<T>::decode(element));
        return out;
    }
    static QJsonValue encode(const QList<T> &list)
    {
        QJsonArray array;
        for (qsizetype i = 0; i < list.size(); ++i) {
            const KeyPathFrame frame(i);
            array.append(Codec<T>::encode(list.at(i)));
        }
        return array;
    }
};

// Sets are written as arrays in ascending order so the bytes are stable.
template<typename T> struct Codec<QSet<T>>
{
    static QSet<T> decode(const QJsonValue &v)
    {
        const QList<T> list = Codec<QList<T>>::decode(v);
        return QSet<T>(list.begin(), list.end());
    }
    static QJsonValue encode(const QSet<T> &set)
    {
        QList<T> list(set.begin(), set.end());
        std::sort(list.begin(), list.end());
        return Codec<QList<T>>::encode(list);
    }
};

// Maps keyed by text are JSON objects.
template<typename T> struct Codec<QMap<QString, T>>
{
    static QMap<QString, T> decode(const QJsonValue &v)
    {
        if (!v.isObject())
            typeMismatch("an object", v);
        const QJsonObject object = v.toObject();
        QMap<QString, T> out;
        for (auto it = object.begin(); it != object.end(); ++it)
            out.insert(it.key(), Codec<T>::decode(it.value()));
        return out;
    }
    static QJsonValue encode(const QMap<QString, T> &map)
    {
        QJsonObject object;
        for (auto it = map.begin(); it != map.end(); ++it) {
            const KeyPathFrame frame(it.key());
            object.insert(it.key(), Codec<T>::encode(it.value()));
        }
        return object;
    }
};

// ---- Reading and writing objects -----------------------------------------------------------

// Reads one JSON object by the record rules. Construction fails (type mismatch) when the value
// is not an object.
class ObjectReader
{
public:
    explicit ObjectReader(const QJsonValue &value);

    const QJsonObject &object() const { return m_object; }
    // Present and not null.
    bool has(QLatin1StringView key) const;

    // Required key: missing, null or bad fails the record in both modes.
    template<typename T> T required(QLatin1StringView key) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined())
            fail(DecodeError::Kind::KeyMissing, QStringLiteral("No value associated with key \"%1\"").arg(key));
        if (v.isNull())
            fail(DecodeError::Kind::ValueNull,
                QStringLiteral("Expected a value for key \"%1\" but found null").arg(key));
        return decodeAt<T>(key, v);
    }

    // Field rule: missing or null gives the default; a bad value fails in strict mode and gives
    // the default in lossy mode.
    template<typename T> T field(QLatin1StringView key, T fallback) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return fallback;
        if (!isLossy())
            return decodeAt<T>(key, v);
        try {
            return Codec<T>::decode(v);
        } catch (const DecodeError &) {
            return fallback;
        }
    }

    // Field rule for an optional field, whose default is absent.
    template<typename T> std::optional<T> optional(QLatin1StringView key) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        if (!isLossy())
            return decodeAt<T>(key, v);
        try {
            return Codec<T>::decode(v);
        } catch (const DecodeError &) {
            return std::nullopt;
        }
    }

    // List rule: missing or null gives the default. Strict: every element must decode. Lossy: a
    // value that is no array gives the default, bad elements are dropped. [] stays empty.
    template<typename T> QList<T> list(QLatin1StringView key) const { return list<T>(key, QList<T> {}); }

    template<typename T, typename Fallback> QList<T> list(QLatin1StringView key, Fallback &&fallback) const
    {
        const QJsonValue v = m_object.value(key);
        if (v.isUndefined() || v.isNull())
            return makeFallback<T>(std::forward<Fallback>(fallback));
        if (!isLossy())
            return decodeAt<QList<T>>(key, v);
        if (!v.isArray())
            return makeFallback<T>(std::forward<Fallback>(fallback));
        QList<T> out;
        for (const QJsonValue &element : v.toArray()) {
            try {
                out.append(Codec<T>::decode(element));
            } catch (const DecodeError &) {
                // dropped: this is what the lossy mode is for
            }
        }
        return out;
    }

private:
    template<typename T, typename Fallback> static QList<T> makeFallback(Fallback &&fallback)
    {
        if constexpr (std::is_invocable_v<Fallback>)
            return fallback();
        else
            return QList<T>(std::forward<Fallback>(fallback));
    }

    template<typename T> static T decodeAt(QLatin1StringView key, const QJsonValue &v)
    {
        try {
            return Codec<T>::decode(v);
        } catch (DecodeError &error) {
            error.message = QStringLiteral("%1: %2").arg(key, error.message);
            throw;
        }
    }

    QJsonObject m_object;
};

// Writes one JSON object: every non-optional field always, optional fields only when present.
class ObjectWriter
{
public:
    template<typename T> ObjectWriter &set(QLatin1StringView key, const T &value)
    {
        const KeyPathFrame frame(key);
        m_object.insert(key, Codec<T>::encode(value));
        return *this;
    }

    template<typename T> ObjectWriter &setOptional(QLatin1StringView key, const std::optional<T> &value)
    {
        if (value) {
            const KeyPathFrame frame(key);
            m_object.insert(key, Codec<T>::encode(*value));
        }
        return *this;
    }

    ObjectWriter &setValue(QLatin1StringView key, const QJsonValue &value)
    {
        m_object.insert(key, value);
        return *this;
    }

    QJsonObject object() const { return m_object; }

private:
    QJsonObject m_object;
};

// ---- Enumerations with payload -------------------------------------------------------------

// The one case an object names, with its payload object. Keys that name no case are ignored;
// not exactly one case key is a type mismatch, and a payload that is no object fails too.
struct PayloadCase
{
    qsizetype caseIndex = -1;
    QJsonObject payload;
};
PayloadCase readPayloadCase(const QJsonValue &value, std::initializer_list<QLatin1StringView> caseNames);
// {"<case>": payload}
QJsonObject writePayloadCase(QLatin1StringView caseName, const QJsonObject &payload = {});

// ---- Entry points --------------------------------------------------------------------------

template<typename T> struct Decoded
{
    std::optional<T> value;
    DecodeError error;
    explicit operator bool() const { return value.has_value(); }
};

template<typename T> Decoded<T> decode(const QJsonValue &value)
{
    try {
        return { Codec<T>::decode(value), {} };
    } catch (const DecodeError &error) {
        return { std::nullopt, error };
    }
}

template<typename T> struct Encoded
{
    QJsonValue value;
    std::optional<EncodeError> error;
    explicit operator bool() const { return !error.has_value(); }
};

template<typename T> Encoded<T> encode(const T &value)
{
    try {
        return { Codec<T>::encode(value), std::nullopt };
    } catch (const EncodeError &error) {
        return { QJsonValue(), error };
    }
}

} // namespace Json
