// The forecast and place-search addresses, built under a German locale (decimal comma) to prove
// the wire keeps a point, and the decoders of the answers as the services send them and as
// they arrive damaged.

#include "weather/OpenMeteo.h"

#include <QLocale>
#include <QTest>
#include <QUrlQuery>

#include <array>
#include <clocale>
#include <cmath>
#include <cstdio>
#include <limits>

using namespace Qt::StringLiterals;

namespace tst_openmeteo {

namespace {

// An answer as the forecast service sends it, with single quotes; `current`, `hourly` and
// `daily` replace the members of those blocks, an empty one keeps the usual members.
QByteArray openMeteoAnswer(const QByteArray &current = {}, const QByteArray &hourly = {}, const QByteArray &daily = {})
{
    // The decoding test expects a current temperature of 11.4 in each of its rows, so a row that
    // passes its own `current` members has to repeat that number.
    const QByteArray usualCurrent = "'temperature_2m': 11.4, 'weather_code': 3, 'is_day': 1";
    // The hours lie 3600 seconds apart, and the arrays belong together by index: 1781089200 goes
    // with 12.5 degrees, code 61 and 60 percent. Rows that name no hourly members expect the codes
    // 3, 61, 80 and the probabilities 0, 60, 85.
    const QByteArray usualHourly = "'time': [1781085600, 1781089200, 1781092800], 'temperature_2m': [11, 12.5, 13],"
                                   " 'weather_code': [3, 61, 80], 'precipitation_probability': [0, 60, 85]";
    // 1781042400 is midnight of 10 June 2026 at the offset of 7200 seconds given below, twelve
    // hours before the first usual hour. Low and high come from the first elements, 6.1 and 17.2.
    const QByteArray usualDaily = "'time': [1781042400], 'temperature_2m_max': [17.2], 'temperature_2m_min': [6.1]";
    QByteArray answer = "{'latitude': 52.52, 'longitude': 13.4, 'utc_offset_seconds': 7200, 'current_units': {},"
                        " 'current': {'time': 1781085600, 'interval': 900, "
        + (current.isEmpty() ? usualCurrent : current) + "}, 'hourly': {" + (hourly.isEmpty() ? usualHourly : hourly)
        + "}, 'daily': {" + (daily.isEmpty() ? usualDaily : daily) + "}}";
    // The replacement runs over the whole text, so no value passed in may hold an apostrophe.
    // Because an empty argument means the usual members, a block that is null or missing has to be
    // made by editing the finished answer.
    return answer.replace('\'', '"');
}

// Takes its argument by value because the replacement works in place. It suits complete answers of
// any shape, while openMeteoAnswer fills in the blocks around the members it is given.
QByteArray openMeteoQuoted(QByteArray json)
{
    return json.replace('\'', '"');
}

// 24 hours of one code and temperature, with the temperature array one short.
QByteArray openMeteoShortTemperatures()
{
    QByteArray times;
    QByteArray codes;
    QByteArray temperatures;
    // Times and codes get 24 elements, but the last turn (i = 23) adds no temperature, which
    // leaves 23. The separator is empty on the first turn only, so the lists stay valid JSON.
    for (int i = 0; i < 24; ++i) {
        const QByteArray sep = i ? ", " : "";
        times += sep + QByteArray::number(1781042400 + i * 3600);
        codes += sep + "2";
        if (i < 23)
            temperatures += sep + "10";
    }
    // There is no precipitation_probability member at all, so the hours made from this are
    // expected without a probability.
    return "'time': [" + times + "], 'weather_code': [" + codes + "], 'temperature_2m': [" + temperatures + "]";
}

} // namespace

// Qt Test runs the private slots. A slot ending in `_data` fills a table first, and the slot of
// the same name then runs once for each row, fetching its columns by name. The column names and
// types in both must therefore agree. initTestCase runs before the first test and cleanupTestCase
// after the last, so the German locale holds for all tests between them.
class OpenMeteoTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Both locales a process can follow: the C library's (printf, std::to_string) and Qt's.
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the German locale is missing: run scripts/install-deps");
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        // setlocale reporting success does not yet prove a decimal comma. Printing 13.4 and
        // getting "13,40" does, and without that the address tests could pass under a locale that
        // has a point anyway.
        std::array<char, 16> probe {};
        std::snprintf(probe.data(), probe.size(), "%.2f", 13.4);
        QCOMPARE(QByteArray(probe.data()), QByteArray("13,40"));
    }

    // Both locales are settings of the whole process, so they are put back to the neutral C locale
    // once the tests are over.
    void cleanupTestCase()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }

    // The expected texts pin two decimals for each coordinate, also where the number has fewer:
    // 13.4 becomes 13.40. Rounding follows the exact binary value of the double, which the later
    // rows work out.
    void forecastAddressShouldCarryPointDecimalsInAFixedOrder_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");
        QTest::addColumn<QString>("coordinates");

        QTest::newRow("two decimals kept and added") << 52.52 << 13.4 << u"latitude=52.52&longitude=13.40"_s;
        QTest::newRow("south and east rounded") << -33.8688 << 151.2093 << u"latitude=-33.87&longitude=151.21"_s;
        QTest::newRow("zero") << 0.0 << 0.0 << u"latitude=0.00&longitude=0.00"_s;
        // Plain printf formatting would turn -0.001 into "-0.00". The sign has to go once the
        // rounded value is zero.
        QTest::newRow("a tiny negative is no minus zero") << -0.001 << -0.004 << u"latitude=0.00&longitude=0.00"_s;
        // 0.125 and -0.375 are exact in binary, so both are true ties and go to the even last
        // digit: 0.12 and -0.38. The place decoder rounds the same kind of tie differently, 0.125
        // to 0.13.
        QTest::newRow("an exact binary half rounds to even as printf does")
            << 0.125 << -0.375 << u"latitude=0.12&longitude=-0.38"_s;
        // These only look like ties. The doubles nearest to 2.675 and 1.005 lie slightly below
        // them, so they round down to 2.67 and 1.00.
        QTest::newRow("a decimal half below its binary value") << 2.675 << 1.005 << u"latitude=2.67&longitude=1.00"_s;
        QTest::newRow("the edges of the globe") << -90.0 << 180.0 << u"latitude=-90.00&longitude=180.00"_s;
    }

    // The address is compared as one whole text, which pins the order of the items and the
    // unescaped commas in the lists. It also shows that the place name "Ort" is not sent. The item
    // timeformat=unixtime matches the numeric times the decoder reads.
    void forecastAddressShouldCarryPointDecimalsInAFixedOrder()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        QFETCH(QString, coordinates);
        const auto url = OpenMeteo::forecastURL({ u"Ort"_s, latitude, longitude });
        QVERIFY(url);
        QCOMPARE(url->toString(QUrl::FullyEncoded),
            u"https://api.open-meteo.com/v1/forecast?"_s + coordinates
                + u"&current=temperature_2m,weather_code,is_day"
                  u"&hourly=temperature_2m,weather_code,precipitation_probability"
                  u"&daily=temperature_2m_max,temperature_2m_min&timezone=auto&forecast_days=1&timeformat=unixtime"_s);
    }

    // The limits themselves, -90 and 180, are accepted in the table above, and anything past them
    // is refused. -90.001 would print as -90.00, so the range has to be judged on the value before
    // rounding.
    void forecastAddressShouldRefusePlacesOffTheGlobe_data()
    {
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");

        QTest::newRow("latitude 91") << 91.0 << 0.0;
        QTest::newRow("latitude just below -90") << -90.001 << 0.0;
        QTest::newRow("longitude beyond 180") << 0.0 << 180.5;
        QTest::newRow("longitude beyond -180") << 0.0 << -181.0;
        // NaN compares false with any bound, so a test of the form "below the minimum or above the
        // maximum" would let it through.
        QTest::newRow("not a number") << std::nan("") << 13.4;
        QTest::newRow("infinite") << 52.5 << std::numeric_limits<double>::infinity();
    }

    void forecastAddressShouldRefusePlacesOffTheGlobe()
    {
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        // The empty name is not what causes the refusal: the loopback test below builds an address
        // from an empty name with coordinates in range.
        QCOMPARE(OpenMeteo::forecastURL({ {}, latitude, longitude }), std::nullopt);
    }

    // Blanks around the name go, blanks inside it stay and are written as %20. Other characters
    // are escaped as their UTF-8 bytes, so the ö of Tölz becomes %C3%B6.
    void searchAddressShouldSendTheTrimmedNameEncoded_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("encodedQuery");
        QTest::addColumn<QString>("name");

        QTest::newRow("blanks and a line break around")
            << u"  Berlin\n"_s << u"de"_s << u"name=Berlin&count=1&language=de&format=json"_s << u"Berlin"_s;
        QTest::newRow("umlaut and blank")
            << u"Bad Tölz"_s << u"de"_s << u"name=Bad%20T%C3%B6lz&count=1&language=de&format=json"_s << u"Bad Tölz"_s;
        // Many servers read a bare plus as a blank, so it must travel as %2B. A bare ampersand
        // would end the name early, and what follows it would become an item of its own, so it is
        // sent as %26.
        QTest::newRow("a plus is no blank, an ampersand starts no item")
            << u"A+B & C=D"_s << u"en"_s << u"name=A%2BB%20%26%20C%3DD&count=1&language=en&format=json"_s
            << u"A+B & C=D"_s;
        QTest::newRow("commas and a hash stay in the name")
            << u"Frankfurt, Oder #2"_s << u"pt-BR"_s
            << u"name=Frankfurt%2C%20Oder%20%232&count=1&language=pt-BR&format=json"_s << u"Frankfurt, Oder #2"_s;
        // The language is escaped like the name. The text "de&count=50" stays a single value,
        // de%26count%3D50, and count remains 1.
        QTest::newRow("the language cannot add items")
            << u"Bonn"_s << u"de&count=50"_s << u"name=Bonn&count=1&language=de%26count%3D50&format=json"_s
            << u"Bonn"_s;
    }

    void searchAddressShouldSendTheTrimmedNameEncoded()
    {
        QFETCH(QString, query);
        QFETCH(QString, language);
        QFETCH(QString, encodedQuery);
        QFETCH(QString, name);
        const auto url = OpenMeteo::geocodingURL(query, language);
        QVERIFY(url);
        QCOMPARE(
            url->toString(QUrl::FullyEncoded), u"https://geocoding-api.open-meteo.com/v1/search?"_s + encodedQuery);
        // What a server reads back out of the address.
        const QUrlQuery items(*url);
        // The item is taken out fully encoded and then decoded once, so the result does not depend
        // on which characters Qt's more readable forms leave escaped.
        QCOMPARE(QUrl::fromPercentEncoding(items.queryItemValue(u"name"_s, QUrl::FullyEncoded).toUtf8()), name);
        // The items are name, count, language and format. An ampersand that slipped through
        // unescaped from either input would raise the number.
        QCOMPARE(items.queryItems().size(), 4);
    }

    // Text that trimming leaves empty gives no address. The last row needs trimming by Unicode
    // rules, because U+00A0 and U+3000 are spaces outside ASCII.
    void searchAddressShouldBeNoneForBlankText_data()
    {
        QTest::addColumn<QString>("query");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks and breaks") << u"  \t\n\r "_s;
        QTest::newRow("no-break and ideographic spaces") << u"\u00a0\u3000"_s;
    }

    void searchAddressShouldBeNoneForBlankText()
    {
        QFETCH(QString, query);
        QCOMPARE(OpenMeteo::geocodingURL(query, u"de"_s), std::nullopt);
    }

    // A given origin replaces scheme, host and port together, so plain http is kept. The second
    // origin ends in a slash, which must not lead to a doubled slash before v1.
    void addressesShouldTakeALoopbackOrigin()
    {
        const auto forecast = OpenMeteo::forecastURL({ {}, 1.0, 2.0 }, u"http://127.0.0.1:8123"_s);
        QVERIFY(forecast);
        QCOMPARE(forecast->scheme(), u"http"_s);
        QCOMPARE(forecast->port(), 8123);
        QCOMPARE(forecast->path(), u"/v1/forecast"_s);
        const auto search = OpenMeteo::geocodingURL(u"Köln"_s, u"de"_s, u"http://127.0.0.1:8123/"_s);
        QVERIFY(search);
        QCOMPARE(search->toString(QUrl::FullyEncoded),
            u"http://127.0.0.1:8123/v1/search?name=K%C3%B6ln&count=1&language=de&format=json"_s);
    }

    // These answers are all accepted, though many have gaps. Null or missing elements cost one
    // hour or one probability at most, while wrong types fail the whole answer, as the damaged
    // rows further down show.
    void forecastAnswersShouldDecode_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("isDay");
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QList<int>>("codes");
        // -1 for an hour without a probability.
        QTest::addColumn<QList<int>>("probabilities");

        QTest::newRow("complete") << openMeteoAnswer() << true << 6.1 << 17.2 << QList<int> { 3, 61, 80 }
                                  << QList<int> { 0, 60, 85 };
        QTest::newRow("night") << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': 3, 'is_day': 0") << false
                               << 6.1 << 17.2 << QList<int> { 3, 61, 80 } << QList<int> { 0, 60, 85 };
        QTest::newRow("no is_day is day") << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': 3") << true << 6.1
                                          << 17.2 << QList<int> { 3, 61, 80 } << QList<int> { 0, 60, 85 };
        QTest::newRow("null is_day is day")
            << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': 3, 'is_day': null") << true << 6.1 << 17.2
            << QList<int> { 3, 61, 80 } << QList<int> { 0, 60, 85 };
        // With 24 times and codes but 23 temperatures, only hours that have all three are kept: 23
        // hours of code 2, each without a probability.
        QTest::newRow("one temperature short of 24 hours")
            << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': 2, 'is_day': 1", openMeteoShortTemperatures())
            << true << 6.1 << 17.2 << QList<int>(23, 2) << QList<int>(23, -1);
        // Dropping an hour must not shift the arrays against each other. The second hour goes
        // together with its 60 percent, and code 80 keeps its own 85.
        QTest::newRow("a null code drops its hour alone")
            << openMeteoAnswer({},
                   "'time': [1781085600, 1781089200, 1781092800], 'temperature_2m': [11, 12, 13],"
                   " 'weather_code': [3, null, 80], 'precipitation_probability': [0, 60, 85]")
            << true << 6.1 << 17.2 << QList<int> { 3, 80 } << QList<int> { 0, 85 };
        QTest::newRow("a null temperature drops its hour") << openMeteoAnswer({},
            "'time': [1781085600, 1781089200], 'temperature_2m': [null, 12],"
            " 'weather_code': [3, 61]") << true << 6.1 << 17.2
                                                           << QList<int> { 61 } << QList<int> { -1 };
        // A probability is optional, so its lack never drops an hour. The first is null and the
        // third lies past the end of the array, giving -1, 40, -1.
        QTest::newRow("probabilities short and null")
            << openMeteoAnswer({},
                   "'time': [1781085600, 1781089200, 1781092800], 'temperature_2m': [11, 12, 13],"
                   " 'weather_code': [3, 61, 80], 'precipitation_probability': [null, 40]")
            << true << 6.1 << 17.2 << QList<int> { 3, 61, 80 } << QList<int> { -1, 40, -1 };
        QTest::newRow("probabilities null as a whole") << openMeteoAnswer({},
            "'time': [1781085600], 'temperature_2m': [11], 'weather_code': [3],"
            " 'precipitation_probability': null") << true
                                                       << 6.1 << 17.2 << QList<int> { 3 } << QList<int> { -1 };
        // The times set the upper limit: one time gives one hour, and surplus elements of the
        // other arrays are ignored.
        QTest::newRow("arrays longer than the times") << openMeteoAnswer({},
            "'time': [1781085600], 'temperature_2m': [11, 12], 'weather_code': [3, 61, 80],"
            " 'precipitation_probability': [5, 6, 7, 8]")
                                                      << true << 6.1 << 17.2 << QList<int> { 3 } << QList<int> { 5 };
        QTest::newRow("probabilities beyond either end are clamped")
            << openMeteoAnswer({},
                   "'time': [1781085600, 1781089200, 1781092800], 'temperature_2m': [11, 12, 13],"
                   " 'weather_code': [3, 61, 80], 'precipitation_probability': [1000, -5, 100]")
            << true << 6.1 << 17.2 << QList<int> { 3, 61, 80 } << QList<int> { 100, 0, 100 };
        // 12.5 becomes 13, -0.4 becomes 0 and 99.49 becomes 99. 1e12 does not fit an int, so it
        // has to be limited to 100 before the conversion, which would otherwise be undefined.
        QTest::newRow("fractional and huge probabilities are rounded and clamped")
            << openMeteoAnswer({},
                   "'time': [1781085600, 1781089200, 1781092800, 1781096400], 'temperature_2m': [11, 12, 13, 14],"
                   " 'weather_code': [3, 61, 80, 3], 'precipitation_probability': [12.5, 1e12, -0.4, 99.49]")
            << true << 6.1 << 17.2 << QList<int> { 3, 61, 80, 3 } << QList<int> { 13, 100, 0, 99 };
        QTest::newRow("empty hourly arrays")
            << openMeteoAnswer({}, "'time': [], 'temperature_2m': [], 'weather_code': []") << true << 6.1 << 17.2
            << QList<int> {} << QList<int> {};
        QTest::newRow("codes outside the table stay as delivered")
            << openMeteoAnswer({}, "'time': [1781085600], 'temperature_2m': [11], 'weather_code': [150]") << true << 6.1
            << 17.2 << QList<int> { 150 } << QList<int> { -1 };
        // Without a daily value, low and high both take the current temperature, 11.4. An empty
        // array is enough for that, whereas a missing one makes the answer damaged.
        QTest::newRow("empty daily arrays fall back to now")
            << openMeteoAnswer({}, "'time': [], 'temperature_2m': [], 'weather_code': []",
                   "'temperature_2m_max': [], 'temperature_2m_min': []")
            << true << 11.4 << 11.4 << QList<int> {} << QList<int> {};
        // Only the first element counts. The 30 behind the null is tomorrow's place in the list
        // and must not be used as today's high.
        QTest::newRow("null first daily elements fall back to now")
            << openMeteoAnswer({}, "'time': [], 'temperature_2m': [], 'weather_code': []",
                   "'temperature_2m_max': [null, 30], 'temperature_2m_min': [null]")
            << true << 11.4 << 11.4 << QList<int> {} << QList<int> {};
    }

    void forecastAnswersShouldDecode()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, isDay);
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QList<int>, codes);
        QFETCH(QList<int>, probabilities);
        // This lies 400 seconds after the answer's own time and carries milliseconds, so the
        // comparison below shows that the report keeps the caller's time, unrounded, and not the
        // one in the answer.
        const QDateTime fetchedAt = QDateTime::fromSecsSinceEpoch(1781086000, QTimeZone::utc()).addMSecs(123);
        const auto decoded = OpenMeteo::decodeForecast(answer, fetchedAt);
        QVERIFY2(decoded, qPrintable(decoded.error.message));
        const WeatherReport &report = *decoded.value;
        QCOMPARE(report.fetchedAt, fetchedAt);
        QCOMPARE(report.temperature, 11.4);
        QCOMPARE(report.isDay, isDay);
        QCOMPARE(report.low, low);
        QCOMPARE(report.high, high);
        QList<int> gotCodes;
        QList<int> gotProbabilities;
        for (const WeatherReport::Hour &hour : report.hours) {
            gotCodes.append(hour.code);
            // Known probabilities are limited to 0 to 100, so -1 cannot be confused with one.
            gotProbabilities.append(hour.precipitationProbability.value_or(-1));
        }
        QCOMPARE(gotCodes, codes);
        QCOMPARE(gotProbabilities, probabilities);
    }

    // The times are given out of order on purpose: the hours must stay as delivered, unsorted.
    // Half a second, 1781085600.5, survives as 500 milliseconds.
    void forecastHoursShouldKeepTheirUnixTimesAndOrder()
    {
        const auto decoded
            = OpenMeteo::decodeForecast(openMeteoAnswer({},
                                            "'time': [1781089200, 1781085600.5], 'temperature_2m': [12.5, -1],"
                                            " 'weather_code': [61, 3]"),
                {});
        QVERIFY(decoded);
        QCOMPARE(decoded.value->code, 3);
        QCOMPARE(decoded.value->hours.size(), 2);
        QCOMPARE(decoded.value->hours.at(0).time, QDateTime::fromSecsSinceEpoch(1781089200, QTimeZone::utc()));
        QCOMPARE(decoded.value->hours.at(0).temperature, 12.5);
        QCOMPARE(
            decoded.value->hours.at(1).time, QDateTime::fromSecsSinceEpoch(1781085600, QTimeZone::utc()).addMSecs(500));
        QCOMPARE(decoded.value->hours.at(1).temperature, -1.0);
    }

    // Each row spoils one thing, so a decoder that skips that check shows up by the row's name. No
    // partial report is accepted for any of them.
    void damagedForecastAnswersShouldGiveNoReport_data()
    {
        QTest::addColumn<QByteArray>("answer");

        const QByteArray answer = openMeteoAnswer();
        QTest::newRow("no daily block") << openMeteoQuoted("{'current': {'temperature_2m': 1, 'weather_code': 3},"
                                                           " 'hourly': {'time': [], 'temperature_2m': [],"
                                                           " 'weather_code': []}}");
        // The old block moves under another name so that the braces still match. The text stays
        // valid JSON and only the null is at issue.
        QTest::newRow("daily null") << QByteArray(answer).replace("\"daily\": {", "\"daily\": null, \"old\": {");
        // The closing quote in the search text keeps "current_units" from being renamed as well.
        QTest::newRow("no current block") << QByteArray(answer).replace("\"current\"", "\"now\"");
        QTest::newRow("current code as text") << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': '3'");
        QTest::newRow("current code with a fraction") << openMeteoAnswer("'temperature_2m': 11.4, 'weather_code': 3.5");
        QTest::newRow("current temperature null") << openMeteoAnswer("'temperature_2m': null, 'weather_code': 3");
        QTest::newRow("is_day as a boolean")
            << openMeteoAnswer("'temperature_2m': 1, 'weather_code': 3, 'is_day': true");
        QTest::newRow("an hourly code as text")
            << openMeteoAnswer({}, "'time': [1781085600], 'temperature_2m': [11], 'weather_code': ['3']");
        // A null time fails the answer, unlike a null code or temperature, which merely drops its
        // hour.
        QTest::newRow("a null time") << openMeteoAnswer(
            {}, "'time': [null], 'temperature_2m': [11], 'weather_code': [3]");
        QTest::newRow("a time beyond any calendar")
            << openMeteoAnswer({}, "'time': [1e300], 'temperature_2m': [11], 'weather_code': [3]");
        // Even with nothing to list, the array itself has to be there. The accepted row of empty
        // hourly arrays differs only in having it.
        QTest::newRow("no hourly codes") << openMeteoAnswer({}, "'time': [], 'temperature_2m': []");
        QTest::newRow("a probability as text") << openMeteoAnswer({},
            "'time': [1781085600], 'temperature_2m': [11], 'weather_code': [3],"
            " 'precipitation_probability': ['5']");
        QTest::newRow("daily maximum missing") << openMeteoAnswer({}, {}, "'temperature_2m_min': [1]");
        QTest::newRow("cut short") << answer.left(answer.size() / 2);
        QTest::newRow("an HTML page") << QByteArray("<!DOCTYPE html><html><body>502 Bad Gateway</body></html>");
        QTest::newRow("an array") << QByteArray("[]");
        QTest::newRow("empty") << QByteArray();
    }

    void damagedForecastAnswersShouldGiveNoReport()
    {
        QFETCH(QByteArray, answer);
        const auto decoded = OpenMeteo::decodeForecast(answer, {});
        QVERIFY(!decoded);
        QVERIFY(!decoded.error.message.isEmpty());
    }

    // An answer without candidates is a valid answer with no place, so `found` is false while
    // decoding still succeeds. Name and coordinates are compared only when a place was found.
    void placeAnswersShouldGiveTheFirstCandidateRounded_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("name");
        QTest::addColumn<double>("latitude");
        QTest::addColumn<double>("longitude");

        QTest::newRow("no results") << openMeteoQuoted("{'generationtime_ms': 0.5}") << false << QString() << 0.0
                                    << 0.0;
        QTest::newRow("null results") << openMeteoQuoted("{'results': null}") << false << QString() << 0.0 << 0.0;
        QTest::newRow("empty results") << openMeteoQuoted("{'results': []}") << false << QString() << 0.0 << 0.0;
        QTest::newRow("with country, rounded")
            << openMeteoQuoted("{'results': [{'id': 2867714, 'name': 'München', 'latitude': 48.13743, 'longitude': "
                               "11.57549, 'country': 'Deutschland'}, {'name': 'Munich', 'latitude': 1, 'longitude': "
                               "2}]}")
            << true << u"München, Deutschland"_s << 48.14 << 11.58;
        // Halves go away from zero here, on both sides: 0.125 gives 0.13 and -0.125 gives -0.13.
        QTest::newRow("without country") << openMeteoQuoted("{'results': [{'name': 'Nowhere', 'latitude': 0.125, "
                                                            "'longitude': -0.125}]}")
                                         << true << u"Nowhere"_s << 0.13 << -0.13;
        QTest::newRow("a nameless place is no place")
            << openMeteoQuoted("{'results': [{'name': '', 'latitude': 52.52, 'longitude': 13.41, 'country': "
                               "'Deutschland'}]}")
            << false << QString() << 0.0 << 0.0;
        // The doubled backslash leaves \t in the JSON, which its parser turns into a tab. The name
        // is then blank, so the search moves on to Halle and rounds 51.48158 and 11.97947 to 51.48
        // and 11.98.
        QTest::newRow("a blank name is passed over")
            << openMeteoQuoted("{'results': [{'name': ' \\t', 'latitude': 1, 'longitude': 2}, {'name': 'Halle', "
                               "'latitude': 51.48158, 'longitude': 11.97947}]}")
            << true << u"Halle"_s << 51.48 << 11.98;
        QTest::newRow("null country") << openMeteoQuoted("{'results': [{'name': 'Sydney', 'latitude': -33.8688, "
                                                         "'longitude': 151.2093, 'country': null}]}")
                                      << true << u"Sydney"_s << -33.87 << 151.21;
    }

    void placeAnswersShouldGiveTheFirstCandidateRounded()
    {
        QFETCH(QByteArray, answer);
        QFETCH(bool, found);
        QFETCH(QString, name);
        QFETCH(double, latitude);
        QFETCH(double, longitude);
        const auto decoded = OpenMeteo::decodePlace(answer);
        // Two questions are kept apart: whether the answer could be read at all, and whether it
        // holds a place. The first must be yes in every row, the second follows `found`.
        QVERIFY2(decoded, qPrintable(decoded.error.message));
        QCOMPARE(decoded.value->has_value(), found);
        // The first star opens the decoder's result and the second the optional place inside it.
        // The parentheses keep the macro from splitting the braces at their commas.
        if (found)
            QCOMPARE(**decoded.value, (WeatherPlace { name, latitude, longitude }));
    }

    // All results are checked, not just the one that would be used: the first row has a usable
    // place A, yet B without a latitude fails the answer. Coordinates off the globe fail too and
    // are not limited to the edge.
    void damagedPlaceAnswersShouldFail_data()
    {
        QTest::addColumn<QByteArray>("answer");

        QTest::newRow("a later result without latitude")
            << openMeteoQuoted("{'results': [{'name': 'A', 'latitude': 1, 'longitude': 2}, {'name': 'B', "
                               "'longitude': 2}]}");
        QTest::newRow("a name as a number")
            << openMeteoQuoted("{'results': [{'name': 5, 'latitude': 1, 'longitude': 2}]}");
        QTest::newRow("a country as a number")
            << openMeteoQuoted("{'results': [{'name': 'A', 'latitude': 1, 'longitude': 2, 'country': 7}]}");
        QTest::newRow("latitude 91") << openMeteoQuoted("{'results': [{'name': 'A', 'latitude': 91, 'longitude': 2}]}");
        QTest::newRow("longitude beyond -180")
            << openMeteoQuoted("{'results': [{'name': 'A', 'latitude': 0, 'longitude': -180.5}]}");
        QTest::newRow("results as an object") << openMeteoQuoted("{'results': {'name': 'A'}}");
        QTest::newRow("cut short") << openMeteoQuoted("{'results': [{'name': 'A', 'lati");
        QTest::newRow("an HTML page") << QByteArray("<html>Service Unavailable</html>");
    }

    void damagedPlaceAnswersShouldFail()
    {
        QFETCH(QByteArray, answer);
        QVERIFY(!OpenMeteo::decodePlace(answer));
    }
};

} // namespace tst_openmeteo

// The guiless main creates only a core application, so no display is needed. The moc include after
// it is required because the class with Q_OBJECT is defined in this source file.
QTEST_GUILESS_MAIN(tst_openmeteo::OpenMeteoTest)
#include "tst_openmeteo.moc"
