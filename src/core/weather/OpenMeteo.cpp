/*
 * Builds the request addresses for the forecast and geocoding services and decodes their answers
 * into weather records. Both addresses pass through openMeteoAddress(), which encodes the query
 * itself and yields nothing for an unusable origin. On the way back, openMeteoDocument() parses
 * the bytes, and the report and place readers pull out their members. Those helpers report bad
 * data by throwing Json::DecodeError; decodeForecast() and decodePlace() catch it and return it as
 * a value, so a decode error does not leave through them.
 */
#include "weather/OpenMeteo.h"

#include "support/Text.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

// JSON arrays and objects as plain values of a record.
template<> struct Json::Codec<QJsonArray>
{
    static QJsonArray decode(const QJsonValue &v)
    {
        // The test is needed because QJsonValue::toArray() turns any other type into an empty
        // array, which would hide a malformed answer.
        if (!v.isArray())
            typeMismatch("an array", v);
        return v.toArray();
    }
};

template<> struct Json::Codec<QJsonObject>
{
    static QJsonObject decode(const QJsonValue &v)
    {
        if (!v.isObject())
            typeMismatch("an object", v);
        return v.toObject();
    }
};

namespace {

// One query item: both sides percent-encoded, everything but the unreserved characters and
// the ones the caller lets through (the commas of the field lists).
QByteArray openMeteoQueryItem(const QString &name, const QString &value, const QByteArray &keep = {})
{
    return QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value, keep);
}

// Joins origin, path and encoded items in the given order. Only scheme and authority of the origin
// are used; its own path, query and fragment are dropped, so a trailing slash does no harm. The
// items are encoded before joining, so a name such as "A&B" becomes "A%26B" and cannot split the
// query.
std::optional<QUrl> openMeteoAddress(const QString &origin, QLatin1StringView path,
    const QList<std::pair<QString, QString>> &items, const QByteArray &keep = {})
{
    QByteArray query;
    for (const auto &[name, value] : items) {
        if (!query.isEmpty())
            query += '&';
        query += openMeteoQueryItem(name, value, keep);
    }
    const QUrl base(origin, QUrl::StrictMode);
    // A text without a scheme or host can still be a valid relative URL, so validity alone is not
    // enough.
    if (!base.isValid() || base.scheme().isEmpty() || base.host().isEmpty())
        return std::nullopt;
    // Assembled from encoded parts: QUrl's own query setters leave "+" alone, which the
    // server would read as a blank.
    QUrl url = QUrl::fromEncoded(
        base.toEncoded(QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment) + path.data() + '?' + query,
        QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    return url;
}

// A JSON array whose elements are values of T or null; a null element reads as absent.
template<typename T> QList<std::optional<T>> openMeteoNullableList(const QJsonValue &value, QLatin1StringView key)
{
    if (!value.isArray())
        Json::typeMismatch("an array", value);
    QList<std::optional<T>> out;
    const QJsonArray array = value.toArray();
    out.reserve(array.size());
    for (const QJsonValue &element : array) {
        if (element.isNull()) {
            out.append(std::nullopt);
            continue;
        }
        // A failing element does not know which list it belongs to, so the key is put in front of
        // its message. The bare throw passes on the same, now amended, error object.
        try {
            out.append(Json::Codec<T>::decode(element));
        } catch (Json::DecodeError &error) {
            error.message = u"%1: %2"_s.arg(key, error.message);
            throw;
        }
    }
    return out;
}

// The list itself must be present and not null, though its elements may be null. A missing key and
// a null value are told apart so that the error names the real cause.
template<typename T>
QList<std::optional<T>> openMeteoRequiredNullableList(const Json::ObjectReader &reader, QLatin1StringView key)
{
    const QJsonValue value = reader.object().value(key);
    if (value.isUndefined())
        Json::fail(Json::DecodeError::Kind::KeyMissing, u"No value associated with key \"%1\""_s.arg(key));
    if (value.isNull())
        Json::fail(Json::DecodeError::Kind::ValueNull, u"Expected a value for key \"%1\" but found null"_s.arg(key));
    return openMeteoNullableList<T>(value, key);
}

// An index past the end reads like a null element, so lists shorter than the time list need no
// check by the caller. The index must not be negative.
template<typename T> std::optional<T> openMeteoElement(const QList<std::optional<T>> &list, qsizetype index)
{
    return index < list.size() ? list.at(index) : std::nullopt;
}

QJsonObject openMeteoDocument(const QByteArray &data)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(data, &error);
    if (error.error != QJsonParseError::NoError)
        Json::fail(Json::DecodeError::Kind::DataCorrupted,
            u"The given data was not valid JSON: %1 at %2"_s.arg(error.errorString()).arg(error.offset));
    if (!document.isObject())
        Json::fail(Json::DecodeError::Kind::TypeMismatch, u"Expected an object at the top"_s);
    return document.object();
}

// Throws Json::DecodeError when a required member is missing or wrong. The hourly lists run in
// parallel: index i in each belongs to the i-th time.
WeatherReport openMeteoReport(const QByteArray &data, const QDateTime &fetchedAt)
{
    const Json::ObjectReader answer(openMeteoDocument(data));
    const Json::ObjectReader current(answer.required<QJsonObject>("current"_L1));
    const Json::ObjectReader hourly(answer.required<QJsonObject>("hourly"_L1));
    const Json::ObjectReader daily(answer.required<QJsonObject>("daily"_L1));

    WeatherReport report;
    report.fetchedAt = fetchedAt;
    report.temperature = current.required<double>("temperature_2m"_L1);
    report.code = current.required<int>("weather_code"_L1);
    // An answer that does not say whether it is day counts as day.
    report.isDay = current.optional<int>("is_day"_L1).value_or(1) != 0;

    const QList<double> times = hourly.required<QList<double>>("time"_L1);
    const auto temperatures = openMeteoRequiredNullableList<double>(hourly, "temperature_2m"_L1);
    const auto codes = openMeteoRequiredNullableList<int>(hourly, "weather_code"_L1);
    // Read as numbers: a server that sends 12.5 or 1e12 still sends a forecast worth showing.
    QList<std::optional<double>> probabilities;
    if (hourly.has("precipitation_probability"_L1))
        probabilities = openMeteoNullableList<double>(
            hourly.object().value("precipitation_probability"_L1), "precipitation_probability"_L1);

    // The time list sets the number of rounds. With 24 times but 20 codes, the last four hours
    // have no code and are left out.
    for (qsizetype i = 0; i < times.size(); ++i) {
        const std::optional<int> code = openMeteoElement(codes, i);
        const std::optional<double> temperature = openMeteoElement(temperatures, i);
        // This comes before the time is converted, so an out-of-range time fails the whole report
        // only if its hour would have been shown.
        if (!code || !temperature)
            continue;
        const std::optional<QDateTime> start = WeatherTime::fromUnixSeconds(times.at(i));
        if (!start)
            Json::fail(Json::DecodeError::Kind::DataCorrupted, u"time[%1]: the time lies out of range"_s.arg(i));
        // A chance is a whole percentage: a fraction is rounded (halves away from zero), and a
        // server that sends more or less is read at the nearest end.
        std::optional<int> probability;
        // Clamping comes first, since converting a number beyond the range of int is undefined:
        // 1e12 becomes 100, and 12.5 rounds to 13. Without a value the hour is kept and its chance
        // stays absent.
        if (const std::optional<double> chance = openMeteoElement(probabilities, i))
            probability = int(std::round(std::clamp(*chance, 0.0, 100.0)));
        report.hours.append({ *start, *code, *temperature, probability });
    }

    const auto highs = openMeteoRequiredNullableList<double>(daily, "temperature_2m_max"_L1);
    const auto lows = openMeteoRequiredNullableList<double>(daily, "temperature_2m_min"_L1);
    // Only the first day counts, as the request asks for one. If its high or low is null or
    // missing, the current temperature stands in.
    report.high = openMeteoElement(highs, 0).value_or(report.temperature);
    report.low = openMeteoElement(lows, 0).value_or(report.temperature);
    return report;
}

// Two decimals, halves away from zero.
double openMeteoHundredths(double degrees)
{
    // For 48.125 this gives 4812.5, then 4813, then 48.13. coordinateText() on the raw value would
    // give "48.12", because printf's rule takes an exact half to the even digit.
    return std::round(degrees * 100.0) / 100.0;
}

std::optional<WeatherPlace> openMeteoPlace(const QByteArray &data)
{
    const Json::ObjectReader answer(openMeteoDocument(data));
    // No "results" member means that nothing matched, which is an empty answer and not an error.
    if (!answer.has("results"_L1))
        return std::nullopt;
    std::optional<WeatherPlace> first;
    // The loop goes on after a place has been found: later candidates are not used but are still
    // checked, so a malformed one or one off the globe fails the whole answer.
    for (const QJsonValue &candidate : answer.required<QJsonArray>("results"_L1)) {
        const Json::ObjectReader result(candidate);
        const auto name = result.required<QString>("name"_L1);
        const auto latitude = result.required<double>("latitude"_L1);
        const auto longitude = result.required<double>("longitude"_L1);
        const auto country = result.optional<QString>("country"_L1);
        if (!isValidCoordinate(latitude, longitude))
            Json::fail(Json::DecodeError::Kind::DataCorrupted, u"The place lies off the globe"_s);
        // A place without a name would read as the machine's own location: it is passed over.
        if (!first && !Text::trimmedWhitespaceAndNewlines(name).isEmpty())
            first = WeatherPlace { country ? u"%1, %2"_s.arg(name, *country) : name, openMeteoHundredths(latitude),
                openMeteoHundredths(longitude) };
    }
    return first;
}

} // namespace

QString OpenMeteo::defaultForecastOrigin()
{
    return u"https://api.open-meteo.com"_s;
}

QString OpenMeteo::defaultGeocodingOrigin()
{
    return u"https://geocoding-api.open-meteo.com"_s;
}

QString OpenMeteo::coordinateText(double degrees)
{
    // std::to_chars ignores the locale (printf and std::to_string follow it and would write a
    // decimal comma under a German setting) and rounds the binary value exactly as "%.2f".
    std::array<char, 512> buffer {};
    const auto [end, error]
        = std::to_chars(buffer.data(), buffer.data() + buffer.size(), degrees, std::chars_format::fixed, 2);
    if (error != std::errc())
        return u"0.00"_s;
    QString text = QString::fromLatin1(buffer.data(), end - buffer.data());
    // A small negative value such as -0.004 rounds to "-0.00"; the sign is dropped so that both
    // sides of zero give the same text.
    if (text == "-0.00"_L1)
        text = u"0.00"_s;
    return text;
}

std::optional<QUrl> OpenMeteo::forecastURL(const WeatherPlace &place, const QString &origin)
{
    // Checked before formatting, so that coordinateText() gets only values in range here.
    if (!isValidCoordinate(place.latitude, place.longitude))
        return std::nullopt;
    return openMeteoAddress(origin, "/v1/forecast"_L1,
        {
            { u"latitude"_s, coordinateText(place.latitude) },
            { u"longitude"_s, coordinateText(place.longitude) },
            { u"current"_s, u"temperature_2m,weather_code,is_day"_s },
            { u"hourly"_s, u"temperature_2m,weather_code,precipitation_probability"_s },
            { u"daily"_s, u"temperature_2m_max,temperature_2m_min"_s },
            { u"timezone"_s, u"auto"_s },
            { u"forecast_days"_s, u"1"_s },
            { u"timeformat"_s, u"unixtime"_s },
        },
        ",");
}

std::optional<QUrl> OpenMeteo::geocodingURL(const QString &query, const QString &language, const QString &origin)
{
    const QString name = Text::trimmedWhitespaceAndNewlines(query);
    // Tested after trimming, so a name of blanks alone yields no address.
    if (name.isEmpty())
        return std::nullopt;
    return openMeteoAddress(origin, "/v1/search"_L1,
        {
            { u"name"_s, name },
            { u"count"_s, u"1"_s },
            { u"language"_s, language },
            { u"format"_s, u"json"_s },
        });
}

// Turns the thrown error into a returned one. The report is built completely before it is
// returned, so a failure never hands out a partly filled one.
Json::Decoded<WeatherReport> OpenMeteo::decodeForecast(const QByteArray &data, const QDateTime &fetchedAt)
{
    try {
        return { openMeteoReport(data, fetchedAt), {} };
    } catch (const Json::DecodeError &error) {
        return { std::nullopt, error };
    }
}

// Finding no place is a success here: the empty place comes back with an empty error, while a
// damaged answer carries the error that was caught.
Json::Decoded<std::optional<WeatherPlace>> OpenMeteo::decodePlace(const QByteArray &data)
{
    try {
        return { openMeteoPlace(data), {} };
    } catch (const Json::DecodeError &error) {
        return { std::nullopt, error };
    }
}
