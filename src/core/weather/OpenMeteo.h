#pragma once

// The wire format of the public Open-Meteo services: the request addresses of the forecast
// interface for a place and of the geocoding interface for a typed name, and the decoders of
// their answers. Nothing here sends a request; the weather service does, with its own
// time-outs, size cap and status test.

#include "support/Json.h"
#include "weather/WeatherRecords.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>

#include <optional>

namespace OpenMeteo {

// Scheme and host of the two interfaces. Tests and dry runs put a loopback origin in their
// place; the paths and query items stay the same.
QString defaultForecastOrigin(); // https://api.open-meteo.com
QString defaultGeocodingOrigin(); // https://geocoding-api.open-meteo.com

// A coordinate as the interfaces read it: exactly two decimals rounded as printf's "%.2f" does,
// always a point, whatever locale the process runs in; no "-0.00".
QString coordinateText(double degrees);

// <origin>/v1/forecast with latitude, longitude, current, hourly, daily, timezone,
// forecast_days and timeformat, in that order. Nothing for a place that lies off the globe
// (latitude beyond ±90, longitude beyond ±180, not finite): no request goes out for it.
std::optional<QUrl> forecastURL(const WeatherPlace &place, const QString &origin = defaultForecastOrigin());

// <origin>/v1/search with name (trimmed), count=1, language and format=json, every value
// percent-encoded ("+" and "&" in a name stay part of the name). Nothing when the text is blank.
std::optional<QUrl> geocodingURL(
    const QString &query, const QString &language, const QString &origin = defaultGeocodingOrigin());

// A report from the bytes of a forecast answer, stamped with `fetchedAt`. Damaged JSON, a
// missing required member or a wrong type gives the error and no report; null and missing
// elements of the hourly and daily arrays are not errors.
Json::Decoded<WeatherReport> decodeForecast(const QByteArray &data, const QDateTime &fetchedAt);

// The first candidate of a geocoding answer, its coordinates rounded to two decimals (halves
// away from zero). An answer without candidates decodes to an empty optional; a damaged one, or
// a candidate that lies off the globe, gives the error.
Json::Decoded<std::optional<WeatherPlace>> decodePlace(const QByteArray &data);

} // namespace OpenMeteo
