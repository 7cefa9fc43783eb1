/*
 * Checks how command-line words become switches, which of them count without the dry run, and how
 * a clock text becomes an offset in seconds. Arguments are first paired into names and values; the
 * dry-run switch then decides whether sample mode, scene words, initial pane and clock take
 * effect. LaunchArguments::parse adds the quick-add flag to the same switches. The last test
 * covers the exact text forms of DayView::Destination.
 */
#include "launch/LaunchArguments.h"
#include "launch/TestSwitches.h"
#include "shell/Destination.h"
#include "support/Calendar.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;

namespace tst_testswitches {

namespace {

const Calendar berlin { QTimeZone("Europe/Berlin") };

// Returns the moment in UTC, so the code under test has to go through the calendar to find the
// local hour: 9:00 here is 8:00 UTC. The date lies in winter time and no clock change is near, so
// hour differences across midnight stay plain.
QDateTime berlinTime(int hour, int minute)
{
    return QDateTime(QDate(2026, 3, 7), QTime(hour, minute), QTimeZone("Europe/Berlin")).toUTC();
}

} // namespace

class TestTestSwitches : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldReadNameValuePairs()
    {
        // The word stray follows a complete pair and has no hyphen, so it is neither value nor
        // name and must not shift the pairs after it. The clock switch comes last and has no value
        // left to take.
        const auto switches = TestSwitches::fromArguments(
            { u"-kolvexaDryRun"_s, u"YES"_s, u"stray"_s, u"-kolvexaScene"_s, u"week;;overdue"_s, u"-kolvexaClock"_s });
        QCOMPARE(switches.argument(SwitchName::dryRun), std::optional(u"YES"_s));
        QCOMPARE(switches.argument(SwitchName::scene), std::optional(u"week;;overdue"_s));
        QCOMPARE(switches.argument(SwitchName::clock), std::nullopt);
        QCOMPARE(switches.argument(u"stray"), std::nullopt);
    }

    void shouldTakeQuickAddAloneWhereverItStands_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("quickAdd");
        QTest::addColumn<bool>("dryRun");
        QTest::newRow("alone") << QStringList { u"--quick-add"_s } << true << false;
        QTest::newRow("before a switch") << QStringList { u"--quick-add"_s, u"-kolvexaDryRun"_s, u"yes"_s } << true
                                         << true;
        QTest::newRow("after a switch") << QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"--quick-add"_s } << true
                                        << true;
        // The flag must not be taken as the value of the switch before it: with --quick-add set
        // aside, -kolvexaDryRun still pairs with yes.
        QTest::newRow("between a name and its value")
            << QStringList { u"-kolvexaDryRun"_s, u"--quick-add"_s, u"yes"_s } << true << true;
        QTest::newRow("not given") << QStringList { u"-kolvexaDryRun"_s, u"yes"_s } << false << true;
        // A single hyphen makes it an ordinary name that takes yes as its value, so the quick-add
        // flag stays off.
        QTest::newRow("with one hyphen, a switch") << QStringList { u"-quick-add"_s, u"yes"_s } << false << false;
    }
    void shouldTakeQuickAddAloneWhereverItStands()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, quickAdd);
        QFETCH(bool, dryRun);
        const LaunchArguments parsed = LaunchArguments::parse(arguments);
        QCOMPARE(parsed.quickAdd, quickAdd);
        QCOMPARE(parsed.switches.dryRun(), dryRun);
    }

    void shouldTurnOnOnlyForYesTrueOrOne_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("dryRun");
        // Letter case is ignored, but nothing else is forgiven: other numbers, the word on and a
        // trailing blank all count as off.
        QTest::newRow("YES") << QStringList { u"-kolvexaDryRun"_s, u"YES"_s } << true;
        QTest::newRow("True") << QStringList { u"-kolvexaDryRun"_s, u"True"_s } << true;
        QTest::newRow("1") << QStringList { u"-kolvexaDryRun"_s, u"1"_s } << true;
        QTest::newRow("no") << QStringList { u"-kolvexaDryRun"_s, u"no"_s } << false;
        QTest::newRow("2") << QStringList { u"-kolvexaDryRun"_s, u"2"_s } << false;
        QTest::newRow("on") << QStringList { u"-kolvexaDryRun"_s, u"on"_s } << false;
        QTest::newRow("YES with blank") << QStringList { u"-kolvexaDryRun"_s, u"YES "_s } << false;
        QTest::newRow("missing") << QStringList {} << false;
    }
    void shouldTurnOnOnlyForYesTrueOrOne()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, dryRun);
        QCOMPARE(TestSwitches::fromArguments(arguments).dryRun(), dryRun);
    }

    void shouldHonourOtherSwitchesOnlyInADryRun()
    {
        // given sample data and a scene without the dry run
        const QStringList common { u"-kolvexaSampleData"_s, u"YES"_s, u"-kolvexaScene"_s, u"week;;overdue"_s,
            u"-kolvexaInitialPane"_s, u"week"_s };
        // The switches are present but the dry run is not, so the getters below must answer as if
        // nothing had been given.
        const auto plain = TestSwitches::fromArguments(common);
        // then nothing counts
        QVERIFY(!plain.sampleMode());
        QVERIFY(plain.sceneWords().isEmpty());
        QCOMPARE(plain.dryRunArgument(SwitchName::initialPane), std::nullopt);
        // and with the dry run everything does
        const auto dry = TestSwitches::fromArguments(common + QStringList { u"-kolvexaDryRun"_s, u"1"_s });
        QVERIFY(dry.sampleMode());
        // The empty piece between the two semicolons is dropped, leaving two words.
        QCOMPARE(dry.sceneWords(), (QStringList { u"week"_s, u"overdue"_s }));
        QCOMPARE(dry.dryRunArgument(SwitchName::initialPane), std::optional(u"week"_s));
    }

    void shouldRunNoSceneForALoneSemicolon()
    {
        // The dry run is on here, so the empty list comes from splitting the text into empty
        // pieces and not from a missing dry run.
        const auto switches
            = TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaScene"_s, u";"_s });
        QVERIFY(switches.sceneWords().isEmpty());
    }

    void shouldMeasureTheOffsetToAClockTime_data()
    {
        QTest::addColumn<std::optional<QString>>("text");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<std::optional<double>>("offset");
        QTest::newRow("ahead") << std::optional(u"10:30"_s) << berlinTime(9, 0) << std::optional(5400.0);
        // A time already passed gives a negative offset and is not moved to the next day: 10:30
        // less 11:00 is -1800 seconds.
        QTest::newRow("passed") << std::optional(u"10:30"_s) << berlinTime(11, 0) << std::optional(-1800.0);
        QTest::newRow("three numbers") << std::optional(u"10:30:15"_s) << berlinTime(9, 0) << std::optional<double>();
        QTest::newRow("one number") << std::optional(u"10"_s) << berlinTime(9, 0) << std::optional<double>();
        QTest::newRow("letters") << std::optional(u"ab:cd"_s) << berlinTime(9, 0) << std::optional<double>();
        // Pieces that are no number are skipped before the count, so 10 and 30 remain and read as
        // 10:30. Three real numbers, as in the row above, are refused.
        QTest::newRow("junk skipped") << std::optional(u"10:xx:30"_s) << berlinTime(9, 0) << std::optional(5400.0);
        // Hours may run past the day: 25:00 is 1:00 on the next day, 16 hours after 9:00.
        QTest::newRow("next day") << std::optional(u"25:00"_s) << berlinTime(9, 0) << std::optional(16.0 * 3600);
        // The sign belongs to the hour alone. One hour before midnight plus 30 minutes is 23:30 on
        // the previous day, 5400 seconds before 1:00.
        QTest::newRow("previous day") << std::optional(u"-1:30"_s) << berlinTime(1, 0) << std::optional(-5400.0);
        // Minutes carry over into the hour: 9:75 is 10:15, 900 seconds after 10:00.
        QTest::newRow("minutes overflow") << std::optional(u"9:75"_s) << berlinTime(10, 0) << std::optional(900.0);
        QTest::newRow("signed") << std::optional(u"+10:+30"_s) << berlinTime(10, 0) << std::optional(1800.0);
        // Twenty digits do not fit a 64-bit integer, so the piece fails as a number and the text
        // gives no offset.
        QTest::newRow("huge") << std::optional(u"99999999999999999999:00"_s) << berlinTime(10, 0)
                              << std::optional<double>();
        QTest::newRow("absent") << std::optional<QString>() << berlinTime(10, 0) << std::optional<double>();
    }
    void shouldMeasureTheOffsetToAClockTime()
    {
        QFETCH(std::optional<QString>, text);
        QFETCH(QDateTime, now);
        QFETCH(std::optional<double>, offset);
        QCOMPARE(TestSwitches::offsetToClock(text, now, berlin), offset);
    }

    void shouldSetTheTestClockOnlyInADryRun()
    {
        const QStringList clock { u"-kolvexaClock"_s, u"21:55"_s };
        const QDateTime now = berlinTime(21, 0);
        QCOMPARE(TestSwitches::fromArguments(clock).clockOffset(now, berlin), 0.0);
        // With the dry run on, 21:55 seen from 21:00 is 55 minutes ahead; without it, the same
        // clock text above leaves the offset at 0.
        QCOMPARE(
            TestSwitches::fromArguments(clock + QStringList { u"-kolvexaDryRun"_s, u"yes"_s }).clockOffset(now, berlin),
            55.0 * 60);
        // An unreadable clock text falls back to 0 here, where offsetToClock itself reports
        // nullopt.
        QCOMPARE(TestSwitches::fromArguments({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaClock"_s, u"x"_s })
                     .clockOffset(now, berlin),
            0.0);
    }

    void shouldKnowPanesOnlyByTheirExactRawValue()
    {
        QCOMPARE(Json::fromRawValue<DayView::Destination>(u"linkedIn"), std::optional(DayView::Destination::LinkedIn));
        // Neither letter case nor a leading blank is forgiven, unlike the yes and true of the
        // switches.
        QCOMPARE(Json::fromRawValue<DayView::Destination>(u"Week"), std::nullopt);
        QCOMPARE(Json::fromRawValue<DayView::Destination>(u" week"), std::nullopt);
        QCOMPARE(Json::rawValue(DayView::Destination::CheckIn), u"checkIn"_s);
    }
};

} // namespace tst_testswitches

QTEST_GUILESS_MAIN(tst_testswitches::TestTestSwitches)
#include "tst_testswitches.moc"
