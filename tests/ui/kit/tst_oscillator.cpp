#include "kit/Oscillator.h"

#include <QTest>

#include <algorithm>
#include <cmath>

namespace tst_oscillator {

class OscillatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldRiseAndFallOncePerTwoPeriods_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("levels");
        QTest::addColumn<double>("value");

        QTest::newRow("start") << qint64(0) << 0 << 0.0;
        QTest::newRow("half way up") << qint64(500) << 0 << 0.5;
        QTest::newRow("top") << qint64(1000) << 0 << 1.0;
        QTest::newRow("half way down") << qint64(1500) << 0 << 0.5;
        QTest::newRow("back at rest") << qint64(2000) << 0 << 0.0;
        QTest::newRow("eased near the start") << qint64(100) << 0 << 0.02;
        QTest::newRow("next cycle") << qint64(4500) << 0 << 0.5;
        // 0.02 is nearer to rest than to the first of ten levels; 0.18 (at 300 ms) rounds to 0.2.
        QTest::newRow("in levels, still at rest") << qint64(100) << 10 << 0.0;
        QTest::newRow("in levels, to the nearest") << qint64(300) << 10 << 0.2;
        QTest::newRow("in levels, top") << qint64(1000) << 10 << 1.0;
    }

    void shouldRiseAndFallOncePerTwoPeriods()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, levels);
        QFETCH(double, value);

        QVERIFY(qAbs(Oscillator::valueAt(elapsed, 1000, levels) - value) < 1e-9);
    }

    void shouldWakeOnlyForTheNextLevel_data()
    {
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("steps");

        QTest::newRow("without levels, every step") << qint64(0) << 0 << 1;
        // Ten levels over 1000 ms, eased: from rest the value first rounds to 0.1 at 200 ms.
        QTest::newRow("slow near rest") << qint64(0) << 10 << 4;
        // Half way up it moves fastest: the next level is one step away.
        QTest::newRow("fast half way") << qint64(500) << 10 << 1;
        // Two levels stay on 1 from 750 ms to 1500 ms, longer than the clock may sleep.
        QTest::newRow("no further than the longest sleep") << qint64(750) << 2 << 8;
    }

    void shouldWakeOnlyForTheNextLevel()
    {
        QFETCH(qint64, elapsed);
        QFETCH(int, levels);
        QFETCH(int, steps);

        QCOMPARE(Oscillator::stepsUntilChange(elapsed, 1000, levels, 8), steps);
    }

    // Steps that would not reach the next level change nothing, and so redraw nothing.
    void shouldChangeOnlyFromLevelToLevel()
    {
        Oscillator oscillator;
        oscillator.setPeriod(400);
        oscillator.setLevels(2);
        QList<double> values;
        connect(&oscillator, &Oscillator::valueChanged, this, [&] { values.append(oscillator.value()); });
        oscillator.setRunning(true);

        // Up to the top and half way down again.
        QTRY_VERIFY(values.size() >= 3);
        QCOMPARE(values.mid(0, 3), QList<double>({ 0.5, 1.0, 0.5 }));
    }

    void shouldWakeOnlyOnceTheValueHasMovedFarEnough_data()
    {
        QTest::addColumn<double>("shown");
        QTest::addColumn<qint64>("elapsed");
        QTest::addColumn<double>("threshold");
        QTest::addColumn<int>("steps");
        QTest::newRow("without threshold, every step") << 0.0 << qint64(0) << 0.0 << 1;
        // Eased from rest: 0.005 after one step, 0.02 after two, 0.045 after three.
        QTest::newRow("slow from rest") << 0.0 << qint64(0) << 0.03 << 3;
        QTest::newRow("fast in the middle") << 0.5 << qint64(500) << 0.03 << 1;
        // Over the top and back to half way takes ten steps, longer than the clock may sleep.
        QTest::newRow("over the turn, at most the longest sleep") << 1.0 << qint64(1000) << 0.5 << 8;
        // The distance counts from the value shown, not from the one due now.
        QTest::newRow("from the value shown") << 0.0 << qint64(1000) << 0.5 << 1;
    }

    void shouldWakeOnlyOnceTheValueHasMovedFarEnough()
    {
        QFETCH(double, shown);
        QFETCH(qint64, elapsed);
        QFETCH(double, threshold);
        QFETCH(int, steps);
        QCOMPARE(Oscillator::stepsUntilApart(shown, elapsed, 1000, 0, threshold, 8), steps);
    }

    // Each change shows the curve's own value, not one rounded to a level, and none is smaller
    // than the threshold by more than an early wake of the coarse clock explains.
    void shouldShowOnlyChangesPastTheThreshold()
    {
        Oscillator oscillator;
        oscillator.setPeriod(1000);
        oscillator.setThreshold(0.2);
        QList<double> values;
        connect(&oscillator, &Oscillator::valueChanged, this, [&] { values.append(oscillator.value()); });
        oscillator.setRunning(true);

        QTRY_VERIFY(!values.isEmpty() && values.last() > 0.75);
        double previous = 0;
        for (const double value : std::as_const(values)) {
            QVERIFY2(value - previous > 0.1, qPrintable(QString::number(value - previous)));
            previous = value;
        }
        const bool offLevels = std::any_of(values.cbegin(), values.cend(),
            [](double value) { return std::abs(value * 5 - std::round(value * 5)) > 1e-6; });
        QVERIFY(offLevels);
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

} // namespace tst_oscillator

QTEST_MAIN(tst_oscillator::OscillatorTest)
#include "tst_oscillator.moc"
