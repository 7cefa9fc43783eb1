#pragma once

// The weather records and the pure rules on them: the chosen place, one fetched report with its
// hourly entries, the ten conditions the WMO weather codes fold into, and the day's outlook
// (when the rain starts or stops later today). Nothing here reads a clock, a table or the
// network; the calendar and the text lookup come in as arguments.

#include "planner/TextLookup.h"
#include "support/Calendar.h"
#include "support/Json.h"

#include <QDateTime>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

// ---- Points in time of the weather records -------------------------------------------------

namespace WeatherTime {

// Seconds since 2001-01-01T00:00:00Z, with fraction: how the stored records write a time.
double toReferenceSeconds(const QDateTime &instant);
// The instant of such a number, in UTC to the millisecond; nothing when it is not finite or
// lies outside the storable range.
std::optional<QDateTime> fromReferenceSeconds(double seconds);
// The instant of Unix seconds (since 1970), as the forecast answers them; nothing likewise.
std::optional<QDateTime> fromUnixSeconds(double seconds);

} // namespace WeatherTime

// ---- Place ---------------------------------------------------------------------------------

struct WeatherPlace
{
    // As shown: the search result's name, with ", <country>" when it has one. Empty for the
    // current location, which the views label with a text of their own.
    QString name;
    double latitude = 0; // degrees, north positive
    double longitude = 0; // degrees, east positive

    bool isCurrentLocation() const { return name.isEmpty(); }

    // {"name", "latitude", "longitude"}, all required.
    static WeatherPlace fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const WeatherPlace &, const WeatherPlace &) = default;
};

// Latitude within ±90 and longitude within ±180, both finite: a position a forecast can be
// asked for.
bool isValidCoordinate(double latitude, double longitude);

// ---- Conditions ----------------------------------------------------------------------------

// In this order; the first four are dry, the last six wet.
enum class WeatherCondition { Clear, PartlyCloudy, Cloudy, Fog, Drizzle, Rain, Snow, Showers, SnowShowers, Thunder };

template<> struct Json::EnumNames<WeatherCondition>
{
    static constexpr std::array<std::string_view, 10> names { "clear", "partlyCloudy", "cloudy", "fog", "drizzle",
        "rain", "snow", "showers", "snowShowers", "thunder" };
};

namespace WeatherConditions {

// Every code maps: codes outside the WMO table (negative, above 99, the gaps) read as cloudy.
WeatherCondition fromWmo(int code);
bool isWet(WeatherCondition condition);
// The text of "weather.condition.<raw value>" in the "Weather" table, the German default when
// the table has none.
QString label(WeatherCondition condition, const TextLookup &texts = CoreTexts::germanDefault);

} // namespace WeatherConditions

// ---- Outlook -------------------------------------------------------------------------------

struct WeatherOutlook
{
    enum class Kind { StartsAt, EndsAt, StaysDry, StaysWet, NoForecast };

    Kind kind = Kind::StaysDry;
    // The first wet hour's condition (StartsAt only).
    WeatherCondition condition = WeatherCondition::Clear;
    // The start of the first wet (StartsAt) or dry (EndsAt) hour; invalid for the other cases.
    QDateTime time;

    static WeatherOutlook startsAt(WeatherCondition condition, const QDateTime &time)
    {
        return { Kind::StartsAt, condition, time };
    }
    static WeatherOutlook endsAt(const QDateTime &time) { return { Kind::EndsAt, WeatherCondition::Clear, time }; }
    static WeatherOutlook staysDry() { return { Kind::StaysDry, WeatherCondition::Clear, {} }; }
    static WeatherOutlook staysWet() { return { Kind::StaysWet, WeatherCondition::Clear, {} }; }
    // A report without any hours says nothing about the rest of the day.
    static WeatherOutlook noForecast() { return { Kind::NoForecast, WeatherCondition::Clear, {} }; }

    // The sentence, with the hour of the time in the calendar as plain digits (7, not 07) and
    // no minutes; the calendar is the one the outlook was made with.
    QString text(const Calendar &calendar, const TextLookup &texts = CoreTexts::germanDefault) const;

    // Same case and equal payload: the unused fields play no part.
    friend bool operator==(const WeatherOutlook &a, const WeatherOutlook &b);
};

// ---- Report --------------------------------------------------------------------------------

struct WeatherReport
{
    struct Hour
    {
        QDateTime time; // the start of the hour
        int code = 0; // WMO weather code
        double temperature = 0; // °C
        std::optional<int> precipitationProbability; // percent

        // {"time", "code", "temperature"} required; "precipitationProbability" written only
        // when present, read when missing or null as absent.
        static Hour fromJson(const QJsonValue &json);
        QJsonValue toJson() const;

        friend bool operator==(const Hour &, const Hour &) = default;
    };

    QDateTime fetchedAt; // when the answer was decoded (the caller's wall clock)
    double temperature = 0; // current, °C
    int code = 0; // current WMO code as delivered
    bool isDay = true;
    double low = 0; // today's minimum, °C
    double high = 0; // today's maximum, °C
    QList<Hour> hours; // in the order of the answer

    WeatherCondition condition() const { return WeatherConditions::fromWmo(code); }

    // The first `count` hours, in stored order, that start strictly after `after`; hours of
    // later days count too.
    QList<Hour> upcoming(const QDateTime &after, qsizetype count) const;
    // When the rain starts or stops later on the calendar day of `now`, judged from the current
    // code and the hours that start strictly after `now` on that day; no forecast without any
    // hours at all.
    WeatherOutlook outlook(const QDateTime &now, const Calendar &calendar) const;

    // All seven keys required; times as seconds since 2001.
    static WeatherReport fromJson(const QJsonValue &json);
    QJsonValue toJson() const;

    friend bool operator==(const WeatherReport &, const WeatherReport &) = default;
};

// ---- Temperatures --------------------------------------------------------------------------

namespace WeatherText {

// A temperature as shown: rounded to a whole degree with halves away from zero (2.5 gives 3°,
// -2.5 gives -3°), never "-0°", followed by the degree sign. A value no thermometer shows (not
// finite, or beyond ±1000) reads "--°" instead of a number that rounding cannot hold.
QString degrees(double celsius);

} // namespace WeatherText
