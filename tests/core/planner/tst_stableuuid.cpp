#include "planner/StableUuid.h"
#include "support/Uuid.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_stableuuid {

class TestStableUuid : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldDeriveKnownIdentifierFromSeed_data()
    {
        QTest::addColumn<QString>("seed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("abc") << u"abc"_s << u"4B574105-19A2-1FE7-AC51-4241F784AB7B"_s;
        QTest::newRow("empty") << QString() << u"25232284-E49C-F2CB-E49C-F2CB25232284"_s;
    }
    void shouldDeriveKnownIdentifierFromSeed()
    {
        QFETCH(QString, seed);
        QFETCH(QString, expected);
        QCOMPARE(Uuid::text(Planner::stableUUID(seed)), expected);
    }

    void shouldHashTheUtf8BytesOfTheSeed()
    {
        // Given a seed outside ASCII, the identifier is the one its UTF-8 bytes give (worked out
        // by hand from the two hashes), not the one of its Latin-1 bytes or of the plain letter.
        const QString seed = u"2026-03-02|moved|Caf\u00e9|09:30>10:15"_s;
        QCOMPARE(Uuid::text(Planner::stableUUID(seed)), u"F003A6FB-F262-903C-4DF9-76BB9222DF7D"_s);
        QVERIFY(Planner::stableUUID(seed) != Planner::stableUUID(u"2026-03-02|moved|Cafe|09:30>10:15"_s));
    }
};

} // namespace tst_stableuuid

QTEST_GUILESS_MAIN(tst_stableuuid::TestStableUuid)
#include "tst_stableuuid.moc"
