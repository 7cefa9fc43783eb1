/*
 * Drives the check-in presenter through a real engine whose clock and idle time the tests set, and
 * checks what ends up on the overlay, in the presenter's nudge and in the app state. PresenterRig
 * builds the parts in the order they depend on each other. A test changes state, idle time or pane
 * through it and ticks the engine at a time of day, which reaches the presenter through the
 * userShowedUp callback. Changes that the presenter only watches need settle() before they can be
 * checked. The last test swaps the rig's own host for real overlay windows and saves a picture of
 * the ritual.
 */
#include "../../services/transitions/EngineRig.h"
#include "TestPaths.h"
#include "WindowSystemWaits.h"
#include "checkin/CheckInPresenter.h"
#include "kit/AmbientPolicy.h"
#include "kit/EngineObjects.h"
#include "kit/Motion.h"
#include "kit/Texts.h"
#include "screens/RitualModel.h"
#include "shell/MainWindowModel.h"
#include "shell/Navigation.h"
#include "transitions/OverlayWindows.h"

#include <QDir>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;

namespace tst_checkinpresenter {

namespace {

// The presenter on the real engine and overlay controller, at noon of a work day without a
// check-in, the user at the computer; the day window exists but is closed.
class PresenterRig
{
public:
    // Without a host, the tests read the screens from the rig's own one. A host passed in is only
    // pointed to, so it must be declared before the rig to outlive it. With `start` false the
    // presenter is built and receives the engine's calls but is never started.
    explicit PresenterRig(OverlayHost *host = nullptr, bool start = true)
    {
        EngineSetup setup;
        setup.start = false;
        setup.host = host;
        // The engine is built before the presenter it reports to, so the callback looks the member
        // up when it is called and does nothing while it is still null.
        setup.userShowedUp = [this] {
            if (presenter)
                presenter->userShowedUp();
        };
        rig = std::make_unique<EngineRig>(setup);
        windowModel = std::make_unique<MainWindowModel>(rig->defaults.get(), true);
        navigation = std::make_unique<Navigation>(*windowModel, rig->state.get());
        dayWindow.setObjectName(u"dayWindow"_s);
        // As the shell does for a closed day window.
        navigation->setOpenWindow([this] { dayWindow.show(); });
        // Plain pointers into the parts made above, which is why the presenter is built last. The
        // clock is the harness's, so quiet times are counted in test time and not in real time.
        CheckInPresenter::Options options;
        options.state = rig->state.get();
        options.clock = &rig->harness.clock;
        options.engine = rig->engine.get();
        options.overlay = rig->overlay.get();
        options.status = &rig->status;
        options.windowModel = windowModel.get();
        options.navigation = navigation.get();
        presenter = std::make_unique<CheckInPresenter>(options);
        if (start)
            presenter->start();
    }

    // One tick of the engine at that time of the day.
    void tick(const QString &clockTime, int seconds = 0) { rig->at(clockTime, seconds); }
    // A moment of the harness's day, without ticking the engine: for moving the clock alone and
    // for expected times. For example, at("12:10", 10) is ten seconds past ten past twelve.
    QDateTime at(const QString &clockTime, int seconds = 0) const
    {
        return rig->harness.day.at(clockTime).addSecs(seconds);
    }
    // Lets the presenter's queued watch run.
    static void settle() { QCoreApplication::processEvents(); }

    // Engine and host must agree: the engine presents a check-in and the host holds a ritual of
    // the check-in kind. The pointer is tested before its kind is read, as there may be no screen
    // or one of another type.
    bool ritualUp() const
    {
        return rig->presentedKind() == OverlayRequest::Kind::CheckIn && rig->host.as<Screen::Ritual>()
            && rig->host.as<Screen::Ritual>()->kind == Screen::Ritual::Kind::CheckIn;
    }
    // Asks for both a stored check-in and that none is needed any more, so one that does not count
    // for the current day does not pass.
    bool checkedInToday() const { return rig->state->checkIn() && !rig->state->needsCheckIn(); }
    const CheckInNudge &nudge() const { return presenter->nudge(); }

    // The order matters on the way down: members are destroyed in reverse, so the presenter goes
    // first, while the state, overlay and models it points to still exist, and the day window goes
    // last, after the navigation whose callback shows it.
    QWindow dayWindow;
    std::unique_ptr<EngineRig> rig;
    std::unique_ptr<MainWindowModel> windowModel;
    std::unique_ptr<Navigation> navigation;
    std::unique_ptr<CheckInPresenter> presenter;
};

// What is the case before the ritual could come: one value for each row of the first test, turned
// into state by its switch.
enum class Before {
    Nothing,
    NotStarted,
    IdleTwoMinutes,
    BackAfterTwoIdleMinutes,
    WorkEnded,
    EveningLock,
    PaneOnScreen,
    PaneInHiddenWindow,
    PaneInMinimizedWindow,
    CheckedIn,
    CheckInSwitchedOff,
};

// How the ritual ends: by its three buttons, by Escape, or by a change from outside that it has to
// follow.
enum class Way { Primary, Secondary, Adjust, Escape, PaneOpened, CheckedInElsewhere, SwitchedOff, HiddenElsewhere };

// Makes the folder first, because saving an image creates no directories.
QString pictureFolder()
{
    const QString folder = testScreensFolder();
    QDir().mkpath(folder);
    return folder;
}

} // namespace

// The full-screen check-in ritual: when it comes, what each way out leaves behind, and how long
// it stays away.
class TestCheckInPresenter : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Has to be set before the first window is created; pictures can then be grabbed without a
    // graphics card.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    // The idle rows stand on both sides of the edge: 120 seconds keep the ritual away, 119 let it
    // come. The pane rows show that having the form selected is not enough to hold the ritual
    // back; its window must also be on screen.
    void shouldPutTheRitualUpOnlyWhenNothingStandsInItsWay_data()
    {
        QTest::addColumn<Before>("before");
        QTest::addColumn<bool>("comes");
        QTest::newRow("the user at the computer") << Before::Nothing << true;
        QTest::newRow("not started") << Before::NotStarted << false;
        QTest::newRow("idle for two minutes") << Before::IdleTwoMinutes << false;
        QTest::newRow("back after two idle minutes") << Before::BackAfterTwoIdleMinutes << true;
        QTest::newRow("the check-out is up at the work end") << Before::WorkEnded << false;
        QTest::newRow("the evening lock holds") << Before::EveningLock << false;
        QTest::newRow("the check-in pane on screen") << Before::PaneOnScreen << false;
        QTest::newRow("the check-in pane in a closed window") << Before::PaneInHiddenWindow << true;
        QTest::newRow("the check-in pane in a minimized window") << Before::PaneInMinimizedWindow << true;
        QTest::newRow("checked in already") << Before::CheckedIn << false;
        QTest::newRow("daily check-in switched off") << Before::CheckInSwitchedOff << false;
    }

    void shouldPutTheRitualUpOnlyWhenNothingStandsInItsWay()
    {
        QFETCH(Before, before);
        QFETCH(bool, comes);
        PresenterRig rig(nullptr, before != Before::NotStarted);
        // Unless a case changes these two, the engine ticks at 12:00:05.
        QString time = u"12:00"_s;
        bool byTick = true;
        switch (before) {
        case Before::Nothing:
        case Before::NotStarted:
            break;
        case Before::IdleTwoMinutes:
            rig.rig->windows.idle = 120;
            break;
        case Before::BackAfterTwoIdleMinutes:
            // The tick at 11:59 lets the engine see the user away. At the next tick 119 seconds is
            // just below the edge, so the user counts as back.
            rig.rig->windows.idle = 120;
            rig.tick(u"11:59"_s);
            rig.rig->windows.idle = 119;
            break;
        case Before::WorkEnded:
            time = u"17:00"_s;
            break;
        case Before::EveningLock:
            // Set alone, without the tick's policy, which would lift it at noon.
            rig.rig->status.setLock(FeierabendStatus::Lock { 2, 2 });
            byTick = false;
            break;
        case Before::PaneOnScreen:
            rig.windowModel->setPane(DayView::Destination::CheckIn);
            rig.dayWindow.show();
            break;
        case Before::PaneInHiddenWindow:
            // The day window has not been shown, so the form is selected but nobody can see it.
            rig.windowModel->setPane(DayView::Destination::CheckIn);
            break;
        case Before::PaneInMinimizedWindow:
            rig.windowModel->setPane(DayView::Destination::CheckIn);
            rig.dayWindow.showMinimized();
            break;
        case Before::CheckedIn:
            rig.rig->state->checkInNow();
            break;
        case Before::CheckInSwitchedOff: {
            DaySettings settings = rig.rig->state->settings();
            settings.dailyCheckIn = false;
            rig.rig->state->setSettings(settings);
            break;
        }
        }
        // Lets the preparation's own changes reach the presenter before the spy is attached, so
        // that the count below covers only the tick or the direct call.
        PresenterRig::settle();
        QSignalSpy changed(rig.presenter.get(), &CheckInPresenter::nudgeChanged);

        if (byTick)
            rig.tick(time, 5);
        else
            rig.presenter->userShowedUp();

        // Screen, nudge and signal have to tell the same story: one change when the ritual comes,
        // and no signal at all when it does not.
        QCOMPARE(rig.ritualUp(), comes);
        QCOMPARE(rig.nudge().visible, comes);
        QCOMPARE(changed.count(), comes ? 1 : 0);
        if (comes) {
            // With all three buttons.
            const auto *ritual = rig.rig->host.as<Screen::Ritual>();
            QVERIFY(ritual->primary && ritual->secondary && ritual->adjust);
            QVERIFY(!ritual->praise);
            QVERIFY(!rig.rig->host.clock->hasTotal());
        }
    }

    // `quiet` means the ritual was put off and may return later. A check-in or switching the
    // feature off settles the matter, so those rows expect no quiet time. `onTheForm` is about the
    // selected pane only, not about whether its window is visible.
    void shouldLeaveTheRitualTheWayTheUserChose_data()
    {
        QTest::addColumn<Way>("way");
        QTest::addColumn<bool>("quiet");
        QTest::addColumn<bool>("checkedIn");
        QTest::addColumn<bool>("onTheForm");
        QTest::newRow("primary: checked in") << Way::Primary << false << true << false;
        QTest::newRow("secondary: later") << Way::Secondary << true << false << false;
        QTest::newRow("adjust: to the form") << Way::Adjust << true << false << true;
        QTest::newRow("escape") << Way::Escape << true << false << false;
        QTest::newRow("the form opened by other means") << Way::PaneOpened << true << false << true;
        QTest::newRow("checked in elsewhere") << Way::CheckedInElsewhere << false << true << false;
        QTest::newRow("daily check-in switched off") << Way::SwitchedOff << false << false << false;
        QTest::newRow("the overlay hidden from elsewhere") << Way::HiddenElsewhere << true << false << false;
    }

    void shouldLeaveTheRitualTheWayTheUserChose()
    {
        QFETCH(Way, way);
        QFETCH(bool, quiet);
        QFETCH(bool, checkedIn);
        QFETCH(bool, onTheForm);
        PresenterRig rig;
        rig.tick(u"12:00"_s, 5);
        QVERIFY(rig.ritualUp());
        // A copy, as the views call them: the action closes the screen that holds it.
        const Screen::Ritual ritual = *rig.rig->host.as<Screen::Ritual>();
        // Moves the clock without a tick. The ritual came at 12:00:05 and is left at 12:01, so a
        // quiet time of ten minutes must end at 12:11:00; 12:10:05 would mean it was counted from
        // the showing.
        rig.rig->harness.clock.set(rig.at(u"12:01"_s));

        switch (way) {
        case Way::Primary:
            ritual.primary();
            break;
        case Way::Secondary:
            ritual.secondary();
            break;
        case Way::Adjust:
            ritual.adjust();
            break;
        case Way::Escape:
            rig.rig->host.escape();
            break;
        case Way::PaneOpened:
            // The day window is still closed here. Selecting the form takes a ritual down that is
            // already up, although a form selected earlier in a closed window does not stop one
            // from coming.
            rig.windowModel->setPane(DayView::Destination::CheckIn);
            break;
        case Way::CheckedInElsewhere:
            rig.rig->state->checkInNow();
            break;
        case Way::SwitchedOff: {
            DaySettings settings = rig.rig->state->settings();
            settings.dailyCheckIn = false;
            rig.rig->state->setSettings(settings);
            break;
        }
        case Way::HiddenElsewhere:
            // Goes past the presenter straight to the overlay; the result must be the same as for
            // Escape, a ritual that is put off.
            rig.rig->overlay->hide();
            break;
        }
        // Changes from outside are noticed in the presenter's queued watch, so without this the
        // checks would run before it has reacted.
        PresenterRig::settle();

        QVERIFY(!rig.rig->engine->presented());
        QVERIFY(!rig.rig->host.screen);
        QVERIFY(!rig.nudge().visible);
        QCOMPARE(rig.nudge().quietUntil, quiet ? std::optional(rig.at(u"12:11"_s)) : std::nullopt);
        QCOMPARE(rig.checkedInToday(), checkedIn);
        QCOMPARE(rig.windowModel->pane() == DayView::Destination::CheckIn, onTheForm);
        // The adjust button brings the day window up on the form.
        QCOMPARE(rig.dayWindow.isVisible(), way == Way::Adjust);
    }

    // One timeline through coming, being put off, coming back and being answered. The nudge
    // signals add up along it: 1 when up, 2 when put off, 3 when up again, while the host counts
    // only the two showings.
    void shouldComeOnceAndBackOnlyAfterTheQuietTime()
    {
        PresenterRig rig;
        QSignalSpy changed(rig.presenter.get(), &CheckInPresenter::nudgeChanged);
        rig.tick(u"12:00"_s);
        // Up once, however many ticks find the user there; a second start changes nothing.
        rig.presenter->start();
        rig.tick(u"12:00"_s, 5);
        rig.tick(u"12:00"_s, 10);
        QCOMPARE(rig.rig->host.shows, 1);
        QCOMPARE(changed.count(), 1);

        // Put off at 12:00:10: quiet until 12:10:10, by the presenter's clock.
        PlainAction(rig.rig->host.as<Screen::Ritual>()->secondary)();
        QCOMPARE(changed.count(), 2);
        rig.tick(u"12:05"_s);
        // The last second of the quiet time, which ends at 12:10:10.
        rig.tick(u"12:10"_s, 9);
        QVERIFY(!rig.ritualUp());
        QCOMPARE(rig.rig->host.shows, 1);

        // A quiet time equal to now has passed.
        rig.tick(u"12:10"_s, 10);
        QVERIFY(rig.ritualUp());
        QCOMPARE(rig.rig->host.shows, 2);
        QCOMPARE(changed.count(), 3);

        // Answered: gone for the day.
        PlainAction(rig.rig->host.as<Screen::Ritual>()->primary)();
        // Twenty minutes after the second showing, so no quiet time could still hold the ritual
        // back; only the check-in does.
        rig.tick(u"12:30"_s);
        QVERIFY(!rig.ritualUp());
        QCOMPARE(rig.rig->host.shows, 2);
        QVERIFY(!rig.nudge().quietUntil);
    }

    void shouldDrawTheRitualOnTheOverlayWindows()
    {
        // Given the overlay windows on an engine with the views.
        Texts texts { QLocale(u"en"_s) };
        // Declaration order is lifetime here: texts, motion and ambient outlive the engine that is
        // handed pointers to them, the engine outlives the overlay windows, and those outlive the
        // rig.
        Motion motion { nullptr };
        AmbientPolicy ambient { nullptr, nullptr };
        QQmlEngine engine;
        motion.setReduceMotion(true);
        EngineObjects::of(engine).set(&texts).set(&motion).set(&ambient);
        engine.addImportPath(u"qrc:/qt/qml"_s);
        FakeWindowSystem screens;
        OverlayWindows host(screens);
        host.setEngine(&engine);
        PresenterRig rig(&host);

        // When the user shows up.
        rig.tick(u"12:00"_s);

        // Then every screen shows the check-in ritual with its three actions.
        QCOMPARE(host.windows().size(), QGuiApplication::screens().size());
        QQuickWindow *window = host.windows().first();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        // The cast gives null for a model of another type, so this also checks which screen is up.
        auto *model = qobject_cast<RitualModel *>(host.model());
        QVERIFY(model);
        QVERIFY(model->checkIn());
        QVERIFY(!model->primaryLabel().isEmpty());
        QVERIFY(!model->secondaryLabel().isEmpty());
        QVERIFY(!model->adjustLabel().isEmpty());
        window->grabWindow().save(QDir(pictureFolder()).filePath(u"checkin-ritual.png"_s));

        // When its primary button is pressed, the check-in is made and the windows go.
        model->primary();
        // No events are run in between: the check-in, the closing of the windows and the engine's
        // release of the overlay must be complete when primary() returns.
        QVERIFY(rig.checkedInToday());
        QVERIFY(host.windows().isEmpty());
        QVERIFY(!rig.rig->engine->presented());
    }
};

} // namespace tst_checkinpresenter

// Supplies main(). The include after it brings in the generated meta-object code, needed because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(tst_checkinpresenter::TestCheckInPresenter)
#include "tst_checkinpresenter.moc"
