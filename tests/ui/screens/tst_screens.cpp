// The overlay's screens on two offscreen displays: what each form of a screen shows, read through
// its one shared model, that a choice on one display shows on both, the canvas's scale on either
// display, and a picture of each form.

#include "ScreenRig.h"
#include "WindowSystemWaits.h"
#include "screens/BlockStartModel.h"
#include "screens/FeierabendModel.h"
#include "screens/SittingGuardModel.h"
#include "screens/WhyPromptModel.h"

#include <QCoroSignal>
#include <QFont>
#include <QGuiApplication>
#include <QScreen>
#include <QSemaphore>
#include <QSignalSpy>
#include <QThreadPool>

using namespace Qt::StringLiterals;

namespace tst_screens {

using namespace ScreenRig;

namespace {

// A block-start screen for a focus block from 09:00 to 09:45.
Screen::BlockStart blockStart(Rig &rig, QList<QString> *settled = nullptr)
{
    // The close action keeps a reference to the rig, and the handlers keep the settled pointer, so
    // both must outlive the screen.
    Screen::BlockStart screen;
    screen.info.item = item(u"b"_s, u"Write the offer"_s, u"2025-03-14 09:00"_s, 45);
    screen.info.secondsRemaining = 5;
    screen.info.totalSeconds = 8;
    // Makes a handler that notes its own name and the id of the block it was given, such as
    // "tomorrow:p". Without a list the call is dropped.
    const auto record = [settled](const QString &what) {
        return [settled, what](const PlanItem &item) {
            if (settled)
                settled->append(what + u':' + item.id);
        };
    };
    screen.actions = { record(u"done"_s), record(u"tomorrow"_s), record(u"replan"_s) };
    screen.close = [&rig] { rig.overlay.hide(); };
    return screen;
}

// Holds a language model's answer back until the test lets it through.
class Gate : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    // Emitted by the test at the moment the answer may come.
    void opened();
};

// Both parameters are taken by value, so they live in the coroutine's frame after the calling
// lambda has returned. With no gate the answer comes at once; otherwise the coroutine sleeps until
// opened() is emitted and then returns the prepared outcome.
QCoro::Task<WhyOutcome> answerWhenOpened(QPointer<Gate> gate, WhyOutcome outcome)
{
    if (gate)
        co_await qCoro(gate.data(), &Gate::opened);
    co_return outcome;
}

// Builds an after-work screen whose gathering of content can be counted. The two pointers are kept
// by the content action, so the caller's variables must outlive the screen.
Screen::Feierabend feierabend(int jokersRemaining, int *contents, FeierabendContent *content)
{
    Screen::Feierabend screen;
    screen.info.jokersRemaining = jokersRemaining;
    screen.info.jokersTotal = 2;
    screen.info.jokerMinutes = 15;
    screen.info.doneCount = 3;
    screen.info.totalCount = 5;
    screen.info.evening = { item(u"e1"_s, u"Dinner with the kids"_s, u"2025-03-14 18:30"_s, 60, Category::Family),
        item(u"e2"_s, u"Evening walk"_s, u"2025-03-14 20:00"_s, 30, Category::Body) };
    // The starting content is copied here without counting. Later calls of the action copy what
    // the caller's variable holds at that time, so a test can change it between two reloads.
    screen.content = *content;
    screen.actions.content = [contents, content](const QSet<QString> &) {
        ++*contents;
        return *content;
    };
    // Both actions refuse whatever reason they get, which is how the tests reach the line that
    // says a reason was rejected.
    screen.actions.useJoker = [](const QString &) { return false; };
    screen.actions.useEmergency = [](const QString &) { return false; };
    return screen;
}

// Goal, progress and finish time stay at their defaults; a test that needs them fills them in. The
// local variable hides the function's own name inside the body.
LongRunSummary run(const QString &project, LongRunSummary::Source source = LongRunSummary::Source::ClaudeCode)
{
    LongRunSummary run;
    run.id = u"run-"_s + project;
    run.source = source;
    run.project = project;
    run.since = LocalTime::at(berlin, u"2025-03-14 16:10"_s);
    return run;
}

// Six hand-offs, the first four named, some with a progress, one without the lines below its bar.
QList<HandoffSummary> sixHandoffs()
{
    QList<HandoffSummary> handoffs;
    const QStringList projects { u"kolvexa"_s, u"billing-api"_s, u"garden-planner"_s, u"thesis"_s, u"blog"_s,
        u"dotfiles"_s };
    for (qsizetype i = 0; i < projects.size(); ++i) {
        HandoffSummary handoff;
        handoff.id = u"/handoffs/"_s + projects[i] + u".md"_s;
        handoff.project = projects[i];
        // The index is put behind "16:5", giving 16:50 to 16:55. This works for single digits, so
        // the list must not grow past ten projects.
        handoff.created = LocalTime::at(berlin, u"2025-03-14 16:5%1"_s.arg(i));
        // Indices 0, 2 and 4 get 10, 50 and 90 percent; the odd ones have no progress at all.
        if (i % 2 == 0)
            handoff.progress = int(20 * i + 10);
        if (i != 3) {
            handoff.stoppedAt = u"Stopped after the tests of "_s + projects[i] + u" passed."_s;
            handoff.next = u"Write the release note"_s;
        }
        handoffs.append(handoff);
    }
    return handoffs;
}

} // namespace

// Each case builds its own rig, so time, state and open windows do not pass from one to the next.
// The cases with a _data partner run once per row. Many act on one display and check the other,
// which holds because both windows draw from one model.
class ScreensTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // Must be chosen before a window exists. With the software renderer the pictures can be
        // taken without a graphics card.
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Shows that the display file was read. With a single display the checks on the second
        // window would have nothing to look at.
        QCOMPARE(QGuiApplication::screens().size(), 2);
    }

    // The design is 1440 × 900 and takes the smaller of the two ratios. On the first display these
    // are 1920 / 1440 = 1.33 and 1080 / 900 = 1.2, so 1.2 wins; the design is then 1728 wide and
    // leaves (1920 − 1728) / 2 = 96 on each side. On the second the width decides: 900 × 1280 /
    // 1440 = 800, which leaves (1024 − 800) / 2 = 112.
    void canvasShouldScaleTheDesignToEachDisplay()
    {
        Rig rig;
        Screen::BlockStart screen = blockStart(rig);
        rig.overlay.present(5, {}, {}, screen);

        // 1920 × 1080: scale 1.2, 96 points of background left and right.
        QCOMPARE(rig.host.windows().size(), 2);
        QCOMPARE(rig.root(0)->property("scaleFactor").toDouble(), 1.2);
        QCOMPARE(rig.root(0)->property("marginX").toDouble(), 96.0);
        QCOMPARE(rig.root(0)->property("marginY").toDouble(), 0.0);
        // 1280 × 1024: scale 0.888…, 112 points above and below.
        QCOMPARE(rig.root(1)->property("scaleFactor").toDouble(), 1280.0 / 1440.0);
        QCOMPARE(rig.root(1)->property("marginX").toDouble(), 0.0);
        QCOMPARE(rig.root(1)->property("marginY").toDouble(), 112.0);
    }

    // A title takes two lines at its full size before it shrinks; one too long for two lines
    // shrinks until two lines hold it, and only one too long at 30 % of the size is cut.
    void blockStartTitleShrinksOnlyPastTwoLines_data()
    {
        // The expected line count, whether the font is below full size, and whether text is cut. A
        // cut title counts as shrunk too, since it is cut at the least size.
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("lines");
        QTest::addColumn<bool>("shrinks");
        QTest::addColumn<bool>("cut");

        QTest::newRow("one line") << u"Offer"_s << 1 << false << false;
        QTest::newRow("two lines") << u"Write the offer"_s << 2 << false << false;
        QTest::newRow("more than two lines")
            << u"Write the quarterly offer for the new client in Hamburg and send it today"_s << 2 << true << false;
        // A single word has no blank to break at, so it stays on one line and has to shrink until
        // its width fits.
        QTest::newRow("a word wider than a line") << u"Donaudampfschifffahrtsgesellschaft"_s << 1 << true << false;
        // Forty times six characters make 240, too many for two lines even at the least size.
        QTest::newRow("too long even at the least size") << QString(u"Offer "_s).repeated(40) << 2 << true << true;
    }

    void blockStartTitleShrinksOnlyPastTwoLines()
    {
        QFETCH(QString, title);
        QFETCH(int, lines);
        QFETCH(bool, shrinks);
        QFETCH(bool, cut);

        Rig rig;
        Screen::BlockStart screen = blockStart(rig);
        screen.info.item.title = title;
        rig.overlay.present(5, {}, {}, screen);

        QQuickItem *text = rig.item(u"blockTitle"_s);
        QVERIFY(text);
        QCOMPARE(text->property("lineCount").toInt(), lines);
        QCOMPARE(text->property("truncated").toBool(), cut);
        // Half a point of slack allows for fractional text widths.
        QVERIFY(text->property("contentWidth").toDouble() <= text->width() + 0.5);
        // Full size is 148 pixels, and 30 % of it is 44.4, which as a whole number is 44. A cut
        // title must sit exactly on that floor, a title that merely shrank must lie strictly
        // between the two, and the rest must keep 148.
        const int size = text->property("font").value<QFont>().pixelSize();
        if (cut)
            QCOMPARE(size, 44);
        else if (shrinks)
            QVERIFY(size < 148 && size > 44);
        else
            QCOMPARE(size, 148);
    }

    void blockStartShouldShowEachForm_data()
    {
        // The two flags are never set together: the first row shows the must-do form without
        // neighbours, the second the neighbours without the badge.
        QTest::addColumn<bool>("mustDo");
        QTest::addColumn<bool>("around"); // previous, next, goal and first step
        QTest::addColumn<QString>("picture");

        QTest::newRow("must-do") << true << false << u"block-start-must-do"_s;
        QTest::newRow("previous, next and goal") << false << true << u"block-start-around"_s;
    }

    void blockStartShouldShowEachForm()
    {
        QFETCH(bool, mustDo);
        QFETCH(bool, around);
        QFETCH(QString, picture);

        Rig rig;
        Screen::BlockStart screen = blockStart(rig);
        screen.info.item.isMustDo = mustDo;
        if (around) {
            // Block and goal share this category, and the subtitle then ends in "Body first". The
            // must-do row keeps the default category and gets no such ending.
            screen.info.item.category = Category::Body;
            screen.info.item.firstStep = u"Open the template"_s;
            screen.info.previous = item(u"p"_s, u"Inbox"_s, u"2025-03-14 08:30"_s, 30);
            screen.info.next = item(u"n"_s, u"Lunch"_s, u"2025-03-14 12:00"_s, 60, Category::Family);
            Goal goal;
            goal.title = u"Run a marathon"_s;
            goal.category = Category::Body;
            goal.percent = 40;
            // The goal reaches the screen through the state, while the neighbours come with the
            // screen's own info. It is set before the screen is presented.
            rig.state->setGoals({ goal });
        }
        rig.overlay.present(5, {}, {}, screen);

        QCOMPARE(rig.shows(u"mustDoBadge"_s), mustDo);
        // A must-do block offers no go button.
        QCOMPARE(rig.shows(u"goButton"_s), !mustDo);
        QCOMPARE(rig.shows(u"previousCard"_s), around);
        QCOMPARE(rig.shows(u"nextLine"_s), around);
        QCOMPARE(rig.shows(u"goalLine"_s), around);
        QCOMPARE(rig.shows(u"firstStepCard"_s), around);
        QCOMPARE(rig.text(u"blockTitle"_s), u"Write the offer"_s);
        QCOMPARE(rig.text(u"ringNumber"_s), u"5"_s);
        const auto *model = qobject_cast<BlockStartModel *>(rig.host.model());
        QVERIFY(model);
        // Five of eight seconds are left, so the ring stands at 0.625.
        QCOMPARE(model->ringFraction(), 5.0 / 8.0);
        if (around) {
            QCOMPARE(model->subtitle(), u"45 minutes · until 09:45 · Body first"_s);
            QCOMPARE(model->nextLine(), u"Then at 12:00: Lunch"_s);
            // The end is worked out from start and duration: 08:30 plus 30 minutes.
            QCOMPARE(model->previousSpan(), u"08:30–09:00"_s);
            QVERIFY(model->goalLine().contains(u"Run a marathon"_s));
        } else {
            QCOMPARE(model->subtitle(), u"45 minutes · until 09:45"_s);
        }
        rig.picture(picture);
    }

    void goButtonShouldWaitThreeSeconds()
    {
        Rig rig;
        rig.overlay.present(5, {}, {}, blockStart(rig));

        for (int elapsed : { 0, 1, 2 }) {
            // The overlay's elapsed seconds are set by hand, so the test does not wait in real
            // time.
            rig.overlay.clock()->setElapsed(elapsed);
            QVERIFY(!rig.item(u"goButton"_s)->isEnabled());
            QCOMPARE(rig.item(u"goButton"_s)->opacity(), 0.4);
        }
        rig.overlay.clock()->setElapsed(3);
        // Five seconds at the start less three elapsed leave two on the ring.
        QCOMPARE(rig.text(u"ringNumber"_s), u"2"_s);
        QVERIFY(rig.item(u"goButton"_s)->isEnabled());
        // Pressed on the second display, the button runs the screen's close action, which hides
        // the overlay on both.
        rig.click(u"goButton"_s, 1);
        QVERIFY(!rig.overlay.isShowing());
    }

    void resolutionShouldRunOnceAndShowOnBothDisplays()
    {
        Rig rig;
        QList<QString> settled;
        Screen::BlockStart screen = blockStart(rig, &settled);
        // The resolve buttons settle the previous block, so there has to be one. Its id is "p",
        // while the starting block's is "b", which lets the note below show which of them was
        // handed over.
        screen.info.previous = item(u"p"_s, u"Inbox"_s, u"2025-03-14 08:30"_s, 30);
        rig.overlay.present(5, {}, {}, screen);
        QCOMPARE(rig.root(0)->property("screenModel"), rig.root(1)->property("screenModel"));
        // The host returns its model as a plain QObject, so the signal is named by text.
        QSignalSpy resolved(rig.host.model(), SIGNAL(resolutionChanged()));

        rig.click(u"resolveTomorrow"_s, 1);
        // click() raises the signal even on a button that is no longer visible. The second answer
        // must therefore be refused by the code behind the button, and hiding the button alone
        // would not pass.
        rig.click(u"resolveDone"_s, 0);

        QCOMPARE(settled, QList<QString> { u"tomorrow:p"_s });
        QCOMPARE(resolved.size(), 1);
        for (int window : { 0, 1 }) {
            QVERIFY(rig.shows(u"resolvedLabel"_s, window));
            QVERIFY(!rig.shows(u"resolveDone"_s, window));
        }
        QVERIFY(rig.overlay.isShowing()); // settling does not close the screen

        // Displays that change draw the same screen again on the same model.
        QObject *model = rig.host.model();
        // The windows are made anew, so the resolved label can come back only from what the model
        // remembers.
        rig.overlay.rebuildWindows();
        QCOMPARE(rig.host.model(), model);
        QVERIFY(rig.shows(u"resolvedLabel"_s, 1));
        rig.picture(u"block-start-resolved"_s);
    }

    void escalationShouldCountDownAndTakeNoEscape()
    {
        Rig rig;
        int away = 0;
        Screen::Escalation screen;
        screen.item = item(u"walk"_s, u"Walk outside"_s, u"2025-03-14 09:00"_s, 30, Category::Pause);
        screen.onAway = [&] {
            ++away;
            rig.overlay.hide();
        };
        // The second argument is what Escape runs. It is empty here, so the key further down must
        // leave the screen standing.
        rig.overlay.present(20, {}, {}, screen);

        QCOMPARE(rig.text(u"countdownLine"_s), u"Grey in 20 s"_s);
        QCOMPARE(rig.text(u"stillLine"_s), u"09:00 · still here"_s);
        rig.picture(u"escalation"_s);
        // Two times are at work: the clock gives the "still here" line, the overlay's elapsed
        // seconds give the countdown. Moving the clock by 60 000 ms turns 09:00 into 09:01, and
        // one elapsed second turns 20 into 19.
        rig.clock.advance(60 * 1000);
        rig.overlay.clock()->setElapsed(1);
        QCOMPARE(rig.text(u"countdownLine"_s), u"Grey in 19 s"_s);
        QCOMPARE(rig.text(u"stillLine"_s), u"09:01 · still here"_s);

        // Escape has no effect, so pressing the away button is the way out that this test takes.
        QTest::keyClick(rig.host.windows().first(), Qt::Key_Escape);
        QVERIFY(rig.overlay.isShowing());
        rig.click(u"awayButton"_s);
        QCOMPARE(away, 1);
        QVERIFY(!rig.overlay.isShowing());
    }

    void postponeLimitShouldAskForOneOfThreeAnswers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<std::optional<QString>>("firstStep");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("doNow");

        QTest::newRow("three times") << 3 << std::optional<QString>() << u"Postponed for the third time."_s
                                     << u"Do it now"_s;
        // A first step that is only a blank still counts as given. It is put behind "Now: ", which
        // is why the expected text ends in two blanks; without a first step the button falls back
        // to its general wording.
        QTest::newRow("four times, a first step")
            << 4 << std::optional<QString>(u" "_s) << u"Postponed 4 times already."_s << u"Now:  "_s;
    }

    void postponeLimitShouldAskForOneOfThreeAnswers()
    {
        QFETCH(int, count);
        QFETCH(std::optional<QString>, firstStep);
        QFETCH(QString, title);
        QFETCH(QString, doNow);

        Rig rig;
        QList<QString> answers;
        Screen::PostponeLimit screen;
        screen.item = item(u"tax"_s, u"Do the tax return"_s, u"2025-03-14 14:05"_s, 60);
        screen.item.postponeCount = count;
        screen.item.firstStep = firstStep;
        // Makes a handler that notes which answer was given and closes the overlay. The name is
        // copied into the inner lambda because the parameter is gone once the outer call returns;
        // rig and list are locals of the test and may be referenced.
        const auto answer = [&](const QString &name) {
            return [&rig, &answers, name](const PlanItem &item) {
                answers.append(name + u':' + item.id);
                rig.overlay.hide();
            };
        };
        // The order is fixed: do it now, hand it to an agent, strike it. A swap would show up in
        // the noted name.
        screen.actions = { answer(u"now"_s), answer(u"agent"_s), answer(u"strike"_s) };
        rig.overlay.present(
            180, [&] { rig.overlay.hide(); }, {}, screen);

        QCOMPARE(rig.text(u"postponeTitle"_s), title);
        // The detail line uses the figure in both rows, even where the title says "third". The
        // time is the planned start, not the current time.
        QCOMPARE(rig.text(u"postponeDetail"_s), u"Postponed %1 times, planned for 14:05"_s.arg(count));
        QCOMPARE(rig.text(u"doNowButton"_s), doNow);
        rig.picture(u"postpone-limit-%1"_s.arg(count));
        rig.click(u"strikeButton"_s, 1);
        QCOMPARE(answers, QList<QString> { u"strike:tax"_s });
        QVERIFY(!rig.overlay.isShowing());
    }

    void sittingGuardShouldShowTheApplicationsSatAt()
    {
        Rig rig;
        int later = 0;
        Screen::SittingGuard screen;
        // 5400 seconds are shown as 1:30. The segments below add up to only 2100, so the line has
        // to come from this value and not from their sum.
        screen.info.seconds = 5400;
        screen.info.segments = { { u"org.mozilla.firefox"_s, 1200 }, { u"org.gnome.Evolution"_s, 600 },
            { u"org.mozilla.firefox"_s, 300 } };
        // Only one of the two applications gets a name, so that the other one has to show its
        // identifier.
        screen.segmentNames = { { u"org.mozilla.firefox"_s, u"Firefox"_s } };
        screen.appName = u"Firefox"_s;
        screen.actions = { [] {},
            [&] {
                ++later;
                rig.overlay.hide();
            } };
        // The Escape action calls the screen's own "later" through a reference to the local
        // variable, which has to live until the key has been pressed.
        rig.overlay.present(
            120, [&] { screen.actions.later(); }, {}, screen);

        QCOMPARE(rig.text(u"sittingBody"_s), u"1:30 in Firefox. Your body needs a break."_s);
        QCOMPARE(rig.text(u"sittingTitle"_s), u"Time to get up."_s);
        const auto *model = qobject_cast<SittingGuardModel *>(rig.host.model());
        QVERIFY(model);
        // The bar keeps the three segments in order, with Firefox standing at both ends. Its
        // second piece takes colour 0 again, and the legend lists each application once, which
        // gives two entries.
        QCOMPARE(model->pieces().size(), 3);
        QCOMPARE(model->pieces()[2].toMap().value(u"colorIndex"_s).toInt(), 0);
        QCOMPARE(model->legend().size(), 2);
        // A name the engine could not find shows the identifier.
        QCOMPARE(model->legend()[1].toMap().value(u"name"_s).toString(), u"org.gnome.Evolution"_s);
        rig.picture(u"sitting-guard"_s);

        // The title follows the health state while the screen is up.
        QSignalSpy retitled(model, &SittingGuardModel::titleChanged);
        // A snapshot is changed and committed back, so the title has to react to the state's
        // change and not to a new screen.
        StoredState doc = rig.state->snapshot();
        doc.health.status.kind = HealthStatus::Kind::Sick;
        doc.health.status.since = u"2025-03-14"_s;
        rig.state->commit(doc, false);
        QVERIFY(!retitled.isEmpty());
        QCOMPARE(rig.text(u"sittingTitle"_s), u"You are sick. Lie down."_s);

        QTest::keyClick(rig.host.windows().first(), Qt::Key_Escape);
        // The key counts as "later": the counter proves that the action ran and the overlay did
        // not just vanish.
        QCOMPARE(later, 1);
        QVERIFY(!rig.overlay.isShowing());
    }

    void ritualShouldShowEachKind_data()
    {
        QTest::addColumn<bool>("checkIn");
        QTest::addColumn<bool>("canExtend");
        QTest::addColumn<bool>("praised");
        QTest::addColumn<QString>("now");
        // The pose depends on more than the kind. At 17:00 praise alone changes it, a check-out
        // that cannot be extended has its own, and a check-in changes at nine sharp, which the
        // rows at 08:59 and 09:00 hold from both sides.
        QTest::addColumn<QString>("mascot");
        QTest::addColumn<QString>("primary");
        QTest::addColumn<QString>("picture");

        QTest::newRow("check-out with praise")
            << false << true << true << u"17:00"_s << u"ziel"_s << u"Call it a day"_s << u"checkout-praise"_s;
        QTest::newRow("check-out") << false << true << false << u"17:00"_s << u"feierabend"_s << u"Call it a day"_s
                                   << u"checkout"_s;
        QTest::newRow("check-out again") << false << false << false << u"17:30"_s << u"abend"_s << u"Stop for real"_s
                                         << u"checkout-again"_s;
        QTest::newRow("check-in at 8:59")
            << true << false << false << u"08:59"_s << u"morgen"_s << u"Start the day"_s << u"checkin-0859"_s;
        QTest::newRow("check-in at 9:00")
            << true << false << false << u"09:00"_s << u"checkin"_s << u"Start the day"_s << u"checkin-0900"_s;
    }

    void ritualShouldShowEachKind()
    {
        QFETCH(bool, checkIn);
        QFETCH(bool, canExtend);
        QFETCH(bool, praised);
        QFETCH(QString, now);
        QFETCH(QString, mascot);
        QFETCH(QString, primary);
        QFETCH(QString, picture);

        Rig rig;
        // The time is set before the screen is presented, since the pose is checked right after.
        rig.clock.set(LocalTime::at(berlin, u"2025-03-14 "_s + now));
        int primaries = 0;
        Screen::Ritual screen;
        screen.kind = checkIn ? Screen::Ritual::Kind::CheckIn : Screen::Ritual::Kind::Checkout;
        screen.canExtend = canExtend;
        if (praised)
            screen.praise = Praise::goalSteps(u"Run a marathon"_s, 12);
        screen.primary = [&] {
            ++primaries;
            rig.overlay.hide();
        };
        // A check-in has a second button in any case, a check-out only while it can be extended.
        // An action left unset must hide its button, which the checks below compare by the same
        // condition.
        if (canExtend || checkIn)
            screen.secondary = [] {};
        if (checkIn)
            screen.adjust = [] {};
        rig.overlay.present(std::nullopt, {}, {}, screen);

        QCOMPARE(rig.item(u"ritualMascot"_s)->property("pose").toString(), mascot);
        QCOMPARE(rig.shows(u"praiseBadge"_s), praised);
        QCOMPARE(rig.shows(u"ritualSecondary"_s), canExtend || checkIn);
        QCOMPARE(rig.shows(u"ritualAdjust"_s), checkIn);
        QCOMPARE(rig.text(u"ritualPrimary"_s), primary);
        // The card fades in; the picture is taken once it is there.
        QTRY_COMPARE(rig.item(u"ritualCard"_s)->opacity(), 1.0);
        rig.picture(picture);
        // The press on the second display must run the action once, not once per display.
        rig.click(u"ritualPrimary"_s, 1);
        QCOMPARE(primaries, 1);
    }

    void ritualClockShouldFollowTheStatesTime_data()
    {
        QTest::addColumn<bool>("checkIn");
        QTest::newRow("check-out") << false;
        QTest::newRow("check-in") << true;
    }

    void ritualClockShouldFollowTheStatesTime()
    {
        QFETCH(bool, checkIn);
        Rig rig;
        rig.clock.set(LocalTime::at(berlin, checkIn ? u"2025-03-14 08:55"_s : u"2025-03-14 18:55"_s));
        // The state keeps a time of its own, so it is moved along with the clock, here and again
        // below.
        rig.state->setNow(rig.clock.now());
        Screen::Ritual screen;
        screen.kind = checkIn ? Screen::Ritual::Kind::CheckIn : Screen::Ritual::Kind::Checkout;
        screen.canExtend = true;
        screen.primary = [] {};
        screen.secondary = [] {};
        rig.overlay.present(std::nullopt, {}, {}, screen);
        const QString before = rig.text(u"ritualTime"_s);
        QCOMPARE(before, checkIn ? u"08:55"_s : u"18:55"_s);
        // The check-in starts before nine to cross that limit during the test. The check-out
        // crosses none and must keep its pose.
        QCOMPARE(rig.item(u"ritualMascot"_s)->property("pose").toString(), checkIn ? u"morgen"_s : u"feierabend"_s);

        // when the application clock moves the state's time on, as it does every half minute
        rig.clock.set(rig.clock.now().addSecs(7 * 60));
        // Seven minutes more turn 08:55 into 09:02 and 18:55 into 19:02. The screen is not
        // presented again, so what changes below was updated in place.
        rig.state->setNow(rig.clock.now());

        // then the ritual's clock shows the new time on every display, and past nine the
        // morning pose gives way to the check-in's
        QTRY_COMPARE(rig.text(u"ritualTime"_s), checkIn ? u"09:02"_s : u"19:02"_s);
        QCOMPARE(rig.text(u"ritualTime"_s, 1), rig.text(u"ritualTime"_s));
        QCOMPARE(rig.item(u"ritualMascot"_s)->property("pose").toString(), checkIn ? u"checkin"_s : u"feierabend"_s);
    }

    void feierabendShouldShowTheEveningAndTheJokers_data()
    {
        QTest::addColumn<int>("jokers");
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("picture");

        // With a joker left the button spends it; with none left the same button offers the
        // emergency unlock.
        QTest::newRow("no hand-offs, two writing") << 1 << u"Use a joker"_s << u"feierabend-writing"_s;
        QTest::newRow("no jokers left") << 0 << u"Emergency: unlock briefly"_s << u"feierabend-no-jokers"_s;
    }

    void feierabendShouldShowTheEveningAndTheJokers()
    {
        QFETCH(int, jokers);
        QFETCH(QString, button);
        QFETCH(QString, picture);

        Rig rig;
        rig.clock.set(LocalTime::at(berlin, u"2025-03-14 17:05"_s));
        int contents = 0;
        FeierabendContent content;
        content.apps = { { u"org.gnome.Terminal"_s, u"org.gnome.Terminal"_s, std::nullopt, false },
            { u"claude"_s, std::nullopt, u"Claude Code"_s, true } };
        // Two sessions are still writing and there are no hand-offs, so the note has to stand by
        // itself rather than beside the chips.
        content.writing = 2;
        rig.overlay.present(std::nullopt, {}, {}, feierabend(jokers, &contents, &content));

        QVERIFY(rig.shows(u"lockedTools"_s));
        QVERIFY(rig.shows(u"writingNote"_s));
        QCOMPARE(rig.text(u"jokerButton"_s), button);
        const auto *model = qobject_cast<FeierabendModel *>(rig.host.model());
        QVERIFY(model);
        QCOMPARE(model->apps().size(), 2);
        // The second application brings a name with it, and that is shown instead of its
        // identifier "claude".
        QCOMPARE(model->apps()[1].toMap().value(u"name"_s).toString(), u"Claude Code"_s);
        QCOMPARE(model->evening().size(), 2);
        QCOMPARE(model->doneLine(), u"3 of 5 blocks done"_s);
        // The action waits for a reason of three characters.
        QVERIFY(!rig.item(u"jokerButton"_s)->isEnabled());
        // The reason is typed on the second display and enables the button on the first, so the
        // text belongs to the shared model. "Kurs" has four characters and passes the limit of
        // three.
        rig.item(u"reasonField"_s, 1)->setProperty("text", u"Kurs"_s);
        QVERIFY(rig.item(u"jokerButton"_s)->isEnabled());
        // The action prepared by feierabend() returns false, so the screen stays and reports the
        // rejection.
        rig.click(u"jokerButton"_s);
        QVERIFY(rig.shows(u"rejectedLine"_s, 1));
        rig.picture(picture);
        // Editing the reason takes the rejection back, on the display where nothing was typed as
        // well.
        rig.item(u"reasonField"_s)->setProperty("text", u"Kurs lernen"_s);
        QVERIFY(!rig.shows(u"rejectedLine"_s, 1));
    }

    void feierabendShouldShowSixHandoffsClosedAndOpen()
    {
        Rig rig;
        rig.clock.set(LocalTime::at(berlin, u"2025-03-14 17:05"_s));
        int contents = 0;
        FeierabendContent content;
        content.apps = { { u"codex"_s, std::nullopt, u"Codex"_s, true } };
        content.running = { run(u"kolvexa"_s), run(u"app"_s, LongRunSummary::Source::Codex), run(u"third"_s) };
        content.handoffs = sixHandoffs();
        content.writing = 1;
        rig.overlay.present(std::nullopt, {}, {}, feierabend(1, &contents, &content));
        auto *model = qobject_cast<FeierabendModel *>(rig.host.model());
        QVERIFY(model);

        // closed: two of the three runs, four chips, "+2 more" and the writing note beside them
        QCOMPARE(rig.item(u"runRows"_s)->property("count").toInt(), 2);
        QVERIFY(rig.shows(u"terminalSymbol"_s));
        QCOMPARE(rig.text(u"savedTitle"_s), u"Saved for tomorrow"_s);
        QCOMPARE(rig.item(u"savedSymbol"_s)->property("name").toString(), u"checkmark"_s);
        // Six hand-offs less the four shown as chips leave the two that the next check expects in
        // "+2 more".
        QCOMPARE(rig.item(u"savedChipRepeater"_s)->property("count").toInt(), 4);
        QCOMPARE(rig.text(u"savedMore"_s), u"+2 more"_s);
        // With hand-offs the writing note moves beside the chips, and the one that stands alone
        // must be gone, or the same thing would be said twice.
        QVERIFY(rig.shows(u"chipsWritingNote"_s));
        QVERIFY(!rig.shows(u"writingNote"_s));
        QVERIFY(!rig.shows(u"savedCards"_s));
        QCOMPARE(rig.text(u"savedButton"_s), u"Show"_s);
        // Kept so that the open section can be compared with it further down.
        const qreal closedHeight = rig.item(u"savedSection"_s)->height();
        QCOMPARE(closedHeight, 124.0);
        rig.picture(u"feierabend-handoffs-closed"_s);

        // open on one display: six cards on both, the section grown upward, no writing note
        rig.click(u"savedButton"_s, 1);
        QVERIFY(model->showSaved());
        for (int window : { 0, 1 }) {
            QTRY_VERIFY(rig.shows(u"savedCards"_s, window));
            QCOMPARE(rig.item(u"savedCardRepeater"_s, window)->property("count").toInt(), 6);
            QVERIFY(!rig.shows(u"savedChips"_s, window));
            QCOMPARE(rig.text(u"savedButton"_s, window), u"Less"_s);
        }
        // The section takes the cards' height in its layout's next polish, which on a busy machine
        // can come after the frame in which the cards began to fade in.
        QTRY_VERIFY(rig.item(u"savedSection"_s)->height() > closedHeight);
        // The cards fade in even under reduce motion.
        QTRY_COMPARE(rig.item(u"savedCards"_s)->opacity(), 1.0);
        rig.picture(u"feierabend-handoffs-open"_s);

        // Opened from the second display and closed from the first: the open state is one for
        // both.
        rig.click(u"savedButton"_s);
        QVERIFY(!model->showSaved());
        QTRY_VERIFY(!rig.shows(u"savedCards"_s));
        QVERIFY(rig.shows(u"savedChips"_s));
    }

    void feierabendSavedSectionShouldOpenWhileThePointerIsOverIt_data()
    {
        QTest::addColumn<int>("handoffs");
        QTest::addColumn<bool>("opens");

        QTest::newRow("six hand-offs") << 6 << true;
        QTest::newRow("none") << 0 << false;
    }

    void feierabendSavedSectionShouldOpenWhileThePointerIsOverIt()
    {
        QFETCH(int, handoffs);
        QFETCH(bool, opens);

        Rig rig;
        int contents = 0;
        FeierabendContent content;
        // With 0 this is an empty list, which gives the section without hand-offs.
        content.handoffs = sixHandoffs().mid(0, handoffs);
        rig.overlay.present(std::nullopt, {}, {}, feierabend(1, &contents, &content));
        QQuickWindow *window = rig.host.windows().value(0);
        QQuickItem *section = rig.item(u"savedSection"_s);
        QVERIFY(window && section);
        // Pointer events need a window that is on screen, so the test waits for that before moving
        // the mouse.
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        QCOMPARE(rig.item(u"savedSymbol"_s)->property("name").toString(), opens ? u"checkmark"_s : u"tray"_s);
        QCOMPARE(rig.shows(u"savedButton"_s), opens);

        // The point lies 40 units inside the section. It is mapped to the window because the
        // canvas scales and shifts its content.
        QTest::mouseMove(window, section->mapToScene(QPointF(40, 40)).toPoint());
        QTRY_COMPARE(rig.shows(u"savedCards"_s), opens);
        // This corner lies in the background left of the canvas, which is 96 points wide on this
        // display, so the pointer has left the section.
        QTest::mouseMove(window, QPoint(5, 5));
        QTRY_VERIFY(!rig.shows(u"savedCards"_s));
    }

    void feierabendRunRowShouldSayWhatItKnows_data()
    {
        QTest::addColumn<LongRunSummary>("run");
        QTest::addColumn<QString>("headline");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("project"); // under the bar
        QTest::addColumn<int>("progress");

        const QDateTime eta = LocalTime::at(berlin, u"2025-03-14 19:30"_s);
        // Without a goal the headline joins project and source, and without a progress the detail
        // falls back to the start time. The last column is −1 when the progress is unknown.
        QTest::newRow("codex without hand-off") << run(u"app"_s, LongRunSummary::Source::Codex) << u"app · Codex"_s
                                                << u"running since 16:10"_s << QString() << -1;
        // An empty project leaves only the source in the headline, with no separator in front.
        LongRunSummary noProject = run({});
        QTest::newRow("no project") << noProject << u"Claude Code"_s << u"running since 16:10"_s << QString() << -1;
        // A goal takes the headline, and the project moves under the bar. Progress and finish time
        // replace the start time in the detail.
        LongRunSummary full = run(u"kolvexa"_s);
        full.goal = u"Ship the saved cards"_s;
        full.progress = 40;
        full.eta = eta;
        QTest::newRow("goal, progress and finish")
            << full << u"Ship the saved cards"_s << u"about 40% · done around 19:30"_s << u"kolvexa"_s << 40;
        LongRunSummary progressOnly = run(u"kolvexa"_s);
        // Zero is a known progress and must not be treated like a missing one: the detail says
        // "about 0%" and the bar is not dashed.
        progressOnly.progress = 0;
        QTest::newRow("progress only") << progressOnly << u"kolvexa · Claude Code"_s << u"about 0%"_s << QString() << 0;
    }

    void feierabendRunRowShouldSayWhatItKnows()
    {
        // The fetched value hides the helper function run() inside this test.
        QFETCH(LongRunSummary, run);
        QFETCH(QString, headline);
        QFETCH(QString, detail);
        QFETCH(QString, project);
        QFETCH(int, progress);

        Rig rig;
        int contents = 0;
        FeierabendContent content;
        content.running = { run };
        rig.overlay.present(std::nullopt, {}, {}, feierabend(1, &contents, &content));
        auto *model = qobject_cast<FeierabendModel *>(rig.host.model());
        QVERIFY(model);
        // value(0) gives an empty map if there is no row, so the comparisons fail instead of the
        // program crashing.
        const QVariantMap row = model->running().value(0).toMap();
        QCOMPARE(row.value(u"headline"_s).toString(), headline);
        QCOMPARE(row.value(u"detail"_s).toString(), detail);
        QCOMPARE(row.value(u"project"_s).toString(), project);
        QCOMPARE(row.value(u"progress"_s).toInt(), progress);
        QCOMPARE(rig.text(u"runHeadline"_s), headline);
        // Without a progress the bar is a dashed outline; 0 % still shows a dot as wide as it is high.
        QCOMPARE(rig.shows(u"progressUnknown"_s), progress < 0);
        if (progress == 0)
            QCOMPARE(rig.item(u"progressFill"_s)->width(), 6.0);
    }

    void feierabendShouldReloadAtMostOnceInFourSeconds()
    {
        Rig rig;
        int contents = 0;
        FeierabendContent content;
        rig.overlay.present(std::nullopt, {}, {}, feierabend(1, &contents, &content));
        auto *model = qobject_cast<FeierabendModel *>(rig.host.model());
        QVERIFY(model);
        QSignalSpy changed(model, &FeierabendModel::contentChanged);
        // Both displays ask when they come on screen: one gathering.
        QTRY_COMPARE(contents, 1);

        const QString shown = rig.text(u"feierabendTime"_s);
        QCOMPARE(shown, model->time());
        // Half of the four seconds have passed, so this reload gathers nothing.
        rig.clock.advance(2000);
        model->reload();
        QCOMPARE(contents, 1);
        // The header's clock moves on with a reload, even one the guard skips.
        rig.clock.set(rig.clock.now().addSecs(60));
        model->reload();
        // Setting the clock a minute ahead does not count towards the four seconds; only advance()
        // does.
        QCOMPARE(contents, 1);
        QVERIFY(rig.text(u"feierabendTime"_s) != shown);
        QCOMPARE(rig.text(u"feierabendTime"_s), model->time());
        // Now 2000 + 2000 ms have passed since the first gathering. The wait ends at exactly four
        // seconds, and the reloads skipped in between have not started it anew.
        rig.clock.advance(2000);
        model->reload();
        QCOMPARE(contents, 2);
        QVERIFY(changed.isEmpty()); // the same content notifies nobody

        // A wall clock set back an hour does not hold the next reload back.
        rig.clock.set(rig.clock.now().addSecs(-3600));
        rig.clock.advance(4000);
        // The content action reads this variable when it is called, so the next gathering finds a
        // difference and the change is announced once.
        content.writing = 1;
        model->reload();
        QCOMPARE(contents, 3);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(model->writing(), 1);
    }

    void feierabendScanEndingAfterTheScreenShouldChangeNothing()
    {
        Rig rig;
        int contents = 0;
        FeierabendContent content;
        // One semaphore holds the scan in its worker thread, the other reports that it got past
        // the hold. Both are locals used by that thread, so the test must not end before the
        // thread is done with them.
        QSemaphore scanning;
        QSemaphore done;
        // Made with a bare new because the test deletes it in the middle of a scan.
        auto *model = new FeierabendModel(
            feierabend(1, &contents, &content), ScreenContext { &rig.texts, rig.state.get(), nullptr }, [&] {
                scanning.acquire();
                done.release();
                return QSet<QString> { u"claude"_s };
            });
        model->reload();
        // The scan is still held here, so the destructor must return without waiting for it;
        // waiting would block for ever, as the release comes afterwards.
        delete model;

        scanning.release();
        // The order matters: first the scan has passed the hold, then the pool has finished its
        // task, and then events run that could carry the result to the model. Only after that does
        // a count of zero mean that the late result was dropped.
        done.acquire();
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        QCOMPARE(contents, 0);
    }

    void whyPromptShouldWalkThroughItsPhases_data()
    {
        QTest::addColumn<WhyOutcome>("outcome");
        QTest::addColumn<int>("jokers");
        QTest::addColumn<QString>("phase");
        QTest::addColumn<QStringList>("shown");

        // What a refused user can still do while jokers are left. The lists name items from top to
        // bottom, as the test measures the last one against the window's lower edge.
        const QStringList jokerRow { u"jokerRow"_s, u"whyJoker"_s, u"whyEmergency"_s };
        QTest::newRow("allowed") << WhyOutcome(WhyVerdict { true, 15, u"Viel Spaß beim Kurs."_s }) << 1 << u"allowed"_s
                                 << QStringList { u"replyBubble"_s, u"allowedLine"_s, u"goButton"_s };
        // The model's line breaks shrink to blanks: its reply cannot push the buttons off the screen.
        QTest::newRow("allowed, reply over many lines")
            << WhyOutcome(WhyVerdict { true, 15, u"Ja."_s + QString(40, u'\n') + u"Viel  Spaß\n\nbeim Kurs."_s }) << 1
            << u"allowed"_s << QStringList { u"replyBubble"_s, u"allowedLine"_s, u"goButton"_s };
        QTest::newRow("denied") << WhyOutcome(WhyVerdict { false, 10, u"Das hat bis morgen Zeit."_s }) << 2
                                << u"denied"_s << (QStringList { u"replyBubble"_s } + jokerRow);
        // Without jokers the row and its button go, but the emergency stays open.
        QTest::newRow("denied without jokers") << WhyOutcome(WhyVerdict { false, 10, u"Morgen."_s }) << 0 << u"denied"_s
                                               << QStringList { u"replyBubble"_s, u"whyEmergency"_s };
        // Having no provider and a failed request end in the same phase with the same items, so
        // the user can go on without a language model.
        QTest::newRow("no provider") << WhyOutcome(WhyNoProvider {}) << 1 << u"fallback"_s
                                     << (QStringList { u"fallbackText"_s } + jokerRow);
        QTest::newRow("failed") << WhyOutcome(WhyFailed {}) << 1 << u"fallback"_s
                                << (QStringList { u"fallbackText"_s } + jokerRow);
    }

    void whyPromptShouldWalkThroughItsPhases()
    {
        QFETCH(WhyOutcome, outcome);
        QFETCH(int, jokers);
        QFETCH(QString, phase);
        QFETCH(QStringList, shown);

        Rig rig;
        Gate gate;
        QList<std::pair<QString, int>> allowed;
        Screen::WhyPrompt screen;
        screen.jokersRemaining = jokers;
        // The outcome is copied into the lambda and handed to a coroutine that waits at the gate,
        // which holds the screen in its thinking phase as long as the test needs.
        screen.actions.ask = [&gate, outcome](const QString &) { return answerWhenOpened(&gate, outcome); };
        screen.actions.allow = [&](const QString &reason, int minutes) {
            allowed.append({ reason, minutes });
            rig.overlay.hide();
        };
        screen.actions.close = [&] { rig.overlay.hide(); };
        rig.overlay.present(
            600, [&] { rig.overlay.hide(); }, {}, screen);
        // The row's name becomes part of the picture's name: "denied without jokers" is saved as
        // why-denied-without-jokers.
        const QString name = QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-');
        rig.picture(u"why-asking"_s);

        // Two characters with blanks around them do not send.
        rig.item(u"whyField"_s)->setProperty("text", u"  ab "_s);
        // The blanks around it do not count, which leaves two characters, one short of the limit.
        // The text is typed on the first display and the button checked on the second.
        QVERIFY(!rig.item(u"askButton"_s, 1)->isEnabled());
        rig.item(u"whyField"_s)->setProperty("text", u"Kurs"_s);
        QVERIFY(rig.item(u"askButton"_s, 1)->isEnabled());
        rig.click(u"askButton"_s, 1);
        QVERIFY(rig.shows(u"thinkingRow"_s, 0));
        // While the answer is awaited the question can no longer be changed.
        QVERIFY(!rig.item(u"whyField"_s)->isEnabled());
        rig.picture(u"why-thinking"_s);

        Q_EMIT gate.opened();
        // Opening the gate resumes the coroutine, but the model may take the answer up in a later
        // event, so the phase is waited for.
        QTRY_COMPARE(rig.host.model()->property("phase").toString(), phase);
        for (int window : { 0, 1 }) {
            for (const QString &item : shown)
                QVERIFY2(rig.shows(item, window), qPrintable(item));
        }
        if (jokers == 0)
            QVERIFY(!rig.shows(u"whyJoker"_s));
        if (const auto *verdict = std::get_if<WhyVerdict>(&outcome)) {
            // The forty line breaks become one blank, so the long row must read "Ja. Viel Spaß
            // beim Kurs."
            QCOMPARE(rig.host.model()->property("reply").toString(), verdict->reply.simplified());
            // The lower edge of the last item is mapped to the window, which proves that a long
            // reply has not pushed the buttons out of sight.
            const QQuickItem *last = rig.item(shown.last());
            QVERIFY(last->mapToScene(QPointF(0, last->height())).y() <= last->window()->height());
        }
        rig.picture(u"why-"_s + name);
        if (phase == u"allowed"_s) {
            rig.click(u"goButton"_s);
            // The action gets the typed reason and the minutes from the verdict, 15, and is called
            // once.
            QCOMPARE(allowed, (QList<std::pair<QString, int>> { { u"Kurs"_s, 15 } }));
        }
    }

    void whyPromptClosedWhileThinkingShouldIgnoreTheLateAnswer()
    {
        Rig rig;
        Gate gate;
        Screen::WhyPrompt screen;
        screen.actions.ask = [&gate](const QString &) {
            return answerWhenOpened(&gate, WhyVerdict { true, 30, u"Ok."_s });
        };
        screen.actions.close = [&] { rig.overlay.hide(); };
        rig.overlay.present(
            600, [&] { rig.overlay.hide(); }, {}, screen);
        // A guarded pointer turns null when the model is destroyed, which is what the test checks
        // below.
        QPointer<QObject> model = rig.host.model();
        rig.item(u"whyField"_s)->setProperty("text", u"Kurs lernen"_s);
        rig.click(u"askButton"_s);

        QTest::keyClick(rig.host.windows().first(), Qt::Key_Escape);
        QVERIFY(!rig.overlay.isShowing());
        // Objects marked with deleteLater() are not freed by ordinary event processing inside a
        // test function, so those deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!model);

        // The answer arrives after the screen and its model are gone.
        Q_EMIT gate.opened();
        // Gives a late answer the chance to be delivered. Nothing may touch the deleted model or
        // bring the overlay back.
        QCoreApplication::processEvents();
        QVERIFY(!rig.overlay.isShowing());
    }
};

} // namespace tst_screens

// Written out instead of QTEST_MAIN because the platform and its display file have to be in the
// environment before the application object reads them.
int main(int argc, char **argv)
{
    ScreenRig::useTwoDisplays();
    QGuiApplication app(argc, argv);
    tst_screens::ScreensTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_screens.moc"
