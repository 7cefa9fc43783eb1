/*
 * Checks JSON values while decoding them into C++ values, and brings points in time into a fixed
 * range while encoding them. Decoders test the JSON type first and leave through fail() or
 * typeMismatch(), so a returned value has passed its checks. A date being written goes from the
 * range test to formatInstant(), or is clamped first and its key path noted. The lossy flag, the
 * list of clamped paths and the chain of key frames are state of the current thread. Guard objects
 * set them and put the previous value back, so guards must end in reverse order of their creation,
 * on the thread that made them.
 */
#include "Json.h"

#include <QTimeZone>

#include <cmath>
#include <limits>

namespace Json {

namespace {

thread_local bool t_lossy = false;
// Null while no ClampScope is bound: values are still clamped then, but no path is recorded.
thread_local QStringList *t_clampedPaths = nullptr;
thread_local const KeyPathFrame *t_innermostFrame = nullptr;

// 0001-01-01T00:00:00Z and 10000-01-01T00:00:00Z in milliseconds since 1970: the storable
// instants are those in [first, end), so 9999-12-31T23:59:59.999Z still writes as a readable
// second.
constexpr qint64 firstStorableMs = -62'135'596'800'000;
constexpr qint64 endOfStorableMs = 253'402'300'800'000;

QString describe(const QJsonValue &v)
{
    switch (v.type()) {
    case QJsonValue::Null:
        return QStringLiteral("null");
    case QJsonValue::Bool:
        return QStringLiteral("a boolean");
    case QJsonValue::Double:
        return QStringLiteral("a number");
    case QJsonValue::String:
        return QStringLiteral("a string");
    case QJsonValue::Array:
        return QStringLiteral("an array");
    case QJsonValue::Object:
        return QStringLiteral("an object");
    // Undefined is what a lookup of an absent key yields; it leaves the switch and reads as
    // "nothing".
    case QJsonValue::Undefined:
        break;
    }
    return QStringLiteral("nothing");
}

// Parses exactly `digits` ASCII digits at `pos`; -1 when any is missing.
int digitsAt(QStringView text, qsizetype pos, int digits)
{
    int value = 0;
    for (int i = 0; i < digits; ++i) {
        // Not bounds-checked here: the caller must know that pos + digits lies within the text, as
        // parseInstant does from its length test.
        const QChar c = text.at(pos + i);
        // Compares with ASCII bounds because QChar::isDigit also accepts digits of other scripts,
        // whose codes would give a wrong value below.
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

void fail(DecodeError::Kind kind, const QString &message)
{
    // Leaves by exception on every call, so decoders can end with fail() and need no return after
    // it.
    throw DecodeError { kind, message };
}

void typeMismatch(const char *expected, const QJsonValue &got)
{
    fail(DecodeError::Kind::TypeMismatch,
        QStringLiteral("Expected %1 but found %2 instead.").arg(QLatin1StringView(expected), describe(got)));
}

bool isLossy()
{
    return t_lossy;
}

LossyScope::LossyScope(bool lossy)
    : m_previous(t_lossy)
{
    // Nested scopes may also pass false, which makes decoding strict again until the inner scope
    // ends.
    t_lossy = lossy;
}

LossyScope::~LossyScope()
{
    t_lossy = m_previous;
}

ClampScope::ClampScope(QStringList &paths)
    : m_previous(t_clampedPaths)
{
    // Keeps only the address, so the list must outlive the scope. With nested scopes the innermost
    // list alone receives paths.
    t_clampedPaths = &paths;
}

ClampScope::~ClampScope()
{
    t_clampedPaths = m_previous;
}

KeyPathFrame::KeyPathFrame(QLatin1StringView key)
    : m_parent(t_innermostFrame)
    , m_key(key)
{
    // Other frames and the thread's chain refer to this object by address, so it must stay where
    // it was built until it is destroyed.
    t_innermostFrame = this;
}

KeyPathFrame::KeyPathFrame(qsizetype index)
    : m_parent(t_innermostFrame)
    , m_index(index)
{
    // The index must not be negative: current() takes -1, the default, to mean that the frame
    // holds an object key.
    t_innermostFrame = this;
}

KeyPathFrame::KeyPathFrame(const QString &mapKey)
    : m_parent(t_innermostFrame)
    , m_mapKey(&mapKey)
{
    t_innermostFrame = this;
}

KeyPathFrame::~KeyPathFrame()
{
    t_innermostFrame = m_parent;
}

QString KeyPathFrame::current()
{
    // The links run from the innermost frame outwards, so prepending puts the outermost level
    // first, the order in which a path is read.
    QList<const KeyPathFrame *> frames;
    for (const KeyPathFrame *frame = t_innermostFrame; frame; frame = frame->m_parent)
        frames.prepend(frame);
    QString path;
    for (const KeyPathFrame *frame : std::as_const(frames)) {
        // Object key "notes", map key "a" and object key "at" give notes["a"].at, since only
        // object keys are joined with a dot.
        if (frame->m_mapKey) {
            path += QStringLiteral("[\"%1\"]").arg(*frame->m_mapKey);
        } else if (frame->m_index >= 0) {
            path += QStringLiteral("[%1]").arg(frame->m_index);
        } else {
            if (!path.isEmpty())
                path += u'.';
            path += frame->m_key;
        }
    }
    return path;
}

std::optional<QDateTime> parseInstant(QStringView text)
{
    // yyyy-MM-ddTHH:mm:ssZ: 20 characters, fixed positions.
    if (text.size() != 20 || text[4] != u'-' || text[7] != u'-' || text[10] != u'T' || text[13] != u':'
        || text[16] != u':' || text[19] != u'Z')
        return std::nullopt;
    // The length test above comes first in the condition, so the fixed positions and all digit
    // reads stay inside the text.
    const int year = digitsAt(text, 0, 4);
    const int month = digitsAt(text, 5, 2);
    const int day = digitsAt(text, 8, 2);
    const int hour = digitsAt(text, 11, 2);
    const int minute = digitsAt(text, 14, 2);
    const int second = digitsAt(text, 17, 2);
    if (year < 0 || month < 0 || day < 0 || hour < 0 || minute < 0 || second < 0)
        return std::nullopt;
    // QDate refuses days such as 30 February and also the year 0; QTime refuses hour 24 and second
    // 60. What passes is therefore within the storable years 1 to 9999.
    const QDate date(year, month, day);
    const QTime time(hour, minute, second);
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    return QDateTime(date, time, QTimeZone::utc());
}

QDateTime truncatedToSeconds(const QDateTime &instant)
{
    // For -1500 ms the sum below is -((1500 + 999) / 1000) = -2, where plain division would give
    // -1, a later second.
    const qint64 ms = instant.toMSecsSinceEpoch();
    // Floor, not truncation towards zero, so instants before 1970 also lose only their fraction.
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
}

QDateTime firstStorableInstant()
{
    return QDateTime::fromMSecsSinceEpoch(firstStorableMs, QTimeZone::utc());
}

QDateTime lastStorableInstant()
{
    // One whole second before the excluded end, so the result has no fraction that a write would
    // cut off.
    return QDateTime::fromMSecsSinceEpoch(endOfStorableMs - 1000, QTimeZone::utc());
}

bool isStorableInstant(const QDateTime &instant)
{
    if (!instant.isValid())
        return false;
    const qint64 ms = instant.toMSecsSinceEpoch();
    return ms >= firstStorableMs && ms < endOfStorableMs;
}

std::optional<QDateTime> storableInstant(const std::optional<QDateTime> &instant)
{
    if (instant && isStorableInstant(*instant))
        return instant;
    return std::nullopt;
}

QDateTime clampedToStorable(const QDateTime &instant)
{
    if (!instant.isValid() || isStorableInstant(instant))
        return instant;
    // The instant is valid but out of range here, so one that is not below the start must be at or
    // past the end.
    return instant.toMSecsSinceEpoch() < firstStorableMs ? firstStorableInstant() : lastStorableInstant();
}

QString formatInstant(const QDateTime &instant)
{
    // Every point in time of every save passes here, and QDateTime::toString with a format
    // costs more than the rest of a date's encoding; so the years we meet are written by hand.
    const qint64 ms = instant.toMSecsSinceEpoch();
    const qint64 seconds = ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000);
    // Floors again so that the second of the day is never negative: second -1 gives day -1 and
    // second 86399, which is 1969-12-31T23:59:59.
    const qint64 days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    const qint64 secondOfDay = seconds - days * 86400;
    // Days since 1970-01-01 to a Gregorian date (the civil-from-days algorithm, eras of 400 years).
    const qint64 z = days + 719468;
    // The algorithm's years begin in March, which puts the leap day last. Day 0 gives z = 719468,
    // era 4 and day of era 135080.
    const qint64 era = (z >= 0 ? z : z - 146096) / 146097;
    const qint64 dayOfEra = z - era * 146097;
    // Takes out the leap days before dividing by 365. Continuing from day 0, this gives year of
    // era 369, and the next line day of year 306.
    const qint64 yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const qint64 dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    // Counts months from March as 0, so 306 gives 10, which becomes January, with day 306 - 306 +
    // 1 = 1.
    const qint64 shiftedMonth = (5 * dayOfYear + 2) / 153;
    const qint64 day = dayOfYear - (153 * shiftedMonth + 2) / 5 + 1;
    const qint64 month = shiftedMonth < 10 ? shiftedMonth + 3 : shiftedMonth - 9;
    // January and February belong to the year that began the March before, hence the added one:
    // 369 + 1600 + 1 = 1970.
    const qint64 year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
    // put() below writes exactly four year digits and would drop the first of five.
    // Codec<QDateTime>::encode clamps beforehand, so its dates do not take this branch.
    if (year < 0 || year > 9999)
        return truncatedToSeconds(instant).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss'Z'"));

    char16_t text[20] = { u'0', u'0', u'0', u'0', u'-', u'0', u'0', u'-', u'0', u'0', u'T', u'0', u'0', u':', u'0',
        u'0', u':', u'0', u'0', u'Z' };
    // Fills from the last digit backwards, so short values keep leading zeros: month 3 becomes 03.
    const auto put = [&text](int position, qint64 value, int digits) {
        for (int i = digits - 1; i >= 0; --i, value /= 10)
            text[position + i] = char16_t(u'0' + value % 10);
    };
    put(0, year, 4);
    put(5, month, 2);
    put(8, day, 2);
    put(11, secondOfDay / 3600, 2);
    put(14, secondOfDay / 60 % 60, 2);
    put(17, secondOfDay % 60, 2);
    // The array has no terminating zero, so the length has to be given.
    return QString(reinterpret_cast<const QChar *>(text), 20);
}

QString Codec<QString>::decode(const QJsonValue &v)
{
    // QJsonValue::toString gives an empty string for other types, so without this test a number
    // would pass as empty text.
    if (!v.isString())
        typeMismatch("a string", v);
    return v.toString();
}

bool Codec<bool>::decode(const QJsonValue &v)
{
    if (!v.isBool())
        typeMismatch("a boolean", v);
    return v.toBool();
}

qint64 Codec<qint64>::decode(const QJsonValue &v)
{
    if (!v.isDouble())
        typeMismatch("a whole number", v);
    // Qt keeps integer literals exactly; toInteger answers the fallback for fractions and for
    // numbers outside the 64-bit range, so a fallback of zero needs a second look.
    const qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 n = v.toInteger(sentinel);
    // The smallest 64-bit number is itself valid, so the double decides: for 1.5 the sentinel
    // comes back but the double differs, and decoding fails.
    if (n == sentinel && v.toDouble() != double(sentinel))
        fail(DecodeError::Kind::DataCorrupted,
            QStringLiteral("Parsed JSON number <%1> does not fit in a whole number.").arg(v.toDouble()));
    return n;
}

int Codec<int>::decode(const QJsonValue &v)
{
    const qint64 n = Codec<qint64>::decode(v);
    // Compared as 64 bits before narrowing: 2147483648 is refused here instead of wrapping to a
    // negative int.
    if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max())
        fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Parsed JSON number <%1> does not fit.").arg(n));
    return int(n);
}

double Codec<double>::decode(const QJsonValue &v)
{
    if (!v.isDouble())
        typeMismatch("a number", v);
    return v.toDouble();
}

QJsonValue Codec<double>::encode(double d)
{
    if (!std::isfinite(d))
        throw EncodeError { QStringLiteral("Unable to encode %1 directly in JSON.").arg(d) };
    return d;
}

QDateTime Codec<QDateTime>::decode(const QJsonValue &v)
{
    if (!v.isString())
        typeMismatch("a string", v);
    if (const auto instant = parseInstant(v.toString()))
        return *instant;
    // The type was right but the text was not, hence DataCorrupted and not TypeMismatch.
    fail(DecodeError::Kind::DataCorrupted, QStringLiteral("Expected date string to be ISO8601-formatted."));
}

QJsonValue Codec<QDateTime>::encode(const QDateTime &d)
{
    // Must come before the clamp, which hands an invalid instant back unchanged.
    if (!d.isValid())
        throw EncodeError { QStringLiteral("Unable to encode an invalid point in time.") };
    if (isStorableInstant(d))
        return formatInstant(d);
    // The frames are still alive at this point, so the path names the field being encoded.
    if (t_clampedPaths)
        t_clampedPaths->append(KeyPathFrame::current());
    return formatInstant(clampedToStorable(d));
}

ObjectReader::ObjectReader(const QJsonValue &value)
{
    // toObject() gives an empty object for other types, which would make every key look missing.
    if (!value.isObject())
        typeMismatch("an object", value);
    m_object = value.toObject();
}

bool ObjectReader::has(QLatin1StringView key) const
{
    const QJsonValue v = m_object.value(key);
    return !v.isUndefined() && !v.isNull();
}

PayloadCase readPayloadCase(const QJsonValue &value, std::initializer_list<QLatin1StringView> caseNames)
{
    if (!value.isObject())
        typeMismatch("an object", value);
    const QJsonObject object = value.toObject();
    PayloadCase found;
    int matches = 0;
    qsizetype index = 0;
    // Goes through all names without stopping at a match, so that an object naming two cases is
    // noticed.
    for (const QLatin1StringView name : caseNames) {
        if (object.contains(name)) {
            ++matches;
            found.caseIndex = index;
        }
        ++index;
    }
    // Also guards the lookup below: with no match caseIndex is still -1 and would point before the
    // first name.
    if (matches != 1)
        fail(DecodeError::Kind::TypeMismatch, QStringLiteral("Invalid number of keys found, expected one."));
    const QJsonValue payload = object.value(*(caseNames.begin() + found.caseIndex));
    if (!payload.isObject())
        typeMismatch("an object", payload);
    found.payload = payload.toObject();
    return found;
}

QJsonObject writePayloadCase(QLatin1StringView caseName, const QJsonObject &payload)
{
    QJsonObject object;
    // An empty payload is still written as {}, because readPayloadCase refuses a payload that is
    // no object.
    object.insert(caseName, payload);
    return object;
}

} // namespace Json
