/*
 * Drives WeatherService against a loopback HTTP server, with a fixed clock, a scripted location
 * and an INI file in a temporary directory. A test builds a WeatherRig, writes a place and perhaps
 * a report into the settings, routes the answers it needs and starts the service. It then compares
 * what the server was asked, what the service holds and what was stored. The order counts:
 * settings and routes have to be in place before the request that uses them goes out. Numbers
 * differ between the old report, the plain answer and later answers, so a comparison tells which
 * one arrived.
 */
#include "LoopbackHttpServer.h"
#include "weather/OpenMeteo.h"
#include "weather/WeatherService.h"

#include <QCoroTask>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>
#include <QTimer>

#include <clocale>
#include <memory>

using namespace Qt::StringLiterals;

// Sits outside the namespaces because the macro specialises a Qt template, which has to happen at
// global scope. The search and location tests carry this type as a data column.
Q_DECLARE_METATYPE(std::optional<WeatherService::LookupError>)

namespace tst_weatherservice {

namespace {

using Response = LoopbackHttpServer::Response;

// The rig's clock stands still at this moment, so the fetch time of a decoded report can be
// compared exactly.
const QDateTime weatherFetchTime(QDate(2026, 6, 10), QTime(10, 5), QTimeZone::utc());
const WeatherPlace weatherBerlin { u"Berlin, Deutschland"_s, 52.52, 13.41 };
const WeatherPlace weatherHere { QString(), 48.14, -0.13 };

// Builds a complete forecast answer around one variable, the current temperature. The times fit
// weatherFetchTime: 1781085600 is 10:00 UTC on that day, five minutes before it, and 1781042400 is
// midnight in Berlin, 22:00 UTC the evening before. The second hour has a null temperature.
QByteArray weatherAnswer(double temperature = 11.4)
{
    // QByteArray::number() writes a decimal point whatever the locale, so the answer stays valid
    // JSON under the German locale set in initTestCase().
    QByteArray answer = "{'current': {'time': 1781085600, 'temperature_2m': " + QByteArray::number(temperature)
        + ", 'weather_code': 3, 'is_day': 1}, 'hourly': {'time': [1781085600, 1781089200],"
          " 'temperature_2m': [11, null], 'weather_code': [3, 61], 'precipitation_probability': [0, 60]},"
          " 'daily': {'time': [1781042400], 'temperature_2m_max': [17.2], 'temperature_2m_min': [6.1]}}";
    // The text above uses single quotes to spare the escapes. Each one becomes a double quote
    // here, so no value in it may contain an apostrophe.
    return answer.replace('\'', '"');
}

// Puts the given text unchanged between the brackets, so the caller passes finished JSON objects
// with real double quotes.
QByteArray weatherGeocodingAnswer(const QByteArray &results)
{
    return "{\"results\": [" + results + "], \"generationtime_ms\": 0.5}";
}

// Answers a location request with whatever the test put into answer, without a system service.
class WeatherFakeLocation : public LocationSource
{
public:
    // A test that sets nothing gets a failure, so a place can come from here only when the test
    // asks for it.
    LocationSource::Result answer = LocationSource::Failure::Unavailable;
    int asked = 0;

    QCoro::Task<LocationSource::Result> current() override
    {
        ++asked;
        // Nothing is awaited before this, so the answer is the one set at the time of the call. A
        // test has to set it before it calls useCurrentLocation().
        co_return answer;
    }
};

// One service wired to a loopback server, its defaults in a private file.
struct WeatherRig
{
    // The order of the members matters. They are destroyed from the last to the first, so the
    // service goes before the settings, location and network it was given pointers to, and the
    // directory goes after the settings file in it is closed.
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QNetworkAccessManager network;
    WeatherFakeLocation location;
    std::unique_ptr<QSettings> settings;
    std::unique_ptr<WeatherService> service;

    // Builds the service but does not start it, which leaves the test room to fill the settings
    // and route answers first.
    explicit WeatherRig(bool sample = false, bool refuseRequests = false)
    {
        settings = std::make_unique<QSettings>(dir.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        WeatherService::Options options;
        options.network = &network;
        options.settings = settings.get();
        options.now = [] { return weatherFetchTime; };
        options.location = &location;
        options.sample = sample;
        options.dryRun = true;
        // Both origins point to the same server, so its request list counts forecasts and place
        // searches together, in the order they came.
        options.forecastOrigin = server.baseUrl().toString();
        options.geocodingOrigin = server.baseUrl().toString();
        // Short limits keep the hanging cases quick. The total limit is the longer one, so a
        // request that keeps receiving pieces can outlast the first limit and still meet the
        // second.
        options.inactivityLimit = std::chrono::milliseconds(1000);
        options.totalLimit = std::chrono::milliseconds(1500);
        options.refuseRequests = refuseRequests;
        service = std::make_unique<WeatherService>(std::move(options));
    }
    // A refresh that a test started ends before the service goes.
    ~WeatherRig()
    {
        // Spins the event loop until the refresh is over, while all members are still alive. The
        // null check is for the test that destroys the service itself. After ten seconds it only
        // warns, as a destructor cannot fail the test by returning.
        if (!QTest::qWaitFor([this] { return !service || !service->isRefreshing(); }, 10'000))
            qWarning("a weather refresh outlived its test");
    }
    WeatherRig(const WeatherRig &) = delete;
    WeatherRig &operator=(const WeatherRig &) = delete;

    // Gives the path and query as the server sees them, which is the key for route(). It uses the
    // same URL builder the forecast code offers, so the place must be one that yields a URL.
    QByteArray forecastTarget(const WeatherPlace &place) const
    {
        return OpenMeteo::forecastURL(place, server.baseUrl().toString())
            ->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority);
    }

    // Writes the state an earlier run would have left, as compact JSON under the service's own
    // keys. The service object already exists at this point, so call this before start().
    void store(const WeatherPlace &place, const std::optional<WeatherReport> &report)
    {
        settings->setValue(QLatin1StringView(WeatherService::placeKey),
            QJsonDocument(place.toJson().toObject()).toJson(QJsonDocument::Compact));
        // Without a report the key is not touched, so a test can later check that it is still
        // absent.
        if (report)
            settings->setValue(QLatin1StringView(WeatherService::reportKey),
                QJsonDocument(report->toJson().toObject()).toJson(QJsonDocument::Compact));
    }

    // Starts the service and waits for its first forecast request to end.
    bool startAndWait()
    {
        // The spy has to exist before start(), or a signal could pass unseen. wait() counts only
        // signals that come during the wait, so this relies on the refresh ending through the
        // event loop.
        QSignalSpy finished(service.get(), &WeatherService::refreshFinished);
        service->start();
        return finished.wait(10'000);
    }
};

// A report from 09:05, one hour before the rig's clock, and so still young enough to be shown. Its
// values differ from weatherAnswer(), for instance -3 against 11.4 degrees, so a comparison shows
// whether it was replaced.
WeatherReport weatherOldReport()
{
    WeatherReport report;
    report.fetchedAt = weatherFetchTime.addSecs(-3600);
    report.temperature = -3;
    report.code = 71;
    report.low = -5;
    report.high = 0;
    return report;
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for its
// namesake, which then runs once per row with a new rig where it needs one.
class TestWeatherService : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A decimal comma in both the C library's and Qt's locale: no number may follow it.
        QVERIFY2(std::setlocale(LC_ALL, "de_DE.UTF-8"), "the German locale is missing: run scripts/install-deps");
        // The C library and Qt keep separate locales, so setting one does not change the other.
        // Formatting through either could otherwise go untested.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    // Both locales are process-wide, so they are put back once the last test has run.
    void cleanupTestCase()
    {
        std::setlocale(LC_ALL, "C");
        QLocale::setDefault(QLocale::c());
    }

    void forecastAnswersShouldReplaceOrKeepTheReport_data()
    {
        QTest::addColumn<int>("kind"); // 0 plain answer, 1 trickling answer
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("replaced");
        const QByteArray good = weatherAnswer();
        QTest::newRow("a forecast") << 0 << 200 << good << true;
        // The body given here is not used: the test swaps in a redirect to another host. A client
        // that followed it would not get a forecast from this server.
        QTest::newRow("a 301 elsewhere") << 0 << 301 << good << false;
        QTest::newRow("a 500") << 0 << 500 << good << false;
        QTest::newRow("HTML with 200") << 0 << 200 << QByteArray("<html><body>Wartung</body></html>") << false;
        // Half of a valid answer stands for a connection that ended early: the braces never close,
        // so it does not parse.
        QTest::newRow("cut JSON") << 0 << 200 << good.left(good.size() / 2) << false;
        // The pattern includes the 3 and its comma, so it hits only the current block. The hourly
        // codes start with a bracket and stay numbers.
        QTest::newRow("a code as text") << 0 << 200
                                        << QByteArray(good).replace("\"weather_code\": 3,", "\"weather_code\": \"3\",")
                                        << false;
        QTest::newRow("no daily block") << 0 << 200 << QByteArray(good).replace("\"daily\"", "\"later\"") << false;
        // JSON allows blanks before the value, so this body would parse. What has to stop it is
        // its size, 10,485,760 bytes of padding and the answer.
        QTest::newRow("10 MB") << 0 << 200 << QByteArray(10 * 1024 * 1024, ' ') + good << false;
        // The body stays empty because the test sends this answer piece by piece from a timer.
        QTest::newRow("a byte now and then") << 1 << 200 << QByteArray() << false;
    }
    // Starts with a stored report, lets one answer arrive and checks that memory and file agree:
    // both hold the new report or both keep the old one. A second refresh then has to succeed
    // after every kind of ending.
    void forecastAnswersShouldReplaceOrKeepTheReport()
    {
        // given
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, replaced);
        WeatherRig rig;
        rig.store(weatherBerlin, weatherOldReport());
        Response response = Response::ok(body, "application/json");
        response.status = status;
        if (status == 301)
            response = Response::redirect(301, "http://example.org/v1/forecast");
        // The stream opens with a brace and is never ended by the test, so the request can finish
        // only when the service gives up.
        if (kind == 1)
            response = Response::stream("application/json", "{");
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), response);
        // A piece shorter than the inactivity limit apart, for longer than the total limit.
        QTimer trickle;
        // Other rows open no stream, so for them the timer finds an empty list and sends nothing.
        QObject::connect(&trickle, &QTimer::timeout, &trickle, [&rig] {
            if (!rig.server.streams().isEmpty())
                rig.server.streams().constFirst()->send(" ");
        });
        // One blank every 300 ms stays well below the inactivity limit of 1000 ms, so that limit
        // does not strike. The total limit of 1500 ms ends the request after about five pieces.
        trickle.start(300);
        // when
        QVERIFY(rig.startAndWait());
        // then
        QCOMPARE(rig.server.requests().size(), 1);
        QVERIFY(!rig.service->isRefreshing());
        // The expected report comes from decoding the same answer with the rig's fixed time, so it
        // includes the hours and the day and not just the temperature.
        const WeatherReport expected
            = replaced ? *OpenMeteo::decodeForecast(weatherAnswer(), weatherFetchTime).value : weatherOldReport();
        QCOMPARE(rig.service->report(), std::optional(expected));
        // Pending changes are written out first, so that the second QSettings on the same file
        // sees what a later run would read.
        rig.settings->sync();
        QSettings reread(rig.settings->fileName(), QSettings::IniFormat);
        const QJsonValue stored
            = QJsonDocument::fromJson(reread.value(QLatin1StringView(WeatherService::reportKey)).toByteArray())
                  .object();
        QCOMPARE(WeatherReport::fromJson(stored), expected);
        // A later trigger is not locked out by how this one ended.
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::ok(weatherAnswer(20), "application/json"));
        // A refresh is dropped while another is running, so this one finishes only if the first
        // has fully ended. Its 20 degrees occur in neither the first answer nor the old report.
        QSignalSpy finished(rig.service.get(), &WeatherService::refreshFinished);
        rig.service->refresh();
        QVERIFY(finished.wait(10'000));
        QCOMPARE(rig.service->report()->temperature, 20.0);
    }

    // Guards against a decimal comma in the URL: with the German locale active, careless
    // formatting would send latitude=51,48. No answer is routed, because only the recorded request
    // matters.
    void theRequestShouldCarryPointDecimalsUnderAGermanLocale()
    {
        WeatherRig rig;
        rig.store(WeatherPlace { u"Halle"_s, 51.48, 11.97 }, std::nullopt);
        QVERIFY(rig.startAndWait());
        QCOMPARE(rig.server.requests().size(), 1);
        const QByteArray target = rig.server.requests().constFirst().target;
        // Only the start of the target is compared, so further query parameters may change without
        // touching this test.
        QVERIFY2(target.startsWith("/v1/forecast?latitude=51.48&longitude=11.97&"), target.constData());
    }

    void withoutAStoredPlaceNothingShouldBeFetched()
    {
        WeatherRig rig;
        // Half a JSON object, so the report cannot be decoded. The place key is left out
        // altogether.
        rig.settings->setValue(QLatin1StringView(WeatherService::reportKey), QByteArray("{damaged"));
        rig.service->start();
        // No signal can be awaited for something that should not happen, so the event loop gets
        // 100 ms in which a request would show up.
        QTest::qWait(100);
        QVERIFY(rig.server.requests().isEmpty());
        QVERIFY(!rig.service->place());
        QVERIFY(!rig.service->report());
        QVERIFY(!rig.service->shown(weatherFetchTime, Calendar(QTimeZone::utc())));
        // What does not decode stays as it was.
        QCOMPARE(rig.settings->value(QLatin1StringView(WeatherService::reportKey)).toByteArray(), "{damaged");
    }

    // Accepted values come back unchanged. Each refused row differs from an accepted form in a
    // single respect or is no origin at all, so a failing row names the rule that broke.
    void standInOriginsShouldBeLoopbackAddressesOnly_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("origin"); // empty: refused
        QTest::newRow("IPv4 loopback") << u"http://127.0.0.1:8080"_s << u"http://127.0.0.1:8080"_s;
        QTest::newRow("IPv6 loopback") << u"http://[::1]:8080"_s << u"http://[::1]:8080"_s;
        // This address belongs to a block reserved for documentation, so it is certainly not a
        // loopback address.
        QTest::newRow("another machine") << u"http://192.0.2.7:8080"_s << QString();
        QTest::newRow("a host name") << u"http://weather.example:8080"_s << QString();
        QTest::newRow("https") << u"https://127.0.0.1:8080"_s << QString();
        QTest::newRow("a path") << u"http://127.0.0.1:8080/v1"_s << QString();
        QTest::newRow("a query") << u"http://127.0.0.1:8080?x=1"_s << QString();
        QTest::newRow("a user") << u"http://me@127.0.0.1:8080"_s << QString();
        QTest::newRow("no address") << u"local"_s << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    void standInOriginsShouldBeLoopbackAddressesOnly()
    {
        QFETCH(QString, value);
        QFETCH(QString, origin);
        const WeatherService::StandIn standIn = WeatherService::standInOrigin(value);
        QCOMPARE(standIn.origin.value_or(QString()), origin);
        // Exactly one of the two is filled: an origin without a refusal, or a refusal text without
        // an origin.
        QCOMPARE(standIn.refusal.isEmpty(), !origin.isEmpty());
    }

    // A run whose stand-in was refused asks nobody: neither the stand-in nor the public services.
    void aRefusedStandInShouldMakeNoRequest()
    {
        // The first argument keeps sample mode off, so the missing requests come from the refusal
        // and not from sample data.
        WeatherRig rig(false, true);
        rig.store(weatherBerlin, std::nullopt);
        // A good answer lies ready, so if a request did go out, the report would appear and the
        // test would fail.
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::ok(weatherAnswer(), "application/json"));
        const QRegularExpression refused(u"no weather request is made"_s);
        // The warning must be announced before the call that prints it. Each announcement covers
        // one message and fails the test if none comes, hence the second one before the search.
        QTest::ignoreMessage(QtWarningMsg, refused);
        QSignalSpy finished(rig.service.get(), &WeatherService::refreshFinished);
        rig.service->start();
        // Compares the count instead of calling wait(), so the signal is also accepted if it is
        // sent from within start().
        QTRY_COMPARE(finished.size(), 1);
        QVERIFY(!rig.service->report());
        QTest::ignoreMessage(QtWarningMsg, refused);
        QCOMPARE(QCoro::waitFor(rig.service->search(u"Halle"_s)), std::optional(WeatherService::LookupError::Offline));
        QCOMPARE(rig.service->place(), std::optional(weatherBerlin));
        QVERIFY(rig.server.requests().isEmpty());
    }

    void aChangeOfPlaceMidRequestShouldDropTheOldAnswer_data()
    {
        QTest::addColumn<bool>("removed");
        QTest::newRow("another place") << false;
        QTest::newRow("no place") << true;
    }
    // Changes the place while the forecast for Berlin is still open, then lets that forecast
    // arrive whole. It must not show up as the report of the new place, nor bring a report back
    // after the place was removed.
    void aChangeOfPlaceMidRequestShouldDropTheOldAnswer()
    {
        // given: a forecast request for Berlin that hangs
        QFETCH(bool, removed);
        WeatherRig rig;
        rig.store(weatherBerlin, std::nullopt);
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::stream("application/json"));
        // The new place gets 25 degrees and Berlin 11.4, so the final temperature tells whose
        // answer was kept.
        rig.server.route("GET", rig.forecastTarget(weatherHere), Response::ok(weatherAnswer(25), "application/json"));
        rig.service->start();
        // The place may change only once the server holds the open request. Earlier, there would
        // be no old answer to drop.
        QTRY_COMPARE(rig.server.streams().size(), 1);
        rig.service->refresh(); // dropped: one is running
        // when
        if (removed) {
            rig.service->clearPlace();
        } else {
            // Rounds to 48.14, -0.13, the place whose forecast was routed above.
            rig.location.answer = LocationSource::Fix { 48.13743, -0.1276 };
            QCOMPARE(QCoro::waitFor(rig.service->useCurrentLocation()), std::nullopt);
        }
        QSignalSpy finished(rig.service.get(), &WeatherService::refreshFinished);
        // The Berlin answer is valid and complete, so it has to be dropped for its place and not
        // for its content.
        rig.server.streams().constFirst()->send(weatherAnswer());
        rig.server.streams().constFirst()->end();
        // Removing the place leaves one refresh to finish. Another place brings a second one,
        // whose end is awaited separately below.
        QVERIFY(finished.wait(10'000));
        if (!removed)
            QVERIFY(finished.wait(10'000));
        // then
        QCOMPARE(rig.server.requests().size(), removed ? 1 : 2);
        QCOMPARE(rig.service->place(), removed ? std::nullopt : std::optional(weatherHere));
        QCOMPARE(rig.service->report().has_value(), !removed);
        if (!removed)
            QCOMPARE(rig.service->report()->temperature, 25.0);
    }

    // Destroys the service while its request is open, then answers. A continuation that still ran
    // would write a report into the settings, which outlive the service here.
    void anAnswerAfterTheServiceIsGoneShouldTouchNothing()
    {
        WeatherRig rig;
        rig.store(weatherBerlin, std::nullopt);
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::stream("application/json"));
        rig.service->start();
        QTRY_COMPARE(rig.server.streams().size(), 1);
        // The rig's destructor accepts the empty pointer this leaves behind.
        rig.service.reset();
        rig.server.streams().constFirst()->send(weatherAnswer());
        rig.server.streams().constFirst()->end();
        // Gives a late answer 200 ms of event loop in which to do harm before the settings are
        // checked.
        QTest::qWait(200);
        QVERIFY(!rig.settings->contains(QLatin1StringView(WeatherService::reportKey)));
    }

    void searchShouldSetThePlaceOrSayWhy_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<std::optional<WeatherService::LookupError>>("error");
        // The coordinates have five decimals and the test expects two: 51.48158 becomes 51.48 and
        // 11.97947 becomes 11.98.
        const QByteArray halle = weatherGeocodingAnswer("{\"name\": \"Halle (Saale)\", \"latitude\": 51.48158, "
                                                        "\"longitude\": 11.97947, \"country\": \"Deutschland\"}");
        // The blanks around the query have to be trimmed, and the plus sign has to survive as a
        // character of the name.
        QTest::newRow("found") << u" Halle+Saale "_s << 200 << halle << std::optional<WeatherService::LookupError>();
        // The results key is missing here, not empty, and that counts as nothing found rather than
        // as a broken answer.
        QTest::newRow("no results") << u"Atlantis"_s << 200 << QByteArray("{\"generationtime_ms\": 0.2}")
                                    << std::optional(WeatherService::LookupError::NotFound);
        QTest::newRow("blank") << u" \t "_s << 200 << halle << std::optional(WeatherService::LookupError::NotFound);
        QTest::newRow("a 500") << u"Halle"_s << 500 << halle << std::optional(WeatherService::LookupError::Offline);
        QTest::newRow("a 301") << u"Halle"_s << 301 << halle << std::optional(WeatherService::LookupError::Offline);
        // A nameless place would stand for the machine's own location.
        QTest::newRow("a nameless candidate")
            << u"Irgendwo"_s << 200
            << weatherGeocodingAnswer("{\"name\": \"\", \"latitude\": 51.48, \"longitude\": 11.98}")
            << std::optional(WeatherService::LookupError::NotFound);
        // Latitudes end at 90, so this candidate cannot become a place although it has a name.
        QTest::newRow("a candidate off the globe")
            << u"Nordpol"_s << 200
            << weatherGeocodingAnswer("{\"name\": \"Nordpol\", \"latitude\": 91, \"longitude\": 0}")
            << std::optional(WeatherService::LookupError::NotFound);
    }
    // Starts from Berlin with a report, so a failed search can be checked for leaving both as they
    // were. A successful one has to replace the place, drop the report and fetch a new one.
    void searchShouldSetThePlaceOrSayWhy()
    {
        // given: Berlin with a report
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(std::optional<WeatherService::LookupError>, error);
        WeatherRig rig;
        rig.store(weatherBerlin, weatherOldReport());
        // The first refresh has to end without touching the old report, which a failing status
        // ensures.
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::withStatus(500));
        QVERIFY(rig.startAndWait());
        // The route must match the service's own request to the letter, language included. A query
        // that yields no URL gets no route, and none is needed.
        const auto url = OpenMeteo::geocodingURL(query, u"de"_s, rig.server.baseUrl().toString());
        if (url) {
            Response answer = status == 301 ? Response::redirect(301, "http://example.org/") : Response::ok(body);
            answer.status = status;
            rig.server.route("GET", url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), answer);
        }
        const WeatherPlace halle { u"Halle (Saale), Deutschland"_s, 51.48, 11.98 };
        rig.server.route("GET", rig.forecastTarget(halle), Response::ok(weatherAnswer(), "application/json"));
        // when
        QSignalSpy finished(rig.service.get(), &WeatherService::refreshFinished);
        // waitFor() runs an event loop until the coroutine is done, so the server can answer in
        // this same thread.
        const auto result = QCoro::waitFor(rig.service->search(query));
        // then
        QCOMPARE(result, error);
        if (error) {
            QCOMPARE(rig.service->place(), std::optional(weatherBerlin));
            QCOMPARE(rig.service->report(), std::optional(weatherOldReport()));
            // The first request is the Berlin forecast. A second is the search itself, which a
            // blank query never sends. No forecast follows a failure.
            QCOMPARE(rig.server.requests().size(), url ? 2 : 1);
            return;
        }
        // Index 0 is the Berlin forecast, so the search is at 1. The plus must go out as %2B,
        // since a bare one is commonly read as a blank in a query.
        QVERIFY(rig.server.requests().at(1).target.contains("name=Halle%2BSaale&"));
        QCOMPARE(rig.service->place(), std::optional(halle));
        // The old report describes Berlin, so it has to be gone as soon as the place changes. The
        // new one arrives with the signal awaited next.
        QVERIFY(!rig.service->report());
        QVERIFY(finished.wait(10'000));
        QCOMPARE(rig.service->report()->temperature, 11.4);
        QCOMPARE(rig.settings->value(QLatin1StringView(WeatherService::placeKey)).toByteArray(),
            QJsonDocument(halle.toJson().toObject()).toJson(QJsonDocument::Compact));
    }

    void theCurrentLocationShouldBecomeTheRoundedPlaceOrSayWhy_data()
    {
        QTest::addColumn<LocationSource::Result>("answer");
        QTest::addColumn<std::optional<WeatherService::LookupError>>("error");
        QTest::newRow("a fix") << LocationSource::Result(LocationSource::Fix { 48.13743, -0.1276 })
                               << std::optional<WeatherService::LookupError>();
        QTest::newRow("denied") << LocationSource::Result(LocationSource::Failure::Denied)
                                << std::optional(WeatherService::LookupError::LocationDenied);
        // Having no service, getting no answer and getting an impossible position share one error.
        // Only a denial has its own.
        QTest::newRow("no service") << LocationSource::Result(LocationSource::Failure::Unavailable)
                                    << std::optional(WeatherService::LookupError::LocationFailed);
        QTest::newRow("silence") << LocationSource::Result(LocationSource::Failure::Failed)
                                 << std::optional(WeatherService::LookupError::LocationFailed);
        QTest::newRow("latitude 91") << LocationSource::Result(LocationSource::Fix { 91, 10 })
                                     << std::optional(WeatherService::LookupError::LocationFailed);
        // NaN makes every comparison false, so a check that only looks for values beyond the
        // limits would let it through.
        QTest::newRow("latitude NaN") << LocationSource::Result(LocationSource::Fix { std::nan(""), 10 })
                                      << std::optional(WeatherService::LookupError::LocationFailed);
    }
    void theCurrentLocationShouldBecomeTheRoundedPlaceOrSayWhy()
    {
        QFETCH(LocationSource::Result, answer);
        QFETCH(std::optional<WeatherService::LookupError>, error);
        WeatherRig rig;
        rig.store(weatherBerlin, weatherOldReport());
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::withStatus(500));
        QVERIFY(rig.startAndWait());
        rig.location.answer = answer;
        QCOMPARE(QCoro::waitFor(rig.service->useCurrentLocation()), error);
        QCOMPARE(rig.service->place(), error ? std::optional(weatherBerlin) : std::optional(weatherHere));
        // Success clears the old report in memory and in the settings, while a failure keeps both.
        // The forecast for the new place may still be under way when the test ends, and the rig's
        // destructor waits for it.
        QCOMPARE(rig.service->report().has_value(), bool(error));
        QCOMPARE(rig.settings->contains(QLatin1StringView(WeatherService::reportKey)), bool(error));
    }

    void theShownReportShouldBeFromTodayAndYoungerThanSixHours_data()
    {
        QTest::addColumn<QDateTime>("fetchedAt");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<bool>("shown");
        const QDateTime noon(QDate(2026, 6, 10), QTime(12, 0), QTimeZone::utc());
        // 21,540 seconds before noon is 06:01, one minute inside the limit. The next row, at
        // 06:00, is already outside, so six hours itself no longer counts.
        QTest::newRow("5 h 59 min") << noon.addSecs(-(5 * 3600 + 59 * 60)) << noon << true;
        QTest::newRow("exactly 6 h") << noon.addSecs(-6 * 3600) << noon << false;
        // A fetch time ten minutes ahead, as after a clock correction, does not hide the report.
        QTest::newRow("from the future") << noon.addSecs(600) << noon << true;
        // Only 15 minutes old, so age alone would allow it. The change of day is what hides it.
        QTest::newRow("yesterday 23:50") << QDateTime(QDate(2026, 6, 9), QTime(23, 50), QTimeZone::utc())
                                         << QDateTime(QDate(2026, 6, 10), QTime(0, 5), QTimeZone::utc()) << false;
    }
    void theShownReportShouldBeFromTodayAndYoungerThanSixHours()
    {
        QFETCH(QDateTime, fetchedAt);
        QFETCH(QDateTime, now);
        QFETCH(bool, shown);
        WeatherRig rig;
        WeatherReport report = weatherOldReport();
        report.fetchedAt = fetchedAt;
        rig.store(weatherBerlin, report);
        // A successful forecast would overwrite the stored fetch time under test, so the request
        // has to fail.
        rig.server.route("GET", rig.forecastTarget(weatherBerlin), Response::withStatus(500));
        QVERIFY(rig.startAndWait());
        // The moment is passed in, so the rig's fixed clock plays no part. The calendar's time
        // zone decides where a day begins.
        QCOMPARE(rig.service->shown(now, Calendar(QTimeZone::utc())).has_value(), shown);
    }

    void testWordsShouldSteerTheSampleDay_data()
    {
        QTest::addColumn<QStringList>("words");
        QTest::addColumn<int>("code");
        QTest::addColumn<double>("age");
        QTest::addColumn<bool>("pinned");
        QTest::newRow("none") << QStringList() << 61 << 300.0 << false;
        // The word is a switch: once raises the age from 300 to 7200 seconds, twice brings it
        // back.
        QTest::newRow("stale once") << QStringList { u"weather:stale"_s } << 61 << 7200.0 << false;
        QTest::newRow("stale twice") << QStringList { u"weather:stale"_s, u"weather:stale"_s } << 61 << 300.0 << false;
        QTest::newRow("a code") << QStringList { u"weather:95"_s } << 95 << 300.0 << false;
        // Each of these is ignored: a prefix with no number after it, a prefix alone, and a number
        // without the prefix.
        QTest::newRow("not a code") << QStringList { u"weather:x"_s, u"weather:"_s, u"95"_s } << 61 << 300.0 << false;
        QTest::newRow("details") << QStringList { u"weather:details"_s } << 61 << 300.0 << true;
    }
    void testWordsShouldSteerTheSampleDay()
    {
        QFETCH(QStringList, words);
        QFETCH(int, code);
        QFETCH(double, age);
        QFETCH(bool, pinned);
        WeatherRig rig(true);
        rig.service->start();
        for (const QString &word : words)
            rig.service->handleTestWord(word);
        QCOMPARE(rig.service->sampleCode(), code);
        QCOMPARE(rig.service->sampleAge(), age);
        QCOMPARE(rig.service->detailsPinned(), pinned);
        const Calendar calendar(QTimeZone::utc());
        const auto shown = rig.service->shown(weatherFetchTime, calendar);
        QVERIFY(shown);
        QCOMPARE(shown->code, code);
        // The age is taken off the rig's clock: 300 seconds give 10:00 and 7200 give 08:05.
        QCOMPARE(shown->fetchedAt, weatherFetchTime.addSecs(-qint64(age)));
        QVERIFY(rig.server.requests().isEmpty());
    }

    void theSampleDayShouldTurnInTheAfternoon_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("laterCode");
        QTest::addColumn<int>("morningChance");
        QTest::addColumn<int>("afternoonChance");
        QTest::addColumn<double>("base");
        QTest::newRow("rain turns dry") << 61 << 3 << 80 << 10 << 6.0;
        QTest::newRow("clear turns rainy") << 0 << 61 << 10 << 80 << 6.0;
        QTest::newRow("snow is cold") << 71 << 3 << 80 << 10 << -2.0;
    }
    void theSampleDayShouldTurnInTheAfternoon()
    {
        QFETCH(int, code);
        QFETCH(int, laterCode);
        QFETCH(int, morningChance);
        QFETCH(int, afternoonChance);
        QFETCH(double, base);
        // The day begins at local midnight, which is 22:00 UTC the evening before. The index into
        // the hours is therefore the hour in Berlin, and this date has no clock change, so there
        // are 24.
        const Calendar calendar(QTimeZone("Europe/Berlin"));
        const WeatherReport report = WeatherService::sampleReport(code, weatherFetchTime, 300, calendar);
        QCOMPARE(report.hours.size(), 24);
        QCOMPARE(report.hours.first().time, calendar.startOfDay(weatherFetchTime));
        // The hour at 14 is the last before the turn and the one at 15 the first after it, so the
        // two together pin the border.
        QCOMPARE(report.hours.at(14).code, code);
        QCOMPARE(report.hours.at(14).precipitationProbability, morningChance);
        QCOMPARE(report.hours.at(14).temperature, base);
        QCOMPARE(report.hours.at(15).code, laterCode);
        QCOMPARE(report.hours.at(15).precipitationProbability, afternoonChance);
        // The summary values hang on the same base. With 6 they are 5 now, 1 as the low and 7 as
        // the high.
        QCOMPARE(report.temperature, base - 1);
        QCOMPARE(report.low, base - 5);
        QCOMPARE(report.high, base + 1);
    }
};

} // namespace tst_weatherservice

// Runs the tests on a QCoreApplication, which gives them an event loop without needing a display.
QTEST_GUILESS_MAIN(tst_weatherservice::TestWeatherService)
#include "tst_weatherservice.moc"
