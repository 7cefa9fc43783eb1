/*
 * Drives AppUpdater from start to outcome against a loopback HTTP server, with the clock, the
 * settings and the opening of pages under the test's control. A test builds a Fixture, routes an
 * answer for the feed, calls start() and then runs a check. The outcome arrives later through the
 * checkFinished signal, so tests wait for it before they read the updater's state. Routes and
 * stored options have to be in place before start(), because start() alone can set off an
 * automatic check. The server's request list and the list of opened URLs show what the updater did
 * to the outside.
 */
#include "LoopbackHttpServer.h"
#include "updates/AppUpdater.h"

#include <QNetworkAccessManager>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_appupdater {

namespace {

// Wraps the given items in a complete feed. All single quotes become double quotes at the end,
// which spares the literals their escapes but means that no item text may contain an apostrophe.
QByteArray appcast(const char *items)
{
    QByteArray xml = "<?xml version='1.0' encoding='utf-8'?>"
                     "<rss version='2.0' xmlns:sparkle='http://www.andymatuschak.org/xml-namespaces/sparkle'>"
                     "<channel><title>Kolvexa</title>";
    xml += items;
    xml += "</channel></rss>";
    return xml.replace('\'', '"');
}

// The two items carry their versions in different ways, 1.5 as child elements and 1.4 as
// attributes of the enclosure. Their build numbers 31 and 27 decide the tests: a fixture at 27 is
// offered 1.5, one at 31 has nothing newer.
const QByteArray feedWith15 = appcast("<item><title>Kolvexa 1.5</title>"
                                      "<link>https://kolvexa.example.org/releases/1.5</link>"
                                      "<sparkle:version>31</sparkle:version>"
                                      "<sparkle:shortVersionString>1.5</sparkle:shortVersionString>"
                                      "<enclosure url='https://dl.example.org/kolvexa-1.5.tar.gz'/></item>"
                                      "<item><title>Kolvexa 1.4</title>"
                                      "<enclosure url='https://dl.example.org/kolvexa-1.4.tar.gz' "
                                      "sparkle:version='27' sparkle:shortVersionString='1.4'/></item>");

const QDateTime checkTime(QDate(2026, 3, 7), QTime(9, 30), QTimeZone::utc());

// One updater wired to a loopback feed, with its options in a private settings file.
struct Fixture
{
    // Member order matters: destruction runs in reverse, so the updater goes first, while the
    // network manager, the settings and the list of opened URLs it refers to still exist. The
    // folder holding the settings file goes last.
    QTemporaryDir dir;
    LoopbackHttpServer server;
    QNetworkAccessManager network;
    std::unique_ptr<QSettings> settings;
    QList<QUrl> opened;
    std::unique_ptr<AppUpdater> updater;

    // Without a feed the updater is pointed at the loopback server; a given string is passed on
    // unchanged, even if unusable. The version fills both the version and the build option.
    explicit Fixture(std::optional<QString> feed = std::nullopt, bool dryRun = false, QString version = u"27"_s)
    {
        settings = std::make_unique<QSettings>(dir.filePath(u"settings.ini"_s), QSettings::IniFormat);
        AppUpdater::Options options;
        options.feed = feed ? feed : std::optional(server.url(u"/appcast.xml"_s).toString());
        options.dryRun = dryRun;
        options.currentVersion = version;
        options.currentBuild = version;
        // The loopback server speaks plain HTTP, which this setting admits for loopback addresses
        // only; the "plain http elsewhere" row relies on that limit.
        options.transport = UpdateFeed::Transport::HttpsOrLoopbackHttp;
        options.network = &network;
        options.settings = settings.get();
        options.now = [] { return checkTime; };
        // Pages are recorded instead of opened, so a test can tell which URL was requested and how
        // often, and no browser starts.
        options.openUrl = [this](const QUrl &url) { opened.append(url); };
        updater = std::make_unique<AppUpdater>(std::move(options));
    }

    // Runs one user check to its end and gives its outcome.
    AppUpdater::Outcome checkOnce()
    {
        // The spy must exist before the check starts, or the signal could be missed. The updater
        // has to be started already; this helper doesn't do it.
        QSignalSpy finished(updater.get(), &AppUpdater::checkFinished);
        updater->checkForUpdates();
        // A check that never finishes gives None after ten seconds. No caller expects that value,
        // so a hang fails the test.
        if (!finished.wait(10'000))
            return AppUpdater::Outcome::None;
        // The signal carries the trigger as argument 0 and the outcome as argument 1.
        return finished.first().at(1).value<AppUpdater::Outcome>();
    }
};

} // namespace

class TestAppUpdater : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldStayOffWithoutAUsableFeedOrInADryRun_data()
    {
        QTest::addColumn<QString>("feed");
        QTest::addColumn<bool>("dryRun");
        // The null string selects the fixture's own loopback feed, which leaves the dry run as the
        // only reason to stay off.
        QTest::newRow("dry run with a good feed") << QString() << true;
        QTest::newRow("no feed") << u""_s << false;
        QTest::newRow("placeholder host") << u"https://updates-domain-setzen/appcast.xml"_s << false;
        QTest::newRow("plain http elsewhere") << u"http://updates.example.org/appcast.xml"_s << false;
    }
    void shouldStayOffWithoutAUsableFeedOrInADryRun()
    {
        // given
        QFETCH(QString, feed);
        QFETCH(bool, dryRun);
        Fixture f(feed.isNull() ? std::nullopt : std::optional(feed), dryRun);
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15));
        // when
        f.updater->start();
        f.updater->checkForUpdates();
        // Turning the option on must have no effect either: automaticChecks() is still expected to
        // be false below.
        f.updater->setAutomaticChecks(true);
        // then
        QVERIFY(!f.updater->isStarted());
        QVERIFY(!f.updater->canCheck());
        QVERIFY(!f.updater->automaticChecks());
        QCOMPARE(f.updater->outcome(), AppUpdater::Outcome::None);
        QVERIFY(f.server.requests().isEmpty());
    }

    void shouldOfferANewerReleaseAndOpenOnlyItsPage()
    {
        // given
        Fixture f;
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15, "application/rss+xml"));
        f.updater->start();
        QVERIFY(f.updater->canCheck());
        // when
        const auto outcome = f.checkOnce();
        // then
        QCOMPARE(outcome, AppUpdater::Outcome::UpdateAvailable);
        // The offer shows the short version string, while the comparison runs on the build number:
        // 31 is above 27, and the user reads 1.5.
        QCOMPARE(f.updater->offeredVersion(), u"1.5"_s);
        QCOMPARE(f.updater->lastCheck(), checkTime);
        QVERIFY(f.updater->canCheck());
        QCOMPARE(f.server.requests().size(), 1);
        QCOMPARE(f.server.requests().first().headers.value("user-agent"), QByteArray("Kolvexa/27"));
        // A check started by the user only makes the offer; nothing opens until openOfferedPage()
        // is called.
        QVERIFY(f.opened.isEmpty());
        // and when the user asks for the page
        QVERIFY(f.updater->openOfferedPage());
        // The page is the item's link, not the archive URL in its enclosure.
        QCOMPARE(f.opened, QList<QUrl> { QUrl(u"https://kolvexa.example.org/releases/1.5"_s) });
    }

    void shouldSayUpToDateWhenNothingIsNewer()
    {
        // 31 equals the highest build in the feed, so this also covers the border case: an equal
        // build does not count as newer.
        Fixture f(std::nullopt, false, u"31"_s);
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15));
        f.updater->start();
        QCOMPARE(f.checkOnce(), AppUpdater::Outcome::UpToDate);
        QCOMPARE(f.updater->offeredVersion(), QString());
        // With no offer there is no page, and the call reports that by returning false.
        QVERIFY(!f.updater->openOfferedPage());
    }

    void shouldFailWithoutFollowingRedirectsOrReadingBadAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<AppUpdater::Failure>("kind");
        QTest::newRow("moved permanently") << 301 << QByteArray() << AppUpdater::Failure::Redirect;
        QTest::newRow("found") << 302 << QByteArray() << AppUpdater::Failure::Redirect;
        // The body is a good feed on purpose: the status alone must fail the check, without an
        // offer being read from the body.
        QTest::newRow("server error") << 500 << feedWith15 << AppUpdater::Failure::Status;
        QTest::newRow("not found") << 404 << QByteArray() << AppUpdater::Failure::Status;
        QTest::newRow("html instead of a feed")
            << 200 << QByteArray("<html><body>hello</body></html>") << AppUpdater::Failure::NotAFeed;
    }
    void shouldFailWithoutFollowingRedirectsOrReadingBadAnswers()
    {
        // given a feed that answers badly, and a good feed where a redirect would lead
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(AppUpdater::Failure, kind);
        Fixture f;
        LoopbackHttpServer::Response response { status, {}, body };
        // Integer division picks out the redirects: 301 / 100 and 302 / 100 are both 3. Only these
        // rows get a Location header.
        if (status / 100 == 3)
            response.headers.append({ "Location", f.server.url(u"/moved.xml"_s).toEncoded() });
        f.server.route("GET", "/appcast.xml", response);
        f.server.route("GET", "/moved.xml", LoopbackHttpServer::Response::ok(feedWith15));
        f.updater->start();
        // when
        const auto outcome = f.checkOnce();
        // then
        QCOMPARE(outcome, AppUpdater::Outcome::Failed);
        QVERIFY(!f.updater->failure().isEmpty());
        QCOMPARE(f.updater->failureKind(), kind);
        // A followed redirect would appear here as a second request, to /moved.xml.
        QCOMPARE(f.server.requests().size(), 1);
        // A failure must not block the updater; the user can try again.
        QVERIFY(f.updater->canCheck());
        QVERIFY(!f.updater->openOfferedPage());
    }

    void shouldFailWhenNothingListens()
    {
        // Port 1 on the loopback address normally has no listener, so the connection is refused.
        // The address itself passes the transport rule, which makes this a network failure and not
        // an updater that stays off.
        Fixture f(u"http://127.0.0.1:1/appcast.xml"_s);
        f.updater->start();
        QCOMPARE(f.checkOnce(), AppUpdater::Outcome::Failed);
        QCOMPARE(f.updater->failureKind(), AppUpdater::Failure::Network);
    }

    void shouldRunOneCheckAtATime()
    {
        // given
        Fixture f;
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15));
        f.updater->start();
        QSignalSpy finished(f.updater.get(), &AppUpdater::checkFinished);
        // when the user asks twice in a row
        f.updater->checkForUpdates();
        // The updater counts as busy as soon as checkForUpdates() returns, before any answer is
        // in, so the second call below is dropped rather than queued.
        QVERIFY(!f.updater->canCheck());
        f.updater->checkForUpdates();
        // then one check runs
        QVERIFY(finished.wait(10'000));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(f.server.requests().size(), 1);
    }

    void shouldStartOnlyOnce()
    {
        Fixture f;
        QSignalSpy started(f.updater.get(), &AppUpdater::startedChanged);
        f.updater->start();
        f.updater->start();
        // The second start() is silent: one signal for two calls.
        QCOMPARE(started.size(), 1);
    }

    void shouldCheckByItselfOnlyWhenTheUserTurnedAutomaticChecksOn()
    {
        // given automatic checks turned on in an earlier run and no check so far
        Fixture f;
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15));
        // Stored before start() to look like a choice from an earlier run; the updater uses the
        // same settings object.
        f.settings->setValue(u"updates.automaticChecks"_s, true);
        QSignalSpy finished(f.updater.get(), &AppUpdater::checkFinished);
        // when
        f.updater->start();
        // then
        QVERIFY(finished.wait(10'000));
        // No test code asked for this check, so the trigger has to say Automatic.
        QCOMPARE(finished.first().at(0).value<AppUpdater::Trigger>(), AppUpdater::Trigger::Automatic);
        QCOMPARE(f.updater->outcome(), AppUpdater::Outcome::UpdateAvailable);
    }

    void shouldOpenTheFoundPageByItselfOnlyWhenTheUserChoseSo_data()
    {
        QTest::addColumn<bool>("automaticDownloads");
        QTest::addColumn<int>("opened");
        QTest::newRow("chosen") << true << 1;
        QTest::newRow("not chosen") << false << 0;
    }
    void shouldOpenTheFoundPageByItselfOnlyWhenTheUserChoseSo()
    {
        // given automatic checks, with or without the page opened at once
        QFETCH(bool, automaticDownloads);
        QFETCH(int, opened);
        Fixture f;
        f.server.route("GET", "/appcast.xml", LoopbackHttpServer::Response::ok(feedWith15));
        f.settings->setValue(u"updates.automaticChecks"_s, true);
        f.settings->setValue(u"updates.automaticDownloads"_s, automaticDownloads);
        QSignalSpy finished(f.updater.get(), &AppUpdater::checkFinished);
        // when the automatic check finds a release
        f.updater->start();
        QVERIFY(finished.wait(10'000));
        // then its page is opened only when the user chose so
        QCOMPARE(f.opened.size(), opened);
        // and a check the user started never opens it by itself
        f.opened.clear();
        QCOMPARE(f.checkOnce(), AppUpdater::Outcome::UpdateAvailable);
        QVERIFY(f.opened.isEmpty());
    }

    void shouldStoreTheOptionsTheUserChose()
    {
        // given
        Fixture f;
        f.updater->start();
        QSignalSpy changed(f.updater.get(), &AppUpdater::optionsChanged);
        QVERIFY(!f.updater->automaticChecks());
        // when
        f.updater->setAutomaticDownloads(true);
        // Setting the same value again must not signal a change, hence one signal for two calls.
        f.updater->setAutomaticDownloads(true);
        // then
        QCOMPARE(changed.size(), 1);
        QVERIFY(f.updater->automaticDownloads());
        QCOMPARE(f.settings->value(u"updates.automaticDownloads"_s).toBool(), true);
    }
};

} // namespace tst_appupdater

// No GUI is needed, but the macro still sets up a core application, whose event handling the
// network replies and the signal waits depend on.
QTEST_GUILESS_MAIN(tst_appupdater::TestAppUpdater)
#include "tst_appupdater.moc"
