/*
 * Converts the weather records to and from JSON, folds numeric weather codes into conditions, and
 * derives the outlook sentence and the temperature text from them. Times are read as seconds from
 * a fixed UTC origin, and both origins share one range check. An outlook comes from running the
 * current code and the later hours of the day through the same code mapping and wet test, so a
 * change to either also shifts when rain is said to start or stop. The records hold no hidden
 * state; the function-local statics are constants built on first use.
 */
#include "weather/WeatherRecords.h"

#include "support/TextFormat.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Built on the first call, which C++ makes thread-safe, and kept until the program ends, so
// callers may hold the reference.
const QDateTime &weatherReferenceDate()
{
    static const QDateTime reference(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC);
    return reference;
}

const QDateTime &weatherUnixEpoch()
{
    static const QDateTime epoch(QDate(1970, 1, 1), QTime(0, 0), Qt::UTC);
    return epoch;
}

// Far beyond any real time, yet small enough that milliseconds fit in 64 bits.
constexpr double weatherLargestSeconds = 1e12;

std::optional<QDateTime> weatherInstantAfter(const QDateTime &origin, double seconds)
{
    // This has to come before the conversion below: at the limit the product is 1e15 milliseconds,
    // which fits in 64 bits, whereas NaN, an infinity or a huge number has no usable llround
    // result.
    if (!std::isfinite(seconds) || std::abs(seconds) > weatherLargestSeconds)
        return std::nullopt;
    // Rounding to the nearest millisecond restores a time written by toReferenceSeconds even when
    // its binary fraction lies slightly low; a plain cast would then lose a millisecond.
    const QDateTime instant = origin.addMSecs(qint64(std::llround(seconds * 1000.0)));
    if (!Json::isStorableInstant(instant))
        return std::nullopt;
    return instant;
}

QDateTime weatherReadTime(const Json::ObjectReader &reader, QLatin1StringView key)
{
    const auto time = WeatherTime::fromReferenceSeconds(reader.required<double>(key));
    // The dereference below relies on Json::fail not returning. The message carries the key, so a
    // bad time can be traced to its field.
    if (!time)
        Json::fail(Json::DecodeError::Kind::DataCorrupted, u"%1: the time lies out of range"_s.arg(key));
    return *time;
}

} // namespace

// Instants before the origin come out negative: half a second before 2001 gives -0.5. An invalid
// instant gives 0, because msecsTo answers 0 for it.
double WeatherTime::toReferenceSeconds(const QDateTime &instant)
{
    return double(weatherReferenceDate().msecsTo(instant)) / 1000.0;
}

std::optional<QDateTime> WeatherTime::fromReferenceSeconds(double seconds)
{
    return weatherInstantAfter(weatherReferenceDate(), seconds);
}

std::optional<QDateTime> WeatherTime::fromUnixSeconds(double seconds)
{
    return weatherInstantAfter(weatherUnixEpoch(), seconds);
}

WeatherPlace WeatherPlace::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader reader(json);
    // The values fill the struct by position, so they must follow the order in which its fields
    // are declared; swapped coordinates would still compile.
    return { reader.required<QString>("name"_L1), reader.required<double>("latitude"_L1),
        reader.required<double>("longitude"_L1) };
}

QJsonValue WeatherPlace::toJson() const
{
    return Json::ObjectWriter()
        .set("name"_L1, name)
        .set("latitude"_L1, latitude)
        .set("longitude"_L1, longitude)
        .object();
}

// The limits themselves are valid, so 90 and -180 pass.
bool isValidCoordinate(double latitude, double longitude)
{
    return std::isfinite(latitude) && std::isfinite(longitude) && std::abs(latitude) <= 90.0
        && std::abs(longitude) <= 180.0;
}

// The ranges do not overlap, so the order of the tests does not matter. Code 66 gives Rain, while
// 3 and 60 match no test and reach the Cloudy fallback at the end.
WeatherCondition WeatherConditions::fromWmo(int code)
{
    if (code == 0)
        return WeatherCondition::Clear;
    if (code == 1 || code == 2)
        return WeatherCondition::PartlyCloudy;
    if (code == 45 || code == 48)
        return WeatherCondition::Fog;
    if (code >= 51 && code <= 57)
        return WeatherCondition::Drizzle;
    if (code >= 61 && code <= 67)
        return WeatherCondition::Rain;
    if (code >= 71 && code <= 77)
        return WeatherCondition::Snow;
    if (code >= 80 && code <= 82)
        return WeatherCondition::Showers;
    if (code == 85 || code == 86)
        return WeatherCondition::SnowShowers;
    if (code >= 95 && code <= 99)
        return WeatherCondition::Thunder;
    return WeatherCondition::Cloudy;
}

bool WeatherConditions::isWet(WeatherCondition condition)
{
    // Compares positions in the enum, so a new condition must be placed on the right side of
    // Drizzle.
    return condition >= WeatherCondition::Drizzle;
}

QString WeatherConditions::label(WeatherCondition condition, const TextLookup &texts)
{
    // Indexed by the enum's numeric value, so the labels must keep the enum's order and number:
    // Thunder is 9 and takes the last entry.
    static const std::array<QString, 10> germanLabels { u"Klar"_s, u"Leicht bewölkt"_s, u"Bewölkt"_s, u"Nebel"_s,
        u"Nieselregen"_s, u"Regen"_s, u"Schnee"_s, u"Regenschauer"_s, u"Schneeschauer"_s, u"Gewitter"_s };
    return texts(u"weather.condition."_s + Json::rawValue(condition), germanLabels.at(std::size_t(condition)));
}

QString WeatherOutlook::text(const Calendar &calendar, const TextLookup &texts) const
{
    // Filled without a locale: the hour is plain digits whatever the reader's language.
    const QLocale plain = QLocale::c();
    // Evaluated only in the two cases that carry a time, since the others hold an invalid one. The
    // division drops the minutes: minute 870 of the day gives 14.
    const auto hour = [&] { return QVariant(qlonglong(calendar.minuteOfDay(time) / 60)); };
    switch (kind) {
    case Kind::StartsAt:
        // The placeholders are numbered, so a translation may swap them, but the arguments must
        // stay label first, hour second.
        return TextFormat::fill(texts(u"weather.outlook.starts"_s, u"%1$@ ab %2$lld Uhr"_s),
            { WeatherConditions::label(condition, texts), hour() }, plain);
    case Kind::EndsAt:
        return TextFormat::fill(texts(u"weather.outlook.ends"_s, u"Trocken ab %lld Uhr"_s), { hour() }, plain);
    case Kind::StaysDry:
        return texts(u"weather.outlook.dry"_s, u"Heute bleibt es trocken"_s);
    case Kind::StaysWet:
        return texts(u"weather.outlook.wet"_s, u"Nass bis zum Abend"_s);
    case Kind::NoForecast:
        return texts(u"weather.outlook.none"_s, u"Keine Vorhersage"_s);
    }
    return {};
}

bool operator==(const WeatherOutlook &a, const WeatherOutlook &b)
{
    if (a.kind != b.kind)
        return false;
    switch (a.kind) {
    case WeatherOutlook::Kind::StartsAt:
        // QDateTime compares the moment, so equal instants given in different time zones match.
        return a.condition == b.condition && a.time == b.time;
    case WeatherOutlook::Kind::EndsAt:
        return a.time == b.time;
    case WeatherOutlook::Kind::StaysDry:
    case WeatherOutlook::Kind::StaysWet:
    case WeatherOutlook::Kind::NoForecast:
        return true;
    }
    return false;
}

WeatherReport::Hour WeatherReport::Hour::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader reader(json);
    Hour hour;
    hour.time = weatherReadTime(reader, "time"_L1);
    hour.code = reader.required<int>("code"_L1);
    hour.temperature = reader.required<double>("temperature"_L1);
    hour.precipitationProbability = reader.optional<int>("precipitationProbability"_L1);
    return hour;
}

QJsonValue WeatherReport::Hour::toJson() const
{
    return Json::ObjectWriter()
        .set("time"_L1, WeatherTime::toReferenceSeconds(time))
        .set("code"_L1, code)
        .set("temperature"_L1, temperature)
        .setOptional("precipitationProbability"_L1, precipitationProbability)
        .object();
}

QList<WeatherReport::Hour> WeatherReport::upcoming(const QDateTime &after, qsizetype count) const
{
    QList<Hour> out;
    for (const Hour &hour : hours) {
        // Tested before appending, so a count of zero or less gives an empty list.
        if (out.size() >= count)
            break;
        if (hour.time > after)
            out.append(hour);
    }
    return out;
}

// The first hour whose wetness differs from the current one decides. With code 0 now at 13:20, an
// hour at 14:00 with code 3 is still dry and is passed over, and one at 15:00 with code 61 gives
// startsAt(Rain, 15:00).
WeatherOutlook WeatherReport::outlook(const QDateTime &now, const Calendar &calendar) const
{
    if (hours.isEmpty())
        return WeatherOutlook::noForecast();
    const QDate today = calendar.date(now);
    const bool wetNow = WeatherConditions::isWet(condition());
    for (const Hour &hour : hours) {
        // Skips instead of stopping, because past hours may come before the ones that matter.
        if (hour.time <= now || calendar.date(hour.time) != today)
            continue;
        const WeatherCondition later = WeatherConditions::fromWmo(hour.code);
        if (!wetNow && WeatherConditions::isWet(later))
            return WeatherOutlook::startsAt(later, hour.time);
        // Only a dry hour ends the wet spell; rain turning to snow does not.
        if (wetNow && !WeatherConditions::isWet(later))
            return WeatherOutlook::endsAt(hour.time);
    }
    // Also reached when hours exist but none is left today; the current code alone then decides.
    return wetNow ? WeatherOutlook::staysWet() : WeatherOutlook::staysDry();
}

WeatherReport WeatherReport::fromJson(const QJsonValue &json)
{
    const Json::ObjectReader reader(json);
    WeatherReport report;
    report.fetchedAt = weatherReadTime(reader, "fetchedAt"_L1);
    report.temperature = reader.required<double>("temperature"_L1);
    report.code = reader.required<int>("code"_L1);
    report.isDay = reader.required<bool>("isDay"_L1);
    report.low = reader.required<double>("low"_L1);
    report.high = reader.required<double>("high"_L1);
    report.hours = reader.required<QList<Hour>>("hours"_L1);
    return report;
}

// The condition is not written, since it is worked out from the code whenever it is asked for.
QJsonValue WeatherReport::toJson() const
{
    return Json::ObjectWriter()
        .set("fetchedAt"_L1, WeatherTime::toReferenceSeconds(fetchedAt))
        .set("temperature"_L1, temperature)
        .set("code"_L1, code)
        .set("isDay"_L1, isDay)
        .set("low"_L1, low)
        .set("high"_L1, high)
        .set("hours"_L1, hours)
        .object();
}

QString WeatherText::degrees(double celsius)
{
    // Keeps the integer cast below in range. Exactly 1000 still passes and reads "1000°".
    if (!std::isfinite(celsius) || std::abs(celsius) > 1000.0)
        return u"--°"_s;
    // std::round takes halves away from zero; adding 0 turns a rounded -0 into 0.
    const double whole = std::round(celsius) + 0.0;
    return QString::number(qint64(whole)) + u'°';
}
