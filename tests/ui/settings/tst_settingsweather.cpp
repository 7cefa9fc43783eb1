/*
 * Checks the weather card against a real WeatherService whose two origins both point to a loopback
 * server, with a scripted source for the current location. The tests type, click or press keys in
 * the card, wait for the service's answer, and then compare the items with the place the service
 * holds. Answers are routed before the request is sent, either complete or as a stream the test
 * holds open to look at the busy state. Server, network manager and folder are shared by the whole
 * class, while init() builds scene, defaults and service anew for each test.
 */
#include "DayWindowFixture.h"
#include "LoopbackHttpServer.h"
#include "weather/OpenMeteo.h"
#include "weather/WeatherService.h"

#include <QNetworkAccessManager>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_settingsweather {

namespace {

using Response = LoopbackHttpServer::Response;

// Gives whatever answer the test has put in, without waiting. The answer is read at the moment of
// the call, so it has to be set before the location button is clicked.
class SettingsWeatherLocation : public LocationSource
{
public:
    LocationSource::Result answer = LocationSource::Failure::Unavailable;

    QCoro::Task<LocationSource::Result> current() override { co_return answer; }
};

// A geocoding answer with a single hit. The card joins name and country, so the tests expect
// "Halle (Saale), Deutschland".
const QByteArray settingsWeatherHalle = "{\"results\": [{\"name\": \"Halle (Saale)\", \"latitude\": 51.48158,"
                                        " \"longitude\": 11.97947, \"country\": \"Deutschland\"}]}";

} // namespace

// The weather card over a real service that asks a loopback server, in a scene of its own.
class TestSettingsWeather : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowFixture::DayWindowScene> m_scene;
    LoopbackHttpServer m_server;
    QNetworkAccessManager m_network;
    SettingsWeatherLocation m_location;
    // The service's defaults outlive the scene, as the program's do the day window.
    QTemporaryDir m_folder;
    std::unique_ptr<QSettings> m_defaults;
    std::unique_ptr<WeatherService> m_weather;

    // Searches the window from its content item down, hidden items included. It needs a living
    // scene, so it cannot be used once a test has reset m_scene.
    QQuickItem *item(const QString &name) const
    {
        return DayWindowFixture::DayWindowScene::findIn<QQuickItem>(m_scene->window()->contentItem(), name);
    }

    // Builds the address with the same function the service uses, then cuts off scheme and host,
    // because the server matches on path and query. The language has to be the one set in init(),
    // or the request would miss the route. When the query yields no address, nothing is routed.
    void routeSearch(const QString &query, Response response)
    {
        const auto url = OpenMeteo::geocodingURL(query, u"de"_s, m_server.baseUrl().toString());
        if (url)
            m_server.route("GET", url->toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority), std::move(response));
    }

private Q_SLOTS:
    // The service is complete and handed to the scene before the QML loads, since the card binds
    // to it from the start.
    void init()
    {
        m_scene = std::make_unique<DayWindowFixture::DayWindowScene>();
        m_scene->texts().setLanguage(u"de"_s);
        WeatherService::Options options;
        options.network = &m_network;
        m_defaults = std::make_unique<QSettings>(m_folder.filePath(u"weather.ini"_s), QSettings::IniFormat);
        // The folder lives as long as the class, so the file may still hold the place chosen by
        // the previous test. Without clearing it, the card could open with that place showing.
        m_defaults->clear();
        options.settings = m_defaults.get();
        options.location = &m_location;
        // Both kinds of request go to the loopback server, so no test depends on the public
        // service or on a network.
        options.forecastOrigin = m_server.baseUrl().toString();
        options.geocodingOrigin = m_server.baseUrl().toString();
        m_weather = std::make_unique<WeatherService>(std::move(options));
        m_scene->weather = m_weather.get();
        QVERIFY(m_scene->showQml("import Kolvexa.Settings\nSettingsWeather {}\n", { 900, 320 }));
    }
    void cleanup()
    {
        // A refresh that a test started ends before the service goes.
        QTRY_VERIFY(!m_weather->isRefreshing());
        // Reset by hand in this order: the scene uses the service and the service uses the
        // defaults. Leaving it to the members' destructors would release the scene last.
        m_scene.reset();
        m_weather.reset();
        m_defaults.reset();
    }

    // Goes through the normal path: a search button that stays disabled until there is something
    // to search for, a successful search, and the removal of the place.
    void aSearchShouldSetThePlaceAndEmptyTheField()
    {
        routeSearch(u"Halle"_s, Response::ok(settingsWeatherHalle, "application/json"));
        auto *field = item(u"weatherQueryField"_s);
        auto *search = item(u"weatherSearchButton"_s);
        QVERIFY(field && search);
        QVERIFY(!item(u"weatherCurrentRow"_s)->isVisible());
        QVERIFY(!search->isEnabled());
        // Spaces and a tab count as empty, so they must not enable the button.
        field->setProperty("text", u"  \t "_s);
        QVERIFY(!search->isEnabled());
        field->setProperty("text", u"Halle"_s);
        QVERIFY(search->isEnabled());

        QVERIFY(m_scene->click(search));

        // The answer comes over the network, so the row is waited for. Once it shows, the rest of
        // the card has to be up to date and is compared directly.
        QTRY_VERIFY(item(u"weatherCurrentRow"_s)->isVisible());
        QCOMPARE(field->property("text").toString(), QString());
        QCOMPARE(item(u"weatherCurrentPlace"_s)->property("text").toString(),
            m_scene->texts().LW(u"settings.weather.current"_s, { u"Halle (Saale), Deutschland"_s }));
        QVERIFY(!item(u"weatherMessage"_s)->isVisible());
        // Enabled again, which shows that the busy state ended with the answer.
        QVERIFY(item(u"weatherLocationButton"_s)->isEnabled());
        m_scene->grab(u"settings-weather-place"_s);

        // Removing the place takes the row away at once.
        QVERIFY(m_scene->click(item(u"weatherRemoveLink"_s)));
        QVERIFY(!m_weather->place());
        QVERIFY(!item(u"weatherCurrentRow"_s)->isVisible());
    }

    // A button that cannot be pressed must look so: the same button, disabled, draws fainter.
    void aDisabledButtonShouldLookDisabled()
    {
        auto *field = item(u"weatherQueryField"_s);
        auto *search = item(u"weatherSearchButton"_s);
        QVERIFY(field && search);
        // Cuts the button out of a picture of the whole window. Scene coordinates are used as
        // pixel positions, which holds at a device pixel ratio of 1, and the box is clipped to the
        // picture.
        const auto picture = [&] {
            m_scene->settle();
            const QImage window
                = m_scene->grab(u"settings-weather-search-"_s + (search->isEnabled() ? u"on"_s : u"off"_s));
            const QRectF box = search->mapRectToScene(QRectF(0, 0, search->width(), search->height()));
            return window.copy(box.toAlignedRect().intersected(window.rect()));
        };
        // The brightest spot of the label, against the card behind it.
        const auto brightest = [](const QImage &image) {
            // Gray values run from 0 to 255. The label is light on a dark card, so the maximum
            // belongs to the label, however much background the box contains.
            int best = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    best = std::max(best, qGray(image.pixel(x, y)));
            return best;
        };
        field->setProperty("text", u"Halle"_s);
        QVERIFY(search->isEnabled());
        const int enabled = brightest(picture());
        field->setProperty("text", QString());
        QVERIFY(!search->isEnabled());
        const int disabled = brightest(picture());
        // A clear gap is asked for, not just any difference: if the enabled label reaches 200, the
        // disabled one may reach 139 at most, and 140 fails.
        QVERIFY2(disabled < enabled - 60, qPrintable(u"%1 against %2"_s.arg(disabled).arg(enabled)));
    }

    // Columns that a row does not need hold 0: a location row sends no search, and a search row
    // does not ask for the location.
    void aFailureShouldSayWhyAndEndTheBusyState_data()
    {
        QTest::addColumn<QString>("query"); // empty: the location button
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("location");
        QTest::addColumn<QString>("key");
        // The button is disabled for blanks, so Return in the field is the one way to start such a
        // search. It must end in a message instead of doing nothing.
        QTest::newRow("blank, by Return") << u"   "_s << 200 << 0 << u"settings.weather.notFound"_s;
        QTest::newRow("no such place") << u"Atlantis"_s << 200 << 0 << u"settings.weather.notFound"_s;
        QTest::newRow("service down") << u"Halle"_s << 503 << 0 << u"settings.weather.offline"_s;
        QTest::newRow("location denied") << QString() << 0 << int(LocationSource::Failure::Denied)
                                         << u"settings.weather.locationDenied"_s;
        QTest::newRow("no location service")
            << QString() << 0 << int(LocationSource::Failure::Unavailable) << u"settings.weather.locationFailed"_s;
    }
    // Starts either a search or a location request that cannot succeed, then checks that the card
    // explains it, is ready for another try, and has set no place.
    void aFailureShouldSayWhyAndEndTheBusyState()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        QFETCH(int, location);
        QFETCH(QString, key);
        // A valid answer without any results, which together with status 200 means the place is
        // unknown. With 503 the status alone has to decide, whatever the body says.
        Response answer = Response::ok("{\"generationtime_ms\": 0.1}", "application/json");
        answer.status = status;
        routeSearch(query, answer);
        m_location.answer = LocationSource::Failure(location);
        auto *field = item(u"weatherQueryField"_s);

        // A null text selects the location button. The row of blanks is not null and so takes the
        // way through the field.
        if (query.isNull()) {
            QVERIFY(m_scene->click(item(u"weatherLocationButton"_s)));
        } else {
            field->setProperty("text", query);
            // The key goes to the window and from there to the item with focus, so the field needs
            // it first.
            field->forceActiveFocus();
            QTest::keyClick(m_scene->window(), Qt::Key_Return);
        }

        QTRY_VERIFY(item(u"weatherMessage"_s)->isVisible());
        QCOMPARE(item(u"weatherMessage"_s)->property("text").toString(), m_scene->texts().LW(key));
        QVERIFY(!item(u"weatherBusy"_s)->isVisible());
        QVERIFY(item(u"weatherLocationButton"_s)->isEnabled());
        // A failed search keeps what was typed; nothing was chosen.
        QCOMPARE(field->property("text").toString(), query.isNull() ? QString() : query);
        QVERIFY(!m_weather->place());
    }

    // A place found by location has no name of its own, so the card must show the text for the
    // current location in the usual sentence, not the coordinates.
    void theCurrentLocationShouldShowAsSuch()
    {
        m_location.answer = LocationSource::Fix { 52.5200, 13.4049 };
        QVERIFY(m_scene->click(item(u"weatherLocationButton"_s)));
        QTRY_VERIFY(item(u"weatherCurrentRow"_s)->isVisible());
        QCOMPARE(item(u"weatherCurrentPlace"_s)->property("text").toString(),
            m_scene->texts().LW(u"settings.weather.current"_s, { m_scene->texts().LW(u"weather.place.current"_s) }));
    }

    // "Entfernen" is reached with Tab after the card's buttons and removes the place on Space.
    void theRemoveLinkShouldAnswerTheKeyboard()
    {
        m_location.answer = LocationSource::Fix { 52.5200, 13.4049 };
        QVERIFY(m_scene->click(item(u"weatherLocationButton"_s)));
        QTRY_VERIFY(item(u"weatherCurrentRow"_s)->isVisible());
        // Items get active focus only in an active window, so the test waits for the window system
        // before relying on it.
        m_scene->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window(), windowSystemWaitMs));
        auto *location = item(u"weatherLocationButton"_s);
        // The location button is disabled while the request runs, and a disabled item cannot take
        // the focus.
        QTRY_VERIFY(location->isEnabled());
        location->forceActiveFocus(Qt::TabFocusReason);
        QVERIFY(location->hasActiveFocus());

        // A single Tab must lead from the button straight to the link; another focusable item
        // between them would fail the next check.
        QTest::keyClick(m_scene->window(), Qt::Key_Tab);
        auto *remove = item(u"weatherRemoveLink"_s);
        QVERIFY(remove->hasActiveFocus());
        QTest::keyClick(m_scene->window(), Qt::Key_Space);
        QVERIFY(!m_weather->place());
        QVERIFY(!item(u"weatherCurrentRow"_s)->isVisible());
    }

    // Closes the card while its search is still open and then lets the answer arrive. The service
    // outlives the card, so the place must be set all the same, and nothing may reach for the
    // items that are gone.
    void anAnswerAfterTheCardIsGoneShouldTouchOnlyTheService()
    {
        routeSearch(u"Halle"_s, Response::stream("application/json"));
        auto *field = item(u"weatherQueryField"_s);
        field->setProperty("text", u"Halle"_s);
        QVERIFY(m_scene->click(item(u"weatherSearchButton"_s)));
        // The request must have reached the server before the card goes, or there would be no open
        // answer left to send. No earlier test opens a stream, so the count is 1.
        QTRY_COMPARE(m_server.streams().size(), 1);
        QVERIFY(item(u"weatherBusy"_s)->isVisible());

        m_scene.reset(); // the day window closed
        m_server.streams().constFirst()->send(settingsWeatherHalle);
        m_server.streams().constFirst()->end();

        QTRY_VERIFY(m_weather->place().has_value());
        QCOMPARE(m_weather->place()->name, u"Halle (Saale), Deutschland"_s);
    }

    // The busy ring stands out from the dark card it sits on.
    void theBusyIndicatorShouldShowOnTheCard()
    {
        routeSearch(u"Leipzig"_s, Response::stream("application/json"));
        // The server is shared with the test before, which opened a stream too, so the new one is
        // recognised by the increase.
        const qsizetype before = m_server.streams().size();
        item(u"weatherQueryField"_s)->setProperty("text", u"Leipzig"_s);
        QVERIFY(m_scene->click(item(u"weatherSearchButton"_s)));
        QTRY_COMPARE(m_server.streams().size(), before + 1);
        auto *busy = item(u"weatherBusy"_s);
        QVERIFY(busy->isVisible());
        m_scene->settle();
        const QImage window = m_scene->grab(u"settings-weather-busy"_s);
        const QRect box = busy->mapRectToScene(QRectF(0, 0, busy->width(), busy->height())).toAlignedRect();
        // Makes sure there is a ring of real size to measure, before single pixels are read from
        // its box.
        QVERIFY(box.width() >= 16 && box.height() >= 16);
        // The card just left of the ring, and the brightest point of the ring.
        const int card = qGray(window.pixel(box.left() - 3, box.center().y()));
        // The last row and column are included, because right() and bottom() of a QRect still lie
        // inside it.
        int ring = 0;
        for (int y = box.top(); y <= box.bottom(); ++y)
            for (int x = box.left(); x <= box.right(); ++x)
                ring = std::max(ring, qGray(window.pixel(x, y)));
        // At least 100 of 255 gray steps between ring and card: on a card of 30 the ring has to
        // reach 130.
        QVERIFY2(ring - card >= 100, qPrintable(u"ring %1 on card %2"_s.arg(ring).arg(card)));
        // Ends the search so that the ring can be seen to disappear. It also lets the wait in
        // cleanup() finish, which would otherwise run against a request still open.
        m_server.streams().constLast()->send(settingsWeatherHalle);
        m_server.streams().constLast()->end();
        QTRY_VERIFY(!busy->isVisible());
    }
};

} // namespace tst_settingsweather

// As the test class is declared here and not in a header, its moc output is included below.
QTEST_MAIN(tst_settingsweather::TestSettingsWeather)
#include "tst_settingsweather.moc"
