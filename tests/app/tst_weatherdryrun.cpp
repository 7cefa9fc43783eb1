/*
 * Runs the shell against a loopback HTTP server and a fake GeoClue service, and reads the results
 * back from the QML items. Canned answers are registered by path and query before the shell
 * starts, so the program's own requests have to produce the same URLs. Both tests use the one
 * shell that initTestCase starts: each presses a button in the settings card, waits until
 * WeatherService has a place and a report, then checks the card and the sidebar badge. The second
 * test therefore starts with the place the first one found.
 */
#include "GeoClueStandIn.h"
#include "LoopbackHttpServer.h"
#include "ShellFixture.h"
#include "kit/Texts.h"
#include "shell/MainWindowModel.h"
#include "weather/OpenMeteo.h"
#include "weather/WeatherService.h"

#include <QDateTime>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_weatherdryrun {

namespace {

// Walks the visual tree depth first from the content item and returns the first match. A null
// window or an absent name gives null, so the QTRY macros can poll while the QML items are still
// being created.
QQuickItem *weatherItem(QQuickWindow *window, const QString &name)
{
    if (!window)
        return nullptr;
    const std::function<QQuickItem *(QQuickItem *)> search = [&](QQuickItem *item) -> QQuickItem * {
        if (item->objectName() == name)
            return item;
        for (QQuickItem *child : item->childItems())
            if (QQuickItem *found = search(child))
                return found;
        return nullptr;
    };
    return search(window->contentItem());
}

// A forecast answer whose hours start at the current hour, so the details have later hours.
QByteArray weatherForecastNow(double temperature)
{
    // Integer division drops the part hour: 7300 / 3600 * 3600 is 7200.
    const qint64 hour = QDateTime::currentSecsSinceEpoch() / 3600 * 3600;
    QByteArray times;
    QByteArray temperatures;
    QByteArray codes;
    // Eight hourly entries, each one degree warmer than the last: from 17.6 they run up to 24.6.
    // The code changes from 2 to 61 at the fifth entry.
    for (int i = 0; i < 8; ++i) {
        const QByteArray sep = i ? "," : "";
        times += sep + QByteArray::number(hour + i * 3600);
        temperatures += sep + QByteArray::number(temperature + i);
        codes += sep + (i < 4 ? "2" : "61");
    }
    // The day's high and low are fixed whatever the temperature, so the range check can expect 22°
    // and 9°.
    return "{\"current\": {\"temperature_2m\": " + QByteArray::number(temperature)
        + ", \"weather_code\": 2, \"is_day\": 1}, \"hourly\": {\"time\": [" + times + "], \"temperature_2m\": ["
        + temperatures + "], \"weather_code\": [" + codes + "]}, \"daily\": {\"time\": [" + QByteArray::number(hour)
        + "], \"temperature_2m_max\": [21.5], \"temperature_2m_min\": [9.4]}}";
}

} // namespace

// The whole program in a dry run against a loopback forecast service and a stand-in GeoClue on
// the test's own bus (which stands in for the system bus too): the settings card finds a place
// by name and by location, and the sidebar shows the decoded forecast and its details.
class TestWeatherDryRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    LoopbackHttpServer m_server;
    std::unique_ptr<GeoClueStandIn> m_geoClue;
    std::unique_ptr<Shell> m_shell;

    // The route's key is the encoded URL without scheme and host. The place must have the
    // coordinates the program will ask with, or its request won't match the route.
    void routeForecast(const WeatherPlace &place, double temperature)
    {
        const auto url = OpenMeteo::forecastURL(place, m_server.baseUrl().toString());
        m_server.route("GET", url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
            LoopbackHttpServer::Response::ok(weatherForecastNow(temperature), "application/json"));
    }

    // Emits the button's clicked signal without a mouse event. A missing or disabled button gives
    // false, so a test can't press what a user couldn't.
    bool press(const QString &button)
    {
        QQuickItem *item = weatherItem(m_shell->dayWindow(), button);
        return item && item->isEnabled() && QMetaObject::invokeMethod(item, "clicked");
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The program asks GeoClue and logind on the system bus: here the test's own bus. Set
        // before the first use of D-Bus, which reads the addresses once.
        qputenv("DBUS_SYSTEM_BUS_ADDRESS", qgetenv("DBUS_SESSION_BUS_ADDRESS"));
        // A skip in initTestCase skips the test functions of the whole class.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("needs a session bus (run through scripts/test)");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        // Takes effect only if set before the first window is created. The software renderer needs
        // no GPU.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        m_geoClue = std::make_unique<GeoClueStandIn>(u"geoclue-stand-in"_s);

        // The search text and language must equal the text the test types and the language set
        // below, because the request is built from both.
        const auto halle = OpenMeteo::geocodingURL(u"Halle"_s, u"de"_s, m_server.baseUrl().toString());
        m_server.route("GET", halle->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority),
            LoopbackHttpServer::Response::ok("{\"results\": [{\"name\": \"Halle (Saale)\", \"latitude\": 51.48158,"
                                             " \"longitude\": 11.97947, \"country\": \"Deutschland\"}]}",
                "application/json"));
        // The service answers 51.48158 and 11.97947, but the place is expected with two decimals,
        // 51.48 and 11.98, and with the name and country joined by a comma.
        routeForecast(WeatherPlace { u"Halle (Saale), Deutschland"_s, 51.48, 11.98 }, 17.6);
        routeForecast(WeatherPlace { QString(), 48.14, -0.13 }, -3.5);

        m_shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSidebarPinnedWide"_s, u"yes"_s,
            u"-kolvexaWeatherOrigin"_s, m_server.baseUrl().toString() });
        QVERIFY(m_shell);
        m_shell->services().texts().setLanguage(u"de"_s);
        MainWindowModel &window = m_shell->services().windowModel();
        window.setPaneName(u"settings"_s);
        window.setSettingsSectionName(u"general"_s);
        QTRY_VERIFY(weatherItem(m_shell->dayWindow(), u"weatherQueryField"_s));
    }

    void cleanupTestCase()
    {
        // The shell goes first, so the service it talks to is still on the bus while it shuts
        // down.
        m_shell.reset();
        m_geoClue.reset();
    }

    void aPlaceFoundByNameShouldShowItsForecastInTheSidebar()
    {
        AppServices &services = m_shell->services();
        Texts &texts = services.texts();
        weatherItem(m_shell->dayWindow(), u"weatherQueryField"_s)->setProperty("text", u"Halle"_s);
        QVERIFY(press(u"weatherSearchButton"_s));

        QTRY_VERIFY(services.weather().report().has_value());
        QCOMPARE(services.weather().place()->name, u"Halle (Saale), Deutschland"_s);
        QTRY_COMPARE(weatherItem(m_shell->dayWindow(), u"weatherCurrentPlace"_s)->property("text").toString(),
            texts.LW(u"settings.weather.current"_s, { u"Halle (Saale), Deutschland"_s }));

        QQuickWindow *sidebar = services.sidebarPanel();
        // The badge may not exist yet, so each try tests for null before it asks for visibility.
        QTRY_VERIFY(weatherItem(sidebar, u"weatherBadge"_s) && weatherItem(sidebar, u"weatherBadge"_s)->isVisible());
        QCOMPARE(weatherItem(sidebar, u"weatherBadgeTemperature"_s)->property("text").toString(), u"18°"_s);

        // Pinned, as the test word "weather:details" does, the details show the decoded day.
        services.weather().setDetailsPinned(true);
        QTRY_VERIFY(weatherItem(sidebar, u"weatherDetails"_s));
        QCOMPARE(weatherItem(sidebar, u"weatherHeader"_s)->property("text").toString(),
            u"18° "_s + texts.LW(u"weather.condition.partlyCloudy"_s));
        // The low comes first: 9.4 is shown as 9° and 21.5 as 22°.
        QCOMPARE(weatherItem(sidebar, u"weatherRange"_s)->property("text").toString(),
            texts.LW(u"weather.range"_s, { u"9°"_s, u"22°"_s }));
        QCOMPARE(weatherItem(sidebar, u"weatherPlace"_s)->property("text").toString(), u"Halle (Saale), Deutschland"_s);
        services.weather().setDetailsPinned(false);
    }

    void theCurrentLocationShouldBecomeThePlace()
    {
        AppServices &services = m_shell->services();
        QVERIFY(press(u"weatherLocationButton"_s));

        // A place found by location has an empty name; the card then shows the translated text for
        // the current location instead.
        QTRY_COMPARE(services.weather().place(), std::optional(WeatherPlace { QString(), 48.14, -0.13 }));
        QCOMPARE(m_geoClue->fake.desktopId, u"com.zelmo.kolvexa"_s);
        QCOMPARE(m_geoClue->fake.accuracy, 4u);
        QTRY_VERIFY(services.weather().report().has_value());
        QCOMPARE(weatherItem(m_shell->dayWindow(), u"weatherCurrentPlace"_s)->property("text").toString(),
            services.texts().LW(u"settings.weather.current"_s, { services.texts().LW(u"weather.place.current"_s) }));
        // The badge can still show 18° from the earlier place, hence the wait. -3.5 becomes -4°,
        // so halves round away from zero.
        QTRY_COMPARE(
            weatherItem(services.sidebarPanel(), u"weatherBadgeTemperature"_s)->property("text").toString(), u"-4°"_s);
        QVERIFY(!weatherItem(m_shell->dayWindow(), u"weatherMessage"_s)->isVisible());
    }
};

} // namespace tst_weatherdryrun

KOLVEXA_SHELL_TEST_MAIN(tst_weatherdryrun::TestWeatherDryRun)
#include "tst_weatherdryrun.moc"
