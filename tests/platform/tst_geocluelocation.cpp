#include "GeoClueStandIn.h"
#include "dbus/GeoClueLocation.h"

#include <QCoroTask>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QTest>
#include <QTimer>

#include <cmath>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace tst_geocluelocation {

namespace {

// The half-second deadline keeps the silent case short; aSecondRequestShouldEndTheFirst waits 600
// ms to get past it, so the two numbers must change together.
std::unique_ptr<GeoClueLocation> geoClueUnderTest()
{
    GeoClueLocation::Options options;
    options.bus = QDBusConnection::sessionBus();
    options.deadline = std::chrono::milliseconds(500);
    return std::make_unique<GeoClueLocation>(options);
}

} // namespace

// The location client against a stand-in GeoClue on the test's own bus.
class TestGeoClueLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A failure here makes Qt Test skip all the test functions, so none of them runs without a
        // bus.
        QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
    }

    void aRequestShouldEndWithItsFirstAnswer_data()
    {
        QTest::addColumn<int>("mode");
        // Any value from 0 up is read as a `LocationSource::Failure`, so the mark for a fix has to
        // stay negative.
        QTest::addColumn<int>("failure"); // -1: a fix
        QTest::newRow("a fix") << int(GeoClueFakeMode::Answer) << -1;
        QTest::newRow("two updates: the first counts") << int(GeoClueFakeMode::TwoUpdates) << -1;
        QTest::newRow("denied") << int(GeoClueFakeMode::Deny) << int(LocationSource::Failure::Denied);
        QTest::newRow("silence") << int(GeoClueFakeMode::Silent) << int(LocationSource::Failure::Failed);
        // Latitude ends at 90 degrees, so 91 must come out as a failure and not as a fix.
        QTest::newRow("latitude 91") << int(GeoClueFakeMode::OffTheGlobe) << int(LocationSource::Failure::Failed);
        QTest::newRow("latitude NaN") << int(GeoClueFakeMode::NotANumber) << int(LocationSource::Failure::Failed);
    }
    void aRequestShouldEndWithItsFirstAnswer()
    {
        // given
        QFETCH(int, mode);
        QFETCH(int, failure);
        GeoClueStandIn standIn(u"geoclue-"_s + QString::fromLatin1(QTest::currentDataTag()));
        standIn.fake.mode = GeoClueFakeMode(mode);
        const auto location = geoClueUnderTest();
        // when
        const LocationSource::Result result = QCoro::waitFor(location->current());
        // then
        if (failure < 0) {
            // Null when the result holds a failure, so the check below ends the test before the
            // pointer is used.
            const auto *fix = std::get_if<LocationSource::Fix>(&result);
            QVERIFY(fix);
            QCOMPARE(fix->latitude, 48.13743);
            QCOMPARE(fix->longitude, -0.1276);
        } else {
            QCOMPARE(std::get<LocationSource::Failure>(result), LocationSource::Failure(failure));
        }
        // Checked for the failing rows too: the client has to introduce itself even when it is
        // then denied or hears nothing.
        QCOMPARE(standIn.fake.desktopId, u"com.zelmo.kolvexa"_s);
        QCOMPARE(standIn.fake.accuracy, 4u);
        // The client goes after every end, so GeoClue stops.
        QTRY_COMPARE(standIn.fake.deleted, QStringList { u"/org/freedesktop/GeoClue2/Client/1"_s });
    }

    // A request can end while it is still being asked (the bus had an error at hand), before
    // anyone waits for its signal: it keeps its first end for the one who looks later.
    void aRequestShouldKeepItsFirstEnd()
    {
        GeoClueRequest request(std::chrono::seconds(60));
        QVERIFY(!request.isDone());
        QVERIFY(!request.result());
        request.finish(LocationSource::Failure::Unavailable);
        // Must be dropped: the result below is still Unavailable, from the first call.
        request.finish(LocationSource::Failure::Failed);
        QVERIFY(request.isDone());
        QCOMPARE(std::get<LocationSource::Failure>(*request.result()), LocationSource::Failure::Unavailable);
    }

    void noServiceShouldBeUnavailableNotDenied()
    {
        const auto location = geoClueUnderTest();
        const LocationSource::Result result = QCoro::waitFor(location->current());
        QCOMPARE(std::get<LocationSource::Failure>(result), LocationSource::Failure::Unavailable);
    }

    void aSecondRequestShouldEndTheFirst()
    {
        // given: a first request that hears nothing
        GeoClueStandIn standIn(u"geoclue-second"_s);
        standIn.fake.mode = GeoClueFakeMode::Silent;
        const auto location = geoClueUnderTest();
        std::optional<LocationSource::Result> first;
        QCoro::connect(location->current(), location.get(), [&first](const LocationSource::Result &r) { first = r; });
        // The mode may change only once the first client exists, or the first request could get
        // the answer meant for the second.
        QTRY_COMPARE(standIn.fake.created, 1);
        // when
        standIn.fake.mode = GeoClueFakeMode::Answer;
        const LocationSource::Result second = QCoro::waitFor(location->current());
        // then
        QVERIFY(first);
        QCOMPARE(std::get<LocationSource::Failure>(*first), LocationSource::Failure::Failed);
        QVERIFY(std::holds_alternative<LocationSource::Fix>(second));
        // Both clients must go, the one of the replaced request as well.
        QTRY_COMPARE(standIn.fake.deleted.size(), 2);
        // The first one's deadline, long past, changes nothing.
        QTest::qWait(600);
        QCOMPARE(std::get<LocationSource::Failure>(*first), LocationSource::Failure::Failed);
    }
};

} // namespace tst_geocluelocation

QTEST_GUILESS_MAIN(tst_geocluelocation::TestGeoClueLocation)
#include "tst_geocluelocation.moc"
