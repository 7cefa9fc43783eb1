/*
 * Tests what puts screens up and what keeps applications away: OverlayController against a fake
 * host, AppBlocker and ActivityMonitor against a fake window system. A screen goes through
 * present() or show() to the host together with its clock and an escape function, and its end
 * callback runs once when it is replaced, hidden or counted down. Time is moved by hand, through
 * countdownPass() and a simulated clock, so no test waits for real seconds.
 */
#include "EngineRig.h"
#include "transitions/ActivityMonitor.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_overlaycontroller {

namespace {

PlanItem item(bool mustDo)
{
    PlanItem block;
    block.id = u"focus"_s;
    block.title = u"Focus"_s;
    block.duration = 3600;
    block.isMustDo = mustDo;
    return block;
}

Screen::Ritual ritual()
{
    Screen::Ritual screen;
    screen.kind = Screen::Ritual::Kind::CheckIn;
    return screen;
}

} // namespace

class TestOverlayController : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldEndTheShownScreenOnceBeforeTheNextOne()
    {
        FakeOverlayHost host;
        OverlayController overlay(host, false);
        QStringList ended;
        // The arguments are the countdown in seconds, the Escape handler, the end callback and the
        // screen. Without a countdown the screen stays until it is hidden or replaced.
        overlay.present(
            std::nullopt, {}, [&] { ended << u"first"_s; }, ritual());
        overlay.present(
            std::nullopt, {}, [&] { ended << u"second"_s; }, ritual());
        QCOMPARE(ended, QStringList { u"first"_s });
        QVERIFY(host.screen);

        overlay.hide();
        // The second call finds nothing shown and must not run the end callback again.
        overlay.hide();
        QCOMPARE(ended, (QStringList { u"first"_s, u"second"_s }));
        QVERIFY(!host.screen);
        QVERIFY(!overlay.isShowing());
    }

    void shouldCloseWhenTheCountdownRunsOut_data()
    {
        QTest::addColumn<int>("seconds");
        QTest::addColumn<bool>("suppressed");
        QTest::newRow("three seconds") << 3 << false;
        // The loop in the test is skipped for this row, so the very first pass has to close the
        // screen.
        QTest::newRow("no second at all") << 0 << false;
        // With drawing suppressed the host gets no screen, yet the countdown and the end callback
        // must work as usual.
        QTest::newRow("drawn nowhere") << 3 << true;
    }

    void shouldCloseWhenTheCountdownRunsOut()
    {
        QFETCH(int, seconds);
        QFETCH(bool, suppressed);
        FakeOverlayHost host;
        OverlayController overlay(host, suppressed);
        int ended = 0;
        overlay.present(
            seconds, {}, [&] { ++ended; }, ritual());
        QCOMPARE(bool(host.screen), !suppressed);
        // The first pass counts nothing; each later one counts the second before it.
        for (int pass = 0; pass < seconds; ++pass) {
            // With 3 seconds, the three passes here leave 0, 1 and 2 elapsed and 3, 2 and 1
            // remaining; the fourth pass, after the loop, reaches zero and closes.
            overlay.countdownPass();
            QCOMPARE(overlay.clock()->elapsed(), pass);
            QCOMPARE(overlay.clock()->remaining(), seconds - pass);
        }
        overlay.countdownPass();
        QVERIFY(!overlay.isShowing());
        QCOMPARE(ended, 1);
    }

    void shouldLetEscapeCloseTheBlockStartFromTheThirdSecond_data()
    {
        QTest::addColumn<bool>("mustDo");
        QTest::addColumn<int>("elapsed");
        QTest::addColumn<bool>("closes");
        for (int elapsed : { 0, 2, 3, 10 }) {
            // Ordinary blocks ignore Escape at 0 and 2 seconds and close at 3 and 10; a must-do
            // block ignores it at all four times.
            QTest::addRow("ordinary, %d s", elapsed) << false << elapsed << (elapsed > 2);
            QTest::addRow("must-do, %d s", elapsed) << true << elapsed << false;
        }
    }

    void shouldLetEscapeCloseTheBlockStartFromTheThirdSecond()
    {
        QFETCH(bool, mustDo);
        QFETCH(int, elapsed);
        QFETCH(bool, closes);
        FakeOverlayHost host;
        OverlayController overlay(host, false);
        // 30 seconds is well beyond the longest row, 10, so only Escape can close the screen here.
        overlay.show(item(mustDo), 30);
        QVERIFY(host.as<Screen::BlockStart>());
        // One pass more than the seconds wanted, because the first pass counts nothing: 3 elapsed
        // seconds take four passes.
        for (int pass = 0; pass <= elapsed; ++pass)
            overlay.countdownPass();
        QCOMPARE(overlay.clock()->elapsed(), elapsed);
        host.escape();
        QCOMPARE(overlay.isShowing(), !closes);
    }

    void shouldIgnoreEscapeWithoutAHandler()
    {
        FakeOverlayHost host;
        OverlayController overlay(host, false);
        overlay.present(std::nullopt, {}, {}, ritual());
        // This call would throw if the host held an empty function, so the controller has to pass
        // on something callable even when it was given no handler.
        host.escape();
        QVERIFY(overlay.isShowing());
    }

    void shouldDrawTheSameCountAgainWhenTheScreensChange()
    {
        FakeOverlayHost host;
        OverlayController overlay(host, false);
        overlay.present(10, {}, {}, ritual());
        for (int pass = 0; pass <= 4; ++pass)
            overlay.countdownPass();
        Q_EMIT host.screensChanged();
        // One call from present() and one from the redraw. The clock must still stand at 4, which
        // the five passes above produced, and not begin again.
        QCOMPARE(host.shows, 2);
        QCOMPARE(host.clock->elapsed(), 4);
    }

    void shouldHideBlockedApplicationsWhileRenewed()
    {
        // Given the blocker on with the blocked application running.
        FakeWindowSystem windows;
        windows.running = { blockedApp, u"org.example.Other"_s };
        QTemporaryDir folder;
        QSettings settings(folder.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        SimulatedClock clock(QDateTime(QDate(2026, 3, 2), QTime(10, 0), QTimeZone::utc()));
        AppBlocker blocker(windows, { &settings, &clock, false, {} });
        // The order given here differs from the stored one: the setting is expected with the
        // Blocked identifier before Zeta.
        blocker.setBundleIDs({ u"org.example.Zeta"_s, blockedApp });
        QCOMPARE(settings.value(QLatin1StringView(AppBlocker::settingsKey)).toStringList(),
            (QStringList { blockedApp, u"org.example.Zeta"_s }));

        // A blocked application coming forward while off is left alone.
        windows.bringToFront(blockedApp);
        QVERIFY(windows.hidden.isEmpty());
        QVERIFY(!blocker.lastBlockedActivation());

        // Switching on hides what runs, and arranges to switch off unless renewed.
        blocker.enable(20);
        // The repeated call is the renewal. It must leave the stop timer running with the full 20
        // seconds, which is 20000 ms.
        blocker.enable(20);
        // The other running application is not in the list and stays visible.
        QCOMPARE(windows.hidden, QSet<QString> { blockedApp });
        QVERIFY(blocker.stopTimer().isActive());
        QCOMPARE(blocker.stopTimer().interval(), 20000);

        // An activation while on hides again and notes the time; another application does nothing.
        windows.hidden.clear();
        // Moves the clock to 10:00:05, so the time noted for the activation differs from the time
        // at which blocking was switched on.
        clock.advance(5000);
        windows.bringToFront(u"org.example.Other"_s);
        QVERIFY(windows.hidden.isEmpty());
        windows.bringToFront(blockedApp);
        QCOMPARE(windows.hidden, QSet<QString> { blockedApp });
        QCOMPARE(blocker.lastBlockedActivation(), clock.now());

        // Off: activations are ignored again.
        blocker.disable();
        windows.hidden.clear();
        windows.bringToFront(blockedApp);
        QVERIFY(windows.hidden.isEmpty());
        // Switching off by hand must also stop the timer that would have done it later.
        QVERIFY(!blocker.stopTimer().isActive());
    }

    void shouldOnlyWriteWhatItWouldHideInADryRun()
    {
        FakeWindowSystem windows;
        windows.running = { blockedApp };
        QStringList lines;
        // Settings and clock are both null here, so setting the list and enabling must work
        // without either.
        AppBlocker blocker(windows, { nullptr, nullptr, true, [&](const QString &line) { lines << line; } });
        blocker.setBundleIDs({ blockedApp });
        blocker.enable(20);
        // The line is written in place of hiding, so the window system must not have been asked
        // for anything.
        QVERIFY(windows.hidden.isEmpty());
        QCOMPARE(lines, QStringList { u"Kolvexa dry run: would hide org.example.Blocked"_s });
    }

    void shouldFollowTheApplicationInFrontOnceStarted()
    {
        FakeWindowSystem windows;
        windows.bringToFront(u"org.example.Mail"_s);
        ActivityMonitor monitor(windows);
        // An application was in front before the monitor existed, but it is picked up only by
        // start().
        QVERIFY(!monitor.frontmostBundleID());
        monitor.start();
        // Starting twice must do no harm.
        monitor.start();
        QCOMPARE(monitor.frontmostBundleID(), u"org.example.Mail"_s);
        // With nothing in front the monitor reports none, and does not keep the last application.
        windows.bringToFront({});
        QVERIFY(!monitor.frontmostBundleID());
        windows.bringToFront(blockedApp);
        QCOMPARE(monitor.frontmostBundleID(), blockedApp);
    }
};

} // namespace tst_overlaycontroller

QTEST_GUILESS_MAIN(tst_overlaycontroller::TestOverlayController)
#include "tst_overlaycontroller.moc"
