/*
 * Checks the wait in milliseconds from a given moment to 50 ms past the next multiple of a period,
 * counted from the epoch.
 */
#include "support/WallTurn.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_wallturn {

class TestWallTurn : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWaitUntilJustPastTheNextTurn_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("periodSeconds");
        QTest::addColumn<qint64>("wait");
        const auto at = [](const QString &time) {
            return QDateTime(QDate(2026, 3, 4), QTime::fromString(time, u"HH:mm:ss.zzz"_s), QTimeZone::utc());
        };
        // Exactly on a turn the whole period is waited, not zero: 5000 + 50 = 5050.
        QTest::newRow("on a turn of 5 s") << at(u"10:06:05.000"_s) << 5 << qint64(5'050);
        QTest::newRow("just before a turn of 5 s") << at(u"10:06:04.990"_s) << 5 << qint64(60);
        QTest::newRow("within 10 s") << at(u"10:06:13.250"_s) << 10 << qint64(6'800);
        QTest::newRow("just past a half minute") << at(u"10:06:30.500"_s) << 30 << qint64(29'550);
        // This moment is -2000 ms. A remainder cut towards zero would lead to 7050, so it has to
        // be floored: 3000 of 5000 ms are gone, and 2000 + 50 are left.
        QTest::newRow("before the epoch")
            << QDateTime(QDate(1969, 12, 31), QTime(23, 59, 58), QTimeZone::utc()) << 5 << qint64(2'050);
    }

    void shouldWaitUntilJustPastTheNextTurn()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, periodSeconds);
        QFETCH(qint64, wait);
        QCOMPARE(WallTurn::untilNext(now, std::chrono::seconds(periodSeconds)).count(), wait);
    }
};

} // namespace tst_wallturn

QTEST_GUILESS_MAIN(tst_wallturn::TestWallTurn)
#include "tst_wallturn.moc"
