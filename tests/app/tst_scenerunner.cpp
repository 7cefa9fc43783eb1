/*
 * Runs scene words such as "settings:data" or "done:vertrieb" through a SceneRunner and checks
 * what they change in the window model, the app state and the services behind it. Each test builds
 * its own harness from command line switches, so nothing carries over from one test to the next.
 * Within a test the words run one after another on the same state, and the later ones meet what
 * the earlier ones left. The last two tests repeat such words with one of the two switches left
 * out, to show which scenes then do nothing.
 */
#include "SceneRunner.h"
#include "TickHarness.h"
#include "pill/StatusPillController.h"
#include "pill/StatusPillModel.h"
#include "shell/MainWindowModel.h"
#include "sidebar/SidebarController.h"
#include "sidebar/SidebarUIState.h"
#include "state/AppState.h"
#include "weather/WeatherService.h"

#include <QGuiApplication>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_scenerunner {

using namespace std::chrono_literals;

namespace {

const QStringList sampleRun { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s };
const QStringList dryRun { u"-kolvexaDryRun"_s, u"yes"_s };

// The services of a run with the given switches, started, with a scene runner that doesn't make
// the test wait for its delayed parts.
struct SceneHarness
{
    // The two 50 ms pauses are what the delayed parts wait for, so a test that checks them needs
    // only a short wait. The services start once the runner is already bound to them.
    explicit SceneHarness(const QStringList &arguments)
        : harness(arguments)
        , runner(*harness.services, { 50ms, 50ms })
    {
        harness.services->start();
    }
    // Runs before the members are destroyed, so the services shut down while the runner and the
    // harness still exist.
    ~SceneHarness() { harness.services->shutDown(); }

    AppState &state() { return harness.services->state(); }
    MainWindowModel &model() { return harness.services->windowModel(); }
    // Null when the plan has no item with this id. The pointer leads into the plan's own list,
    // which a scene may change, so the tests look the item up afresh after each word and don't
    // keep it.
    const PlanItem *item(const QString &id)
    {
        const QList<PlanItem> &items = state().plan().items;
        const auto found = std::find_if(items.begin(), items.end(), [&](const PlanItem &i) { return i.id == id; });
        return found == items.end() ? nullptr : &*found;
    }

    // Must stay above the runner: members are built in this order, and the runner is built from
    // this harness's services. In reverse, the runner goes first.
    TickHarness harness;
    SceneRunner runner;
};

} // namespace

class TestSceneRunner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt derives settings and standard paths from these names, so they are set before the first
    // harness is built.
    void initTestCase()
    {
        QCoreApplication::setOrganizationName(u"Kolvexa"_s);
        QCoreApplication::setApplicationName(u"Kolvexa"_s);
    }

    // The first column is the word to run, the others are the window's state expected after it.
    // "general", "overview" and an empty text stand in the rows whose scene leaves that value
    // alone.
    void shouldPutTheWindowIntoTheScene_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("bugReport");
        QTest::addColumn<QString>("sourceInfo");
        QTest::addColumn<QString>("eventDetails");
        QTest::addColumn<QString>("routinesTab");

        // Each scene starts from the week pane with the popover of the source "yarvo" open.
        QTest::newRow("settings section") << "settings:data"
                                          << "settings"
                                          << "data" << false << "yarvo"
                                          << ""
                                          << "overview";
        // An unknown section is turned down as a whole: the pane stays on the week and doesn't
        // even move to the settings.
        QTest::newRow("unknown settings section") << "settings:unknown"
                                                  << "week"
                                                  << "general" << false << "yarvo"
                                                  << ""
                                                  << "overview";
        QTest::newRow("bug report") << "bugReport"
                                    << "settings"
                                    << "about" << true << "yarvo"
                                    << ""
                                    << "overview";
        QTest::newRow("source info") << "source:google"
                                     << "today"
                                     << "general" << false << "google"
                                     << ""
                                     << "overview";
        // Unlike an unknown section, an unknown source still takes effect: the window goes to
        // today and the open popover closes.
        QTest::newRow("no such source") << "source:bogus"
                                        << "today"
                                        << "general" << false << ""
                                        << ""
                                        << "overview";
        QTest::newRow("event details") << "event:content"
                                       << "today"
                                       << "general" << false << "yarvo"
                                       << "content"
                                       << "overview";
        QTest::newRow("routines list") << "routines:list"
                                       << "routines"
                                       << "general" << false << "yarvo"
                                       << ""
                                       << "routines";
        // The pane is the week already, so this row shows that the scene leaves everything else as
        // it was.
        QTest::newRow("week") << "week"
                              << "week"
                              << "general" << false << "yarvo"
                              << ""
                              << "overview";
        // Scene words are case-sensitive: with a capital S nothing changes.
        QTest::newRow("no scene") << "Settings:data"
                                  << "week"
                                  << "general" << false << "yarvo"
                                  << ""
                                  << "overview";
    }

    void shouldPutTheWindowIntoTheScene()
    {
        QFETCH(QString, word);
        QFETCH(QString, pane);
        QFETCH(QString, section);
        QFETCH(bool, bugReport);
        QFETCH(QString, sourceInfo);
        QFETCH(QString, eventDetails);
        QFETCH(QString, routinesTab);
        // given
        SceneHarness scene(sampleRun);
        // Neither value is what a fresh window has, so a scene that moves to today or closes the
        // popover can be told from one that does nothing.
        scene.model().setPane(DayView::Destination::Week);
        scene.model().setSourceInfo(ItemSource::Yarvo);
        // when
        scene.runner.run(word);
        // then
        QCOMPARE(scene.model().paneName(), pane);
        QCOMPARE(scene.model().settingsSectionName(), section);
        QCOMPARE(scene.model().bugReportOpen(), bugReport);
        QCOMPARE(scene.model().sourceInfoName(), sourceInfo);
        QCOMPARE(scene.model().eventDetailsIDText(), eventDetails);
        QCOMPARE(scene.model().routinesTabName(), routinesTab);
    }

    void shouldActOnTheSampleDay()
    {
        SceneHarness scene(sampleRun);

        scene.runner.run(u"done:vertrieb"_s);
        QCOMPARE(scene.item(u"vertrieb"_s)->status, ItemStatus::Done);
        // The same word a second time takes the mark back.
        scene.runner.run(u"done:vertrieb"_s);
        QCOMPARE(scene.item(u"vertrieb"_s)->status, ItemStatus::Open);

        // The last part is a length in minutes, while the plan keeps seconds: 45 becomes 2700.
        scene.runner.run(u"startNow:quesk:45"_s);
        QCOMPARE(scene.item(u"quesk"_s)->start, scene.state().now());
        QCOMPARE(scene.item(u"quesk"_s)->duration, 45 * 60.0);

        scene.runner.run(u"dock:left"_s);
        QCOMPARE(scene.state().settings().sidebarEdge, SidebarEdge::Left);
        QCOMPARE(scene.harness.services->sidebar().edge(), SidebarEdge::Left);

        SidebarUIState &sidebar = scene.harness.services->sidebarState();
        scene.runner.run(u"segment:quesk"_s);
        QCOMPARE(sidebar.pinnedSegmentID(), u"quesk"_s);
        scene.runner.run(u"detail:vertrieb"_s);
        QCOMPARE(sidebar.detail()->pinnedID(), u"vertrieb"_s);
        scene.runner.run(u"overdue"_s);
        QVERIFY(sidebar.overdueListOpen());
        QVERIFY(!sidebar.listShowsUndated());

        // The preview holds the pill unfolded from the first coming block on.
        StatusPillController &pill = scene.harness.services->pill();
        // A copy, so it stays valid whatever happens to the plan. value(0) gives a default item on
        // an empty plan where at(0) would assert.
        const PlanItem first = scene.state().plan().items.value(0);
        scene.runner.run(u"pill:open"_s);
        pill.show({ StatusPillContent::Upcoming { BannerInfo { first, 5 } } }, {});
        QVERIFY(pill.model().expanded());
        QCOMPARE(pill.model().itemID(), first.id);

        // The weather's words reach the weather service: the sample's weather and pinned details.
        WeatherService &weather = scene.harness.services->weather();
        scene.runner.run(u"weather:95"_s);
        QCOMPARE(weather.sampleCode(), 95);
        scene.runner.run(u"weather:details"_s);
        QVERIFY(weather.detailsPinned());
        QCOMPARE(weather.place()->name, u"Berlin, Deutschland"_s);

        // Comes last because it clears the items that the steps above work on.
        scene.runner.run(u"empty"_s);
        QVERIFY(scene.state().plan().items.isEmpty());
        QVERIFY(scene.state().reminders().isEmpty());
    }

    void shouldInstallTheOtherSampleDays()
    {
        SceneHarness scene(sampleRun);

        scene.runner.run(u"sick:richtig:frei"_s);
        QVERIFY(scene.state().health().status.isSick());
        QCOMPARE(scene.state().health().status.severity, SickSeverity::Heavy);
        // Compared with an optional that holds false, so an empty one would fail here too.
        QCOMPARE(scene.state().health().canWork, std::optional(false));

        scene.runner.run(u"dense:undated"_s);
        QCOMPARE(scene.state().openTasks().size(), 7);
        QVERIFY(scene.harness.services->sidebarState().listShowsUndated());
        QCOMPARE(scene.state().reminders().size(), 1);

        scene.runner.run(u"routines"_s);
        QCOMPARE(scene.state().routines().size(), 5);
        QVERIFY(!scene.state().history().isEmpty());
    }

    void shouldRunTheDelayedPartAfterThePause()
    {
        SceneHarness scene(sampleRun);
        scene.model().setPane(DayView::Destination::Week);

        // today's check-in is forgotten at once and given again later
        scene.runner.run(u"checkInNow"_s);
        // No event loop turns between the word and this check, so the delayed part can't have run
        // yet. The QTRY check below turns it.
        QVERIFY(!scene.state().checkIn());
        QCOMPARE(scene.model().pane(), DayView::Destination::Today);
        QTRY_VERIFY(scene.state().checkIn().has_value());

        // the dense day is shown as installed before it is rearranged
        scene.runner.run(u"dense:reorder"_s);
        const auto installedRun = scene.state().lastPlannerRun();
        // The scene sets the time two minutes past the planner's last run: a run at 10:40 gives
        // 10:42. A later planner run then shows as a changed time.
        QCOMPARE(scene.state().now(), scene.state().lastPlannerRun()->addSecs(120));
        QTRY_VERIFY(scene.state().lastPlannerRun() != installedRun);

        scene.runner.run(u"dense:tidy"_s);
        const auto lateRun = scene.state().lastPlannerRun();
        QCOMPARE(scene.state().now(), lateRun->addSecs(120));
        QTRY_VERIFY(scene.state().lastPlannerRun() != lateRun);
    }

    void shouldLeaveTheSampleScenesToSampleMode()
    {
        // given a dry run on the user's own data
        SceneHarness scene(dryRun);
        const StoredState before = scene.state().snapshot();
        // when
        for (const QString &word : { u"dense:undated"_s, u"empty"_s, u"dock:left"_s, u"sick:richtig:frei"_s })
            scene.runner.run(word);
        // Shows that the runner does act in this mode, so the unchanged snapshot comes from the
        // sample scenes being held back. The pane isn't part of the snapshot.
        scene.runner.run(u"week"_s);
        // then only the pane moved
        QCOMPARE(scene.state().snapshot(), before);
        QCOMPARE(scene.model().pane(), DayView::Destination::Week);
    }

    void shouldDoNothingOutsideADryRun()
    {
        // given
        SceneHarness scene({ u"-kolvexaSampleData"_s, u"yes"_s });
        const StoredState before = scene.state().snapshot();
        // when
        for (const QString &word :
            { u"week"_s, u"checkInNow"_s, u"settings:data"_s, u"bugReport"_s, u"event:x"_s, u"source:google"_s })
            scene.runner.run(word);
        // Four times the runner's pause, so a delayed part of "checkInNow" would have shown by
        // now.
        QTest::qWait(200);
        // then
        QCOMPARE(scene.state().snapshot(), before);
        QCOMPARE(scene.model().pane(), DayView::Destination::Today);
        QVERIFY(!scene.model().bugReportOpen());
        QVERIFY(!scene.model().sourceInfo());
    }
};

} // namespace tst_scenerunner

int main(int argc, char *argv[])
{
    // The application object must exist before the test runs and outlive it. The exit code is the
    // number of failed tests.
    QGuiApplication app(argc, argv);
    tst_scenerunner::TestSceneRunner test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_scenerunner.moc"
