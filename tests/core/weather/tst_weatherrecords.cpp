// The weather records: conditions of the WMO codes, the upcoming hours, the day's outlook and
// its sentence in both languages, the stored JSON form, and the temperature text.

#include "LocalTime.h"
#include "RecordFixture.h"
#include "TestPaths.h"
#include "weather/WeatherRecords.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tst_weatherrecords {

namespace {

// Hours as (local time on the Berlin clock, WMO code).
using HourSpecs = QList<std::pair<QString, int>>;

// The calendar is built on the first call and kept until the program ends, so the returned
// reference stays valid and each test works with the same one.
const Calendar &berlin()
{
    static const Calendar calendar = LocalTime::calendarIn("Europe/Berlin");
    return calendar;
}

QDateTime berlinAt(const QString &text)
{
    return LocalTime::at(berlin(), text);
}

// Fills in only what the tests here depend on. Each hour gets 12 degrees and no probability, and
// the hours keep the order of the list, which the tests of unsorted hours rely on.
WeatherReport reportWith(int code, const HourSpecs &specs)
{
    WeatherReport report;
    report.fetchedAt = berlinAt(u"2026-06-10 06:00"_s);
    report.code = code;
    for (const auto &[time, hourCode] : specs)
        report.hours.append({ berlinAt(time), hourCode, 12.0, std::nullopt });
    return report;
}

// The "Weather" table of a language as the program ships it.
TextLookup shippedTable(const QString &language)
{
    QFile file(testPath(KOLVEXA_STRINGS_DIR) + u'/' + language + u"/Weather.json"_s);
    // Stopping here matters: an unreadable file would give an empty table, each lookup would
    // return its fallback, and the German comparisons could pass without any table.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no Weather table for %s", qPrintable(language));
    const QJsonObject table = QJsonDocument::fromJson(file.readAll()).object();
    // The table is captured by value, so the lookup stays usable after this function has returned.
    // A key that is missing, or whose value is not text, gives the fallback.
    return [table](const QString &key, const QString &fallback) { return table.value(key).toString(fallback); };
}

} // namespace

// As usual with Qt Test, each slot ending in `_data` supplies the rows for the slot of the same
// name, and those without one run once.
class WeatherRecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows take both ends of the code ranges and the codes just outside them. Rain, for
    // example, runs from 61 to 67, while 60 and 68 fall into gaps and count as cloudy and dry.
    void wmoCodesShouldFoldIntoConditions_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<WeatherCondition>("condition");
        QTest::addColumn<bool>("wet");

        using C = WeatherCondition;
        // The smallest integer is there because a range check that subtracts a lower bound first
        // would overflow on it.
        const QList<std::tuple<const char *, int, C, bool>> rows {
            { "clear", 0, C::Clear, false },
            { "mainly clear", 1, C::PartlyCloudy, false },
            { "partly cloudy", 2, C::PartlyCloudy, false },
            { "overcast", 3, C::Cloudy, false },
            { "haze is not in the table", 4, C::Cloudy, false },
            { "fog", 45, C::Fog, false },
            { "rime fog", 48, C::Fog, false },
            { "first drizzle", 51, C::Drizzle, true },
            { "last drizzle", 57, C::Drizzle, true },
            { "gap after drizzle", 58, C::Cloudy, false },
            { "gap before rain", 60, C::Cloudy, false },
            { "first rain", 61, C::Rain, true },
            { "last rain", 67, C::Rain, true },
            { "gap after rain", 68, C::Cloudy, false },
            { "first snow", 71, C::Snow, true },
            { "last snow", 77, C::Snow, true },
            { "gap after snow", 78, C::Cloudy, false },
            { "first showers", 80, C::Showers, true },
            { "last showers", 82, C::Showers, true },
            { "gap after showers", 83, C::Cloudy, false },
            { "snow showers", 85, C::SnowShowers, true },
            { "heavy snow showers", 86, C::SnowShowers, true },
            { "gap before thunder", 94, C::Cloudy, false },
            { "thunder", 95, C::Thunder, true },
            { "thunder with hail", 99, C::Thunder, true },
            { "above the table", 100, C::Cloudy, false },
            { "negative", -1, C::Cloudy, false },
            { "smallest integer", std::numeric_limits<int>::min(), C::Cloudy, false },
        };
        for (const auto &[name, code, condition, wet] : rows)
            QTest::newRow(name) << code << condition << wet;
    }

    void wmoCodesShouldFoldIntoConditions()
    {
        QFETCH(int, code);
        QFETCH(WeatherCondition, condition);
        QFETCH(bool, wet);
        QCOMPARE(WeatherConditions::fromWmo(code), condition);
        // Wetness is asked of the condition, not of the code, so an unknown code is dry because it
        // has already become Cloudy.
        QCOMPARE(WeatherConditions::isWet(WeatherConditions::fromWmo(code)), wet);
    }

    // The stored text of a condition must match exactly, in case and without blanks around it. The
    // fixed number of cases makes a new condition fail here until the tests are extended.
    void conditionsShouldReadBackFromTheirExactRawValues()
    {
        QCOMPARE(Json::allCases<WeatherCondition>().size(), std::size_t(10));
        for (const WeatherCondition condition : Json::allCases<WeatherCondition>())
            QCOMPARE(Json::fromRawValue<WeatherCondition>(Json::rawValue(condition)), condition);
        QCOMPARE(Json::rawValue(WeatherCondition::SnowShowers), u"snowShowers"_s);
        QCOMPARE(Json::fromRawValue<WeatherCondition>(u"SnowShowers"), std::nullopt);
        QCOMPARE(Json::fromRawValue<WeatherCondition>(u" clear"), std::nullopt);
    }

    void labelsShouldComeFromTheTableOrTheGermanDefault()
    {
        // The order must be that of the enumeration, because the loop below uses the condition's
        // numeric value as an index. A new condition needs its label at the same position.
        const QStringList german { u"Klar"_s, u"Leicht bewölkt"_s, u"Bewölkt"_s, u"Nebel"_s, u"Nieselregen"_s,
            u"Regen"_s, u"Schnee"_s, u"Regenschauer"_s, u"Schneeschauer"_s, u"Gewitter"_s };
        const TextLookup shippedGerman = shippedTable(u"de"_s);
        const TextLookup shippedEnglish = shippedTable(u"en"_s);
        for (const WeatherCondition condition : Json::allCases<WeatherCondition>()) {
            const QString expected = german.at(qsizetype(condition));
            QCOMPARE(WeatherConditions::label(condition), expected);
            // The default built into the code and the shipped German table have to agree word for
            // word, so a label changed in one must be changed in the other.
            QCOMPARE(WeatherConditions::label(condition, shippedGerman), expected);
            const QString english = WeatherConditions::label(condition, shippedEnglish);
            // A text beginning with "weather." would be a lookup key shown in place of a label.
            QVERIFY2(!english.isEmpty() && !english.startsWith(u"weather."_s), qPrintable(english));
        }
        QCOMPARE(WeatherConditions::label(WeatherCondition::SnowShowers, shippedEnglish), u"Snow showers"_s);
    }

    // Hours are taken when they begin after the given time, up to the given number. No limit to
    // the current day applies, unlike in the outlook below.
    void upcomingShouldTakeHoursStrictlyAfterTheTime_data()
    {
        QTest::addColumn<HourSpecs>("hours");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        const HourSpecs day { { u"2026-06-10 13:00"_s, 0 }, { u"2026-06-10 14:00"_s, 1 }, { u"2026-06-10 15:00"_s, 2 },
            { u"2026-06-10 16:00"_s, 3 } };
        QTest::newRow("an hour exactly at the time is not taken")
            << day << u"2026-06-10 14:00"_s << 5 << QStringList { u"2026-06-10 15:00"_s, u"2026-06-10 16:00"_s };
        QTest::newRow("the first n") << day << u"2026-06-10 12:30"_s << 2
                                     << QStringList { u"2026-06-10 13:00"_s, u"2026-06-10 14:00"_s };
        QTest::newRow("count zero") << day << u"2026-06-10 12:30"_s << 0 << QStringList {};
        QTest::newRow("all at or before the time") << day << u"2026-06-10 16:00"_s << 5 << QStringList {};
        // At 22:00 the hour of 09:00 is past and drops out. 01:00 of the next day stays ahead of
        // 23:00 because the stored order is kept, not sorted by time.
        QTest::newRow("later days count and the order stays as stored")
            << HourSpecs { { u"2026-06-11 01:00"_s, 0 }, { u"2026-06-10 09:00"_s, 0 }, { u"2026-06-10 23:00"_s, 0 } }
            << u"2026-06-10 22:00"_s << 5 << QStringList { u"2026-06-11 01:00"_s, u"2026-06-10 23:00"_s };
    }

    // Only the times are compared, so the code 0 passed to reportWith has no influence on the
    // result.
    void upcomingShouldTakeHoursStrictlyAfterTheTime()
    {
        QFETCH(HourSpecs, hours);
        QFETCH(QString, after);
        QFETCH(int, count);
        QFETCH(QStringList, expected);
        QList<QDateTime> times;
        for (const WeatherReport::Hour &hour : reportWith(0, hours).upcoming(berlinAt(after), count))
            times.append(hour.time);
        QList<QDateTime> expectedTimes;
        for (const QString &time : expected)
            expectedTimes.append(berlinAt(time));
        QCOMPARE(times, expectedTimes);
    }

    // The current code tells whether it is wet now, and the first later hour of the same day that
    // differs in wetness gives the change. If none differs it stays as it is, and a report without
    // any hours has no forecast.
    void outlookShouldFollowTheCurrentCodeAndTodaysLaterHours_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<HourSpecs>("hours");
        QTest::addColumn<QString>("now");
        QTest::addColumn<WeatherOutlook>("expected");
        QTest::addColumn<QString>("german");
        QTest::addColumn<QString>("english");

        QTest::newRow("rain ends at the first dry hour")
            << 61
            << HourSpecs { { u"2026-06-10 15:00"_s, 61 }, { u"2026-06-10 16:00"_s, 63 }, { u"2026-06-10 17:00"_s, 3 } }
            << u"2026-06-10 14:30"_s << WeatherOutlook::endsAt(berlinAt(u"2026-06-10 17:00"_s))
            << u"Trocken ab 17 Uhr"_s << u"Dry from 17:00"_s;
        QTest::newRow("showers start after a dry hour")
            << 2 << HourSpecs { { u"2026-06-10 15:00"_s, 1 }, { u"2026-06-10 16:00"_s, 80 } } << u"2026-06-10 14:30"_s
            << WeatherOutlook::startsAt(WeatherCondition::Showers, berlinAt(u"2026-06-10 16:00"_s))
            << u"Regenschauer ab 16 Uhr"_s << u"Showers from 16:00"_s;
        // Only wetness matters: fog, code 45, ends the rain of code 63 although the sky is not
        // clear.
        QTest::newRow("fog counts as dry")
            << 63 << HourSpecs { { u"2026-06-10 15:00"_s, 45 } } << u"2026-06-10 14:30"_s
            << WeatherOutlook::endsAt(berlinAt(u"2026-06-10 15:00"_s)) << u"Trocken ab 15 Uhr"_s << u"Dry from 15:00"_s;
        // The minutes are cut off in the text, not rounded: 07:59 reads as 7, while the outlook
        // itself keeps the exact time.
        QTest::newRow("the hour no leading zero and no minutes")
            << 0 << HourSpecs { { u"2026-06-10 07:59"_s, 65 } } << u"2026-06-10 06:00"_s
            << WeatherOutlook::startsAt(WeatherCondition::Rain, berlinAt(u"2026-06-10 07:59"_s)) << u"Regen ab 7 Uhr"_s
            << u"Rain from 7:00"_s;
        // The hour that began at 14:00 says rain, but the current code 3 is dry. The next later
        // hour, code 95 at 15:00, is therefore a start and not a continuation.
        QTest::newRow("the current code decides, not the hour holding now")
            << 3 << HourSpecs { { u"2026-06-10 14:00"_s, 61 }, { u"2026-06-10 15:00"_s, 95 } } << u"2026-06-10 14:30"_s
            << WeatherOutlook::startsAt(WeatherCondition::Thunder, berlinAt(u"2026-06-10 15:00"_s))
            << u"Gewitter ab 15 Uhr"_s << u"Thunderstorm from 15:00"_s;
        QTest::newRow("an hour exactly at now is not later")
            << 0 << HourSpecs { { u"2026-06-10 14:00"_s, 61 } } << u"2026-06-10 14:00"_s << WeatherOutlook::staysDry()
            << u"Heute bleibt es trocken"_s << u"Dry for the rest of the day"_s;
        // Midnight already belongs to the next day, so at 22:10 only the dry hour of 23:00 counts.
        QTest::newRow("rain after midnight belongs to tomorrow")
            << 0 << HourSpecs { { u"2026-06-10 23:00"_s, 0 }, { u"2026-06-11 00:00"_s, 61 } } << u"2026-06-10 22:10"_s
            << WeatherOutlook::staysDry() << u"Heute bleibt es trocken"_s << u"Dry for the rest of the day"_s;
        // Changing from thunder to rain to snow is no end, because each of them is wet.
        QTest::newRow("wet all day") << 95 << HourSpecs { { u"2026-06-10 15:00"_s, 61 }, { u"2026-06-10 16:00"_s, 71 } }
                                     << u"2026-06-10 14:30"_s << WeatherOutlook::staysWet() << u"Nass bis zum Abend"_s
                                     << u"Wet until evening"_s;
        // The report does have an hour, though it is past. That is enough to avoid "no forecast",
        // and the wet current code then stands for the rest of the day.
        QTest::newRow("no later hours while wet")
            << 51 << HourSpecs { { u"2026-06-10 09:00"_s, 0 } } << u"2026-06-10 14:00"_s << WeatherOutlook::staysWet()
            << u"Nass bis zum Abend"_s << u"Wet until evening"_s;
        QTest::newRow("no hours at all") << 0 << HourSpecs {} << u"2026-06-10 14:00"_s << WeatherOutlook::noForecast()
                                         << u"Keine Vorhersage"_s << u"No forecast"_s;
        // The lack of hours is decided before the current code, so even rain now gives no
        // forecast.
        QTest::newRow("no hours at all while wet")
            << 61 << HourSpecs {} << u"2026-06-10 14:00"_s << WeatherOutlook::noForecast() << u"Keine Vorhersage"_s
            << u"No forecast"_s;
    }

    void outlookShouldFollowTheCurrentCodeAndTodaysLaterHours()
    {
        QFETCH(int, code);
        QFETCH(HourSpecs, hours);
        QFETCH(QString, now);
        QFETCH(WeatherOutlook, expected);
        QFETCH(QString, german);
        QFETCH(QString, english);
        // Both the outlook and its text take a calendar: the first to tell where today ends, the
        // second to name the hour on the local clock.
        const WeatherOutlook outlook = reportWith(code, hours).outlook(berlinAt(now), berlin());
        QCOMPARE(outlook, expected);
        // The first text uses the defaults in the code, the next two the shipped tables, so
        // default and German table must again give the same sentence.
        QCOMPARE(outlook.text(berlin()), german);
        QCOMPARE(outlook.text(berlin(), shippedTable(u"de"_s)), german);
        QCOMPARE(outlook.text(berlin(), shippedTable(u"en"_s)), english);
    }

    void outlookShouldJudgeTheDayOnTheGivenCalendar()
    {
        // 23:30 UTC is already the next morning in Berlin: the rain at 00:30 UTC is later that
        // same Berlin day, yet tomorrow on the UTC calendar.
        const Calendar utc(QTimeZone::utc());
        // On the Berlin clock, two hours ahead of UTC in June, now is 01:30 and the rain comes at
        // 02:30 of the same day. That is why one report stays dry on one calendar and has rain
        // from 2 on the other.
        WeatherReport report;
        report.code = 0;
        report.hours = { { LocalTime::utc(u"2026-06-10T00:30:00Z"_s), 61, 10.0, 40 } };
        const QDateTime now = LocalTime::utc(u"2026-06-09T23:30:00Z"_s);
        QCOMPARE(report.outlook(now, utc), WeatherOutlook::staysDry());
        const WeatherOutlook inBerlin = report.outlook(now, berlin());
        QCOMPARE(inBerlin, WeatherOutlook::startsAt(WeatherCondition::Rain, report.hours.first().time));
        QCOMPARE(inBerlin.text(berlin()), u"Regen ab 2 Uhr"_s);
    }

    // Writing and reading back must give an equal record. An empty place name is allowed in the
    // stored form, although the search decoder passes over nameless places.
    void recordsShouldRoundTripThroughTheirStoredForm()
    {
        const WeatherPlace place { u"Zürich, Schweiz"_s, 47.37, 8.54 };
        QCOMPARE(RecordFixture::roundTrip(place), place);
        QCOMPARE(RecordFixture::roundTrip(WeatherPlace { {}, -33.87, 151.21 }), (WeatherPlace { {}, -33.87, 151.21 }));

        WeatherReport report;
        // The 250 milliseconds would be lost if times were stored as whole seconds. One hour has a
        // probability and one has none, so both forms are covered.
        report.fetchedAt = LocalTime::utc(u"2026-06-10T12:00:00Z"_s).addMSecs(250);
        report.temperature = -3.5;
        report.code = 71;
        report.isDay = false;
        report.low = -6.25;
        report.high = 0.5;
        report.hours = { { LocalTime::utc(u"2026-06-10T13:00:00Z"_s), 73, -4.0, 80 },
            { LocalTime::utc(u"2026-06-10T14:00:00Z"_s), 3, -2.0, std::nullopt } };
        QCOMPARE(RecordFixture::roundTrip(report), report);

        // An unknown probability and one of 0 percent are different facts. If the comparison
        // treated them alike, the round trip above could lose the difference unnoticed.
        WeatherReport changed = report;
        changed.hours[1].precipitationProbability = 0;
        QVERIFY(changed != report);
    }

    // Stored times count from the start of 2001 in UTC, not from 1970 as in the service's answers.
    // One minute, 40 seconds and a half give 100.5, and one full day gives 86400.
    void storedTimesShouldBeSecondsSince2001AndProbabilityOnlyWhenKnown()
    {
        WeatherReport report;
        report.fetchedAt = LocalTime::utc(u"2001-01-01T00:01:40Z"_s).addMSecs(500);
        report.hours = { { LocalTime::utc(u"2001-01-02T00:00:00Z"_s), 61, 4.0, std::nullopt },
            { LocalTime::utc(u"2001-01-02T01:00:00Z"_s), 61, 4.0, 70 } };
        const QJsonObject json = report.toJson().toObject();
        QCOMPARE(json.value("fetchedAt"_L1).toDouble(), 100.5);
        const QJsonObject first = json.value("hours"_L1).toArray().at(0).toObject();
        QCOMPARE(first.value("time"_L1).toDouble(), 86400.0);
        // An unknown probability is left out when writing and not written as null.
        QVERIFY(!first.contains("precipitationProbability"_L1));
        QCOMPARE(json.value("hours"_L1).toArray().at(1).toObject().value("precipitationProbability"_L1).toInt(), 70);

        // Reading is more lenient than writing: a null probability counts as unknown, and a member
        // the record does not know is ignored.
        const auto read = RecordFixture::strict<WeatherReport::Hour>(RecordFixture::parse(
            "{'time': 86400, 'code': 61, 'temperature': 4, 'precipitationProbability': null, 'unknown': 1}"));
        QVERIFY(read);
        QCOMPARE(read->precipitationProbability, std::nullopt);
        QCOMPARE(read->time, LocalTime::utc(u"2001-01-02T00:00:00Z"_s));
    }

    void damagedStoredRecordsShouldNotRead_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("isPlace");

        // Complete but for the hours, so each row can add or spoil one thing. The search texts
        // below include the comma after the number, which keeps each replacement to one member.
        const QByteArray report = "'fetchedAt': 10, 'temperature': 1, 'code': 3, 'isDay': true, 'low': 0, 'high': 2";
        QTest::newRow("report without hours") << "{" + report + "}" << false;
        // The stored form wants a real boolean here, while the service's is_day is a number and
        // refuses one.
        QTest::newRow("report with isDay as a number")
            << "{" + QByteArray(report).replace("true", "1") + ", 'hours': []}" << false;
        QTest::newRow("report with a fractional code")
            << "{" + QByteArray(report).replace("3,", "3.5,") + ", 'hours': []}" << false;
        QTest::newRow("report with a time as text")
            << "{" + QByteArray(report).replace("10,", "'2026-01-01T00:00:00Z',") + ", 'hours': []}" << false;
        QTest::newRow("report with a time beyond any calendar")
            << "{" + QByteArray(report).replace("10,", "1e300,") + ", 'hours': []}" << false;
        // One unusable hour fails the whole report. The service decoder is milder and drops an
        // hour whose temperature is null.
        QTest::newRow("hour without temperature") << "{" + report + ", 'hours': [{'time': 0, 'code': 1}]}" << false;
        QTest::newRow("hour with a probability as text")
            << "{" + report + ", 'hours': [{'time': 0, 'code': 1, 'temperature': 2, 'precipitationProbability': '5'}]}"
            << false;
        QTest::newRow("place without longitude") << QByteArray("{'name': 'Bonn', 'latitude': 50.73}") << true;
        QTest::newRow("place with a null name") << QByteArray("{'name': null, 'latitude': 1, 'longitude': 2}") << true;
    }

    void damagedStoredRecordsShouldNotRead()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, isPlace);
        const QJsonValue value = RecordFixture::parse(json);
        // The flag chooses the record type to read, since a place's JSON tried as a report would
        // be refused for the wrong reason.
        if (isPlace)
            QVERIFY(!Json::decode<WeatherPlace>(value));
        else
            QVERIFY(!Json::decode<WeatherReport>(value));
    }

    // 2.5 becomes 3 and -2.5 becomes -3, so halves move away from zero on both sides. -0.4 rounds
    // to zero and must lose its sign, while -0.5 becomes -1 and keeps it.
    void degreesShouldRoundHalvesAwayFromZeroAndNeverShowMinusZero_data()
    {
        QTest::addColumn<double>("celsius");
        QTest::addColumn<QString>("expected");

        QTest::newRow("small negative") << -0.4 << u"0°"_s;
        QTest::newRow("negative zero") << -0.0 << u"0°"_s;
        QTest::newRow("half up") << 2.5 << u"3°"_s;
        QTest::newRow("half down") << -2.5 << u"-3°"_s;
        QTest::newRow("minus one half") << -0.5 << u"-1°"_s;
        QTest::newRow("just below a half") << 17.49 << u"17°"_s;
        QTest::newRow("hot") << 41.6 << u"42°"_s;
        // Rounding adds a digit here, and the result is written without a thousands separator.
        QTest::newRow("no grouping") << 999.9 << u"1000°"_s;
        // Values that are not finite or far too large give dashes, so they must be caught before
        // any conversion to an integer, which would be undefined for them.
        QTest::newRow("beyond any thermometer") << 1e300 << u"--°"_s;
        QTest::newRow("not a number") << std::nan("") << u"--°"_s;
        QTest::newRow("infinite") << -std::numeric_limits<double>::infinity() << u"--°"_s;
    }

    void degreesShouldRoundHalvesAwayFromZeroAndNeverShowMinusZero()
    {
        QFETCH(double, celsius);
        QFETCH(QString, expected);
        QCOMPARE(WeatherText::degrees(celsius), expected);
    }
};

} // namespace tst_weatherrecords

// Runs with a core application only, as the records and texts need no window. The moc output is
// included because the test class is defined in this source file.
QTEST_GUILESS_MAIN(tst_weatherrecords::WeatherRecordsTest)
#include "tst_weatherrecords.moc"
