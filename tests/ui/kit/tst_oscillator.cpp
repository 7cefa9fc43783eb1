#include "kit/Oscillator.h"

#include <QSignalSpy>
#include <QTest>

class OscillatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRiseAndFallOncePerTwoPeriods_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<double>("value");

        QTest::newRow("start") << qint64(0) << 0.0;
        QTest::newRow("half way up") << qint64(500) << 0.5;
        QTest::newRow("top") << qint64(1000) << 1.0;
        QTest::newRow("half way down") << qint64(1500) << 0.5;
        QTest::newRow("back at rest") << qint64(2000) << 0.0;
        QTest::newRow("eased near the start") << qint64(100) << 0.02;
        QTest::newRow("next cycle") << qint64(4500) << 0.5;
    }

    void shouldRiseAndFallOncePerTwoPeriods()
    {
        QFETCH(qint64, elapsed);
        QFETCH(double, value);

        QVERIFY(qAbs(Oscillator::valueAt(elapsed, 1000) - value) < 1e-9);
    }

    void shouldReturnToRestWhenStopped()
    {
        Oscillator oscillator;
        oscillator.setPeriod(200);
        oscillator.setRunning(true);
        QTRY_VERIFY(oscillator.value() > 0.05);

        oscillator.setRunning(false);

        QCOMPARE(oscillator.value(), 0.0);
        QVERIFY(!oscillator.running());
    }
};

QTEST_MAIN(OscillatorTest)
#include "tst_oscillator.moc"
