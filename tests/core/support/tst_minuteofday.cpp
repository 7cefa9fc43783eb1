/*
 * Checks how minutes counted from midnight become clock text, how a picked time is stored in
 * relation to the start of the day, and which range of minutes covers one day. Each check is a
 * pair of slots: Qt Test runs the _data slot first and then the slot of the same name once per
 * row, so the two must be renamed together. Column names and types must match the QFETCH lines.
 */
#include "support/MinuteOfDay.h"

#include <QTest>

namespace tst_minuteofday {

class MinuteOfDayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldShowTheClockTimeOfAStoredMinute_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");

        QTest::newRow("midnight") << 0 << "00:00";
        QTest::newRow("morning") << 450 << "07:30";
        QTest::newRow("evening") << 1366 << "22:46";
        QTest::newRow("last minute") << 1439 << "23:59";
        // Values outside 0 to 1439 wrap by a whole day: -5 + 1440 = 1435 is 23:55, and 1500 - 1440
        // = 60 is 01:00.
        QTest::newRow("before midnight wraps back") << -5 << "23:55";
        QTest::newRow("next day wraps the hour") << 1500 << "01:00";
        QTest::newRow("half past midnight next night") << 1470 << "00:30";
    }

    void shouldShowTheClockTimeOfAStoredMinute()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);

        QCOMPARE(MinuteOfDay::clockText(minutes), text);
    }

    void shouldStorePickedTimesAfterTheDayStart_data()
    {
        QTest::addColumn<int>("picked");
        QTest::addColumn<int>("dayStart"); // -1: none
        QTest::addColumn<int>("stored");

        QTest::newRow("no day start keeps the clock time") << 30 << -1 << 30;
        QTest::newRow("last minute without day start") << 1439 << -1 << 1439;
        // A clock time before the day start belongs to the following day and gains 1440: 30 is
        // below 420, so 1470 is stored.
        QTest::newRow("sleep after midnight is the next night") << 30 << 420 << 1470;
        QTest::newRow("sleep before midnight stays") << 1380 << 420 << 1380;
        QTest::newRow("at the day start stays") << 420 << 420 << 420;
        QTest::newRow("just before the day start is the next day") << 419 << 420 << 1859;
        QTest::newRow("work end after a late start") << 60 << 1200 << 1500;
        // The day start 1470 is 00:30 by the clock, and 30 is not before that, so nothing is
        // added.
        QTest::newRow("day start stored past midnight counts by its clock") << 30 << 1470 << 30;
    }

    void shouldStorePickedTimesAfterTheDayStart()
    {
        QFETCH(int, picked);
        QFETCH(int, dayStart);
        QFETCH(int, stored);

        const auto start = dayStart < 0 ? std::nullopt : std::optional<int>(dayStart);
        QCOMPARE(MinuteOfDay::stored(picked, start), stored);
    }

    void shouldStepThroughOneDayFromTheDayStart_data()
    {
        QTest::addColumn<int>("dayStart");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");

        QTest::newRow("no day start") << -1 << 0 << 1435;
        // The upper end lies 1435 above the lower, five minutes short of a whole day: 420 + 1435 =
        // 1855.
        QTest::newRow("from the wake time") << 420 << 420 << 1855;
    }

    void shouldStepThroughOneDayFromTheDayStart()
    {
        QFETCH(int, dayStart);
        QFETCH(int, from);
        QFETCH(int, to);

        const auto start = dayStart < 0 ? std::nullopt : std::optional<int>(dayStart);
        QCOMPARE(MinuteOfDay::stepRange(start), std::make_pair(from, to));
    }
};

} // namespace tst_minuteofday

QTEST_GUILESS_MAIN(tst_minuteofday::MinuteOfDayTest)
#include "tst_minuteofday.moc"
