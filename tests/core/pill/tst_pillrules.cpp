/*
 * Tests one decision step of a pill that unfolds on hover: from a hover state, pointer flags and a
 * time in seconds, PillHoverRules::decide gives the next state, a change to carry out and an
 * optional delay until the next look. The table checks single steps, with the starting state
 * written out in each row, so no row depends on another. The last test chains the steps instead,
 * passing the returned state back in and using the returned delay as the time of the next look.
 * Time is a plain number here, so no clock or timer runs.
 */
#include "pill/PillHoverRules.h"

#include <QTest>

namespace tst_pillrules {

namespace {

using Phase = PillHover::Phase;
using Change = PillHoverStep::Change;
// In the rows this stands both for "no wait is running" and for "no further look is needed".
const std::optional<double> none;

// "i" inside, "p" pressed, "k" keep, "n" pinned.
PillHoverInput input(const QByteArray &f, double now)
{
    // The braces fill PillHoverInput by position. The letters may come in any order, since only
    // their presence is looked up; an empty string means the pointer is away, with nothing
    // pressed, kept or pinned.
    return { f.contains('i'), f.contains('p'), f.contains('k'), f.contains('n'), now };
}

} // namespace

class TestPillRules : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void hoverFollowsThePhaseTable_data()
    {
        QTest::addColumn<Phase>("phase");
        QTest::addColumn<std::optional<double>>("pendingSince");
        QTest::addColumn<bool>("mustLeave");
        QTest::addColumn<QByteArray>("flags");
        QTest::addColumn<double>("now");
        QTest::addColumn<Phase>("nextPhase");
        QTest::addColumn<std::optional<double>>("nextPending");
        QTest::addColumn<bool>("nextMustLeave");
        QTest::addColumn<Change>("change");
        QTest::addColumn<std::optional<double>>("recheckIn");

        // The typed parameters turn literals such as 10 into the exact column type. Streaming a
        // bare int into a double column would stop the test, because QTest checks the types of the
        // streamed values.
        const auto row = [](const char *name, Phase phase, std::optional<double> pending, bool mustLeave,
                             const char *flags, double now, Phase next, std::optional<double> nextPending,
                             bool nextMustLeave, Change change, std::optional<double> recheck) {
            QTest::newRow(name) << phase << pending << mustLeave << QByteArray(flags) << now << next << nextPending
                                << nextMustLeave << change << recheck;
        };
        // Entering starts the 0.25 s wait; nothing runs in between.
        row("enter starts hovering", Phase::Collapsed, none, false, "i", 10, Phase::Hovering, 10.0, false, Change::None,
            0.25);
        // The start of the wait stays at 10.0, so only the rest is asked for: 0.25 - 0.2 = 0.05.
        // Restarting at each look would keep the card from ever unfolding.
        row("0.2 s rest waits on", Phase::Hovering, 10.0, false, "i", 10.2, Phase::Hovering, 10.0, false, Change::None,
            0.05);
        row("leaving after 0.2 s never unfolds", Phase::Hovering, 10.0, false, "", 10.2, Phase::Collapsed, none, false,
            Change::None, none);
        // The limit itself counts as waited out.
        row("0.25 s rest unfolds", Phase::Hovering, 10.0, false, "i", 10.25, Phase::Expanded, none, false,
            Change::Unfold, none);
        // The card folds 0.6 s after the pointer left it, unless a button is down.
        row("over the card nothing waits", Phase::Expanded, none, false, "i", 11, Phase::Expanded, none, false,
            Change::None, none);
        row("leaving the card starts the wait", Phase::Expanded, none, false, "", 11, Phase::Expanded, 11.0, false,
            Change::None, 0.6);
        row("coming back within 0.6 s keeps it", Phase::Expanded, 11.0, false, "i", 11.5, Phase::Expanded, none, false,
            Change::None, none);
        row("0.5 s away still waits", Phase::Expanded, 11.0, false, "", 11.5, Phase::Expanded, 11.0, false,
            Change::None, 0.1);
        // In binary floating point 11.6 - 11.0 comes out slightly below 0.6, so comparing the bare
        // difference with 0.6 would miss this row; comparing 11.6 with 11.0 + 0.6 does not.
        row("0.6 s away folds", Phase::Expanded, 11.0, false, "", 11.6, Phase::Collapsed, none, false, Change::Fold,
            none);
        // The wait is dropped, not paused: a release outside then meets the state of "leaving the
        // card starts the wait" and gets the full 0.6 s again.
        row("a button held outside holds, looked at slowly", Phase::Expanded, 11.0, false, "p", 12, Phase::Expanded,
            none, false, Change::None, PillHoverRules::heldRecheck);
        row("a button held inside needs no look", Phase::Expanded, none, false, "ip", 12, Phase::Expanded, none, false,
            Change::None, none);
        // Pinned: open wherever the pointer is; closing the card folds at once.
        row("pinning the open card", Phase::Expanded, 11.0, false, "n", 11.2, Phase::Pinned, none, false, Change::None,
            none);
        row("pinned stays far away", Phase::Pinned, none, false, "n", 500, Phase::Pinned, none, false, Change::None,
            none);
        // Pinning skips the rest of the hover wait: only 0.1 s of 0.25 s has passed.
        row("pinned while resting unfolds", Phase::Hovering, 10.0, false, "in", 10.1, Phase::Pinned, none, false,
            Change::Unfold, none);
        // The pointer is still inside, so without mustLeave the next look would start a hover and
        // unfold the card just closed.
        row("closed card folds and must be left", Phase::Pinned, none, false, "i", 600, Phase::Collapsed, none, true,
            Change::Fold, none);
        row("still inside after the fold: no hover", Phase::Collapsed, none, true, "i", 601, Phase::Collapsed, none,
            true, Change::None, none);
        row("leaving clears the duty", Phase::Collapsed, none, true, "", 602, Phase::Collapsed, none, false,
            Change::None, none);
        // A drag or the preview unfolds at once and holds.
        row("drag unfolds at once", Phase::Collapsed, none, false, "ikp", 20, Phase::Expanded, none, false,
            Change::Unfold, none);
        row("preview holds with the pointer away", Phase::Expanded, none, false, "k", 900, Phase::Expanded, none, false,
            Change::None, none);
        // Together with the row above this shows that the pressed button, not the keep flag, asks
        // for the slow look.
        row("drag held outside is looked at slowly", Phase::Expanded, none, false, "kp", 21, Phase::Expanded, none,
            false, Change::None, PillHoverRules::heldRecheck);
        row("collapsed and away: nothing runs", Phase::Collapsed, none, false, "", 30, Phase::Collapsed, none, false,
            Change::None, none);
    }

    void hoverFollowsThePhaseTable()
    {
        QFETCH(Phase, phase);
        QFETCH(std::optional<double>, pendingSince);
        QFETCH(bool, mustLeave);
        QFETCH(QByteArray, flags);
        QFETCH(double, now);
        QFETCH(Phase, nextPhase);
        QFETCH(std::optional<double>, nextPending);
        QFETCH(bool, nextMustLeave);
        QFETCH(Change, change);
        QFETCH(std::optional<double>, recheckIn);

        const PillHoverStep step = PillHoverRules::decide({ phase, pendingSince, mustLeave }, input(flags, now));
        QCOMPARE(step.hover.phase, nextPhase);
        QCOMPARE(step.hover.pendingSince, nextPending);
        QCOMPARE(step.hover.mustLeave, nextMustLeave);
        QCOMPARE(step.change, change);
        // Presence is compared first: a failed QCOMPARE returns from the test, so the dereference
        // below is reached only when both delays exist.
        QCOMPARE(step.recheckIn.has_value(), recheckIn.has_value());
        // The delays are differences of decimal times, such as 0.25 - (10.2 - 10.0), and carry
        // rounding errors; the pending times above are taken over unchanged and can be compared
        // exactly.
        if (recheckIn)
            QVERIFY(qAbs(*step.recheckIn - *recheckIn) < 1e-9);
        // Hovering does not count as collapsed, although the card is not unfolded yet.
        QCOMPARE(step.collapsed(), nextPhase == Phase::Collapsed);
    }

    // The waits chain as the controller runs them: each answer's recheck is the next look.
    void restingThenLeavingUnfoldsAndFoldsOnTime()
    {
        // A default state must behave like a collapsed pill with no duty to leave, or the first
        // look would not start a wait. The looks then fall at 100, 100.25 (unfold), 103 (pointer
        // gone) and 103.6 (fold).
        PillHover hover;
        PillHoverStep step = PillHoverRules::decide(hover, input("i", 100));
        step = PillHoverRules::decide(step.hover, input("i", 100 + *step.recheckIn));
        QCOMPARE(step.change, Change::Unfold);
        step = PillHoverRules::decide(step.hover, input("", 103));
        const double fold = 103 + *step.recheckIn;
        QCOMPARE(step.change, Change::None);
        step = PillHoverRules::decide(step.hover, input("", fold));
        QCOMPARE(step.change, Change::Fold);
        QVERIFY(!step.recheckIn);
        QVERIFY(!step.hover.inUse());
    }
};

} // namespace tst_pillrules

QTEST_APPLESS_MAIN(tst_pillrules::TestPillRules)
#include "tst_pillrules.moc"
