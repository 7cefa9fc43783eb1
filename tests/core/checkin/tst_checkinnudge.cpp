/*
 * Drives CheckInNudge through its whole life with plain values: whether it may present, what
 * putting off, answering or an outside end leaves behind, and how it follows the app's state.
 * Expected results are built by the same helper as the inputs and compared as whole values, so a
 * change to either field shows up. Time is passed in as one fixed `now`, which keeps the
 * second-exact limits testable.
 */
#include "DayFixture.h"
#include "checkin/CheckInNudge.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_checkinnudge {

using Day = DayFixture::LocalDay;

namespace {

const Day today;
const QDateTime now = today.at(u"08:00");

// Leaving out the second argument keeps quietUntil unset, which is not the same as 0: that sets it
// to exactly `now`. Negative seconds give a quiet time already over.
CheckInNudge nudge(bool visible, std::optional<qint64> quietInSeconds = {})
{
    CheckInNudge result;
    result.visible = visible;
    if (quietInSeconds)
        result.quietUntil = now.addSecs(*quietInSeconds);
    return result;
}

} // namespace

class TestCheckInNudge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldPresentOnlyWhenDueFreeAndNotQuiet_data()
    {
        QTest::addColumn<CheckInNudge>("before");
        QTest::addColumn<bool>("needsCheckIn");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<bool>("presents");

        QTest::newRow("idle and due") << nudge(false) << true << false << true;
        QTest::newRow("not due") << nudge(false) << false << false << false;
        QTest::newRow("blocked") << nudge(false) << true << true << false;
        QTest::newRow("already up") << nudge(true) << true << false << false;
        QTest::newRow("quiet for another second") << nudge(false, 1) << true << false << false;
        // The quiet time is exclusive at its end: at quietUntil itself the nudge may present
        // again.
        QTest::newRow("quiet time equal to now has passed") << nudge(false, 0) << true << false << true;
        QTest::newRow("quiet time in the past") << nudge(false, -600) << true << false << true;
    }
    void shouldPresentOnlyWhenDueFreeAndNotQuiet()
    {
        QFETCH(CheckInNudge, before);
        QFETCH(bool, needsCheckIn);
        QFETCH(bool, blocked);
        QFETCH(bool, presents);
        QCOMPARE(before.mayPresent(needsCheckIn, blocked, now), presents);
    }

    void shouldStayQuietOnlyAfterThePutOffOrAnUnansweredEnd()
    {
        CheckInNudge putOff = nudge(true);
        putOff.putOff(now);
        // Putting off hides the nudge and starts 600 seconds of quiet, so second 599 is still
        // blocked and second 600 is free.
        QCOMPARE(putOff, nudge(false, 600));
        QVERIFY(!putOff.mayPresent(true, false, now.addSecs(599)));
        QVERIFY(putOff.mayPresent(true, false, now.addSecs(600)));

        // reset() has to clear the old quiet time as well as the visible flag. The later ended()
        // then meets a nudge that is not visible and must not start a new quiet period after an
        // answer.
        CheckInNudge answered = nudge(true, -5);
        answered.reset();
        answered.ended(now); // the overlay's end after the answer finds nothing to do
        QCOMPARE(answered, nudge(false));

        // Here nothing was answered and the nudge is still visible, so its end counts like putting
        // it off.
        CheckInNudge endedElsewhere = nudge(true);
        endedElsewhere.ended(now);
        QCOMPARE(endedElsewhere, nudge(false, 600));
    }

    void shouldFollowTheStateAndThePane_data()
    {
        QTest::addColumn<CheckInNudge>("before");
        QTest::addColumn<bool>("needsCheckIn");
        QTest::addColumn<bool>("paneIsCheckIn");
        QTest::addColumn<CheckInNudge>("after");
        QTest::addColumn<bool>("takesDown");

        QTest::newRow("checked in elsewhere while up") << nudge(true) << false << false << nudge(false) << true;
        // This asks for a take-down although the nudge is not visible; no longer being due clears
        // the remaining 300 seconds too.
        QTest::newRow("no longer due ends the quiet") << nudge(false, 300) << false << true << nudge(false) << true;
        QTest::newRow("the form opened while up") << nudge(true) << true << true << nudge(false, 600) << true;
        // A running quiet time is kept as it is: 300 seconds stay 300 and are not extended to 600.
        QTest::newRow("the form opened while quiet") << nudge(false, 300) << true << true << nudge(false, 300) << false;
        QTest::newRow("another pane") << nudge(true) << true << false << nudge(true) << false;
    }
    void shouldFollowTheStateAndThePane()
    {
        QFETCH(CheckInNudge, before);
        QFETCH(bool, needsCheckIn);
        QFETCH(bool, paneIsCheckIn);
        QFETCH(CheckInNudge, after);
        QFETCH(bool, takesDown);
        CheckInNudge nudge = before;
        QCOMPARE(nudge.observed(needsCheckIn, paneIsCheckIn, now), takesDown);
        QCOMPARE(nudge, after);
    }
};

} // namespace tst_checkinnudge

QTEST_GUILESS_MAIN(tst_checkinnudge::TestCheckInNudge)
#include "tst_checkinnudge.moc"
