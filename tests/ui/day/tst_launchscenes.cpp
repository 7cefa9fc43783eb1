#include "DayWindowFixture.h"
#include "ShellFixture.h"
#include "day/DayAsideModel.h"
#include "day/DayTimelineModel.h"
#include "day/DayViewModel.h"
#include "kit/Motion.h"
#include "pill/DetailCardModel.h"
#include "shell/MainWindowModel.h"
#include "sidebar/SidebarController.h"
#include "sidebar/SidebarUIState.h"
#include "state/AppState.h"

#include <QDir>
#include <QGuiApplication>
#include <QQuickWindow>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

namespace tst_launchscenes {

namespace {

// A scene lays its day out at its own time of day, but writes that time only into the state: the
// program's clock tick, every 30 seconds, sets the state's time from the program's clock again. So
// the program starts with its clock at the scene's time (`clock`, "hh:mm"); started on the real
// time, a tick that fell between the start and the checks would move the day to the wall clock,
// and with it the timelines, the overdue tasks and the items that a card may show.
std::unique_ptr<Shell> startShell(const QString &scenes, const QString &clock)
{
    QStringList arguments { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s, u"-kolvexaClock"_s,
        clock };
    if (!scenes.isEmpty())
        arguments << u"-kolvexaScene"_s << scenes;
    return ShellFixture::start(arguments);
}

// Blocks that a scene moved glide to their places; the picture is taken once nothing moves.
bool waitUntilStill(QQuickWindow *window)
{
    int frames = 0;
    const auto counting = QObject::connect(window, &QQuickWindow::frameSwapped, window, [&frames] { ++frames; });
    bool still = false;
    for (int attempt = 0; attempt < 50 && !still; ++attempt) {
        frames = 0;
        QTest::qWait(200);
        still = frames == 0;
    }
    QObject::disconnect(counting);
    return still;
}

// The program with its sidebar pinned wide, as the sidebar's scenes show it, once the sidebar
// stands still; none when its panel did not come. Its clock starts at the scene's time, as in
// startShell.
std::unique_ptr<Shell> startPinnedWide(const QString &scenes, const QString &clock)
{
    auto shell = ShellFixture::start({ u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSampleData"_s, u"yes"_s,
        u"-kolvexaClock"_s, clock, u"-kolvexaSidebarPinnedWide"_s, u"yes"_s, u"-kolvexaScene"_s, scenes });
    if (!shell)
        return nullptr;
    shell->services().motion().setReduceMotion(true);
    QQuickWindow *panel = shell->services().sidebarPanel();
    if (!panel || !QTest::qWaitForWindowExposed(panel, windowSystemWaitMs))
        return nullptr;
    if (!QTest::qWaitFor([&shell] { return !shell->services().sidebar().animating(); }))
        return nullptr;
    return shell;
}

int colours(const QImage &image)
{
    QSet<QRgb> seen;
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            seen.insert(image.pixel(x, y));
    return int(seen.size());
}

} // namespace

// The program started the way demonstrations and screenshots start it: a dry run with sample data
// and scene words, rendered offscreen, checked through the day window's models.
class TestLaunchScenes : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;

private Q_SLOTS:
    void initTestCase()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }

    void shouldShowTheSceneOfTheLaunchWords_data()
    {
        QTest::addColumn<QString>("scenes");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("nowText");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<bool>("conflicts");
        QTest::addColumn<QStringList>("overdue");
        QTest::addColumn<QString>("pose");

        // The sample's open tasks whose deadline was yesterday.
        const QStringList missed { u"o4"_s, u"o5"_s, u"o6"_s, u"o7"_s };
        // Twelve plan items and the two reminders; a lone semicolon names no scene.
        QTest::newRow("sample day") << ";"
                                    << "scene-sample"
                                    << "10:40" << 14 << false << missed << "arbeit";
        QTest::newRow("dense day") << "dense:reorder"
                                   << "scene-dense"
                                   << "07:40" << 14 << true << QStringList() << "";
        QTest::newRow("late dense day") << "dense:overdue"
                                        << "scene-dense-late"
                                        << "11:10" << 15 << true << QStringList { u"video"_s, u"dkb"_s } << "";
        QTest::newRow("sick day") << "sick:richtig:frei"
                                  << "scene-sick"
                                  << "08:10" << -1 << false << QStringList() << "krank";
        // The open tasks stay.
        QTest::newRow("empty day") << "empty"
                                   << "scene-empty"
                                   << "10:40" << 0 << false << missed << "";
        QTest::newRow("two words, empty pieces dropped") << "settings:data;;source:google"
                                                         << "scene-source"
                                                         << "10:40" << 14 << false << missed << "";
    }

    void shouldShowTheSceneOfTheLaunchWords()
    {
        QFETCH(QString, scenes);
        QFETCH(QString, picture);
        QFETCH(QString, nowText);
        QFETCH(int, blocks);
        QFETCH(bool, conflicts);
        QFETCH(QStringList, overdue);
        QFETCH(QString, pose);
        // when: the program's clock at the time the scene lays its day out
        const auto shell = startShell(scenes, nowText);
        QVERIFY(shell);
        // The pictures are taken still: the mascot stands.
        shell->services().motion().setReduceMotion(true);
        QQuickWindow *window = shell->dayWindow();
        QVERIFY(QTest::qWaitForWindowExposed(window, windowSystemWaitMs));
        // then
        // every word ran, in order: the last one shows the day pane again
        const MainWindowModel &model = shell->services().windowModel();
        QCOMPARE(model.pane(), DayView::Destination::Today);
        QCOMPARE(model.settingsSectionName(), scenes.contains(u"settings:"_s) ? u"data"_s : u"general"_s);
        QCOMPARE(model.sourceInfoName(), scenes.contains(u"source:"_s) ? u"google"_s : QString());
        using DayWindowFixture::DayWindowScene;
        auto *day = DayWindowScene::findIn<DayViewModel>(window->contentItem(), u"dayViewModel"_s);
        auto *timeline = DayWindowScene::findIn<DayTimelineModel>(window->contentItem(), u"timelineModel"_s);
        auto *aside = DayWindowScene::findIn<DayAsideModel>(window->contentItem(), u"asideModel"_s);
        QVERIFY(day && timeline && aside);
        QTRY_COMPARE(timeline->nowText(), nowText);
        if (blocks >= 0)
            QTRY_COMPARE(timeline->blocks()->count(), blocks);
        else
            QTRY_VERIFY(timeline->blocks()->count() > 0);
        QCOMPARE(day->conflictCount() > 0, conflicts);
        // The open card lists the overdue work as the sidebar counts it: the overdue blocks, then
        // the missed deadlines, the scene's overdue tasks among them.
        const StateView view = shell->services().state().view();
        QStringList listed;
        for (const PlanItem &item : view.overdueItems())
            listed.append(item.id);
        for (const OpenTask &task : view.missedDeadlineTasks())
            listed.append(task.id);
        QCOMPARE(aside->overdue()->keys(), listed.mid(0, 5));
        for (const QString &task : std::as_const(overdue))
            QVERIFY2(listed.contains(task), qPrintable(task));
        if (!pose.isEmpty())
            QCOMPARE(day->navPose(), pose);

        QVERIFY(waitUntilStill(window));
        const QImage image = window->grabWindow();
        QVERIFY(image.save(QDir(DayWindowFixture::pictureFolder()).filePath(picture + u".png"_s)));
        QVERIFY2(colours(image) > 8, qPrintable(u"only %1 colours"_s.arg(colours(image))));
    }

    void shouldDockThePinnedSidebarForTheSceneWords_data()
    {
        QTest::addColumn<QString>("scenes");
        QTest::addColumn<bool>("left");
        QTest::addColumn<QString>("picture");
        QTest::newRow("left") << "dock:left" << true << "scene-dock-left";
        QTest::newRow("back right") << "dock:left;dock:right" << false << "scene-dock-right";
    }

    void shouldDockThePinnedSidebarForTheSceneWords()
    {
        QFETCH(QString, scenes);
        QFETCH(bool, left);
        QFETCH(QString, picture);
        // The sample day's time.
        const auto shell = startPinnedWide(scenes, u"10:40"_s);
        QVERIFY(shell);
        SidebarController &sidebar = shell->services().sidebar();
        QQuickWindow *panel = shell->services().sidebarPanel();
        // Pinned wide at the scene's edge of the first display, the wide view alone showing.
        QVERIFY(sidebar.expanded());
        QCOMPARE(sidebar.edge(), left ? SidebarEdge::Left : SidebarEdge::Right);
        QCOMPARE(shell->services().sidebarState().dockedLeft(), left);
        const QRect display = QGuiApplication::primaryScreen()->geometry();
        QCOMPARE(panel->width(), int(SidebarController::expandedWidth));
        QCOMPARE(panel->height(), display.height());
        QCOMPARE(panel->x(), left ? display.left() : display.right() + 1 - panel->width());
        QVERIFY(sidebar.wideShown());
        QVERIFY(!sidebar.narrowShown());

        QVERIFY(waitUntilStill(panel));
        const QImage image = panel->grabWindow();
        QVERIFY(image.save(QDir(DayWindowFixture::pictureFolder()).filePath(picture + u".png"_s)));
    }
    // The sidebar's scenes, pinned wide: checked through its state and list model, each with a
    // picture of the panel.
    void shouldShowTheSidebarScenes_data()
    {
        QTest::addColumn<QString>("scenes");
        QTest::addColumn<bool>("undated");
        QTest::addColumn<QString>("segment");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("picture");
        // The scene's time: the sample day's, or the late dense day's.
        QTest::addColumn<QString>("clock");
        QTest::newRow("overdue") << "overdue" << false << ""
                                 << ""
                                 << "scene-overdue"
                                 << "10:40";
        QTest::newRow("dense overdue, a segment pinned") << "dense:overdue;segment:deep" << false << "deep"
                                                         << ""
                                                         << "scene-dense-overdue"
                                                         << "11:10";
        // The card's item, 11:00 to 12:00, lies in the sidebar's timeline only around the scene's
        // time; an item that leaves the timeline takes its card with it.
        QTest::newRow("dense undated, a detail card") << "dense:undated;detail:content" << true << ""
                                                      << "content"
                                                      << "scene-dense-undated"
                                                      << "11:10";
    }

    void shouldShowTheSidebarScenes()
    {
        QFETCH(QString, scenes);
        QFETCH(bool, undated);
        QFETCH(QString, segment);
        QFETCH(QString, detail);
        QFETCH(QString, picture);
        QFETCH(QString, clock);
        const auto shell = startPinnedWide(scenes, clock);
        QVERIFY(shell);
        SidebarUIState &state = shell->services().sidebarState();
        QQuickWindow *panel = shell->services().sidebarPanel();
        QVERIFY(shell->services().sidebar().wideShown());

        QVERIFY(state.overdueListOpen());
        QCOMPARE(state.listShowsUndated(), undated);
        auto *list = DayWindowFixture::DayWindowScene::findIn<QQuickItem>(panel->contentItem(), u"overdueList"_s);
        QVERIFY(list);
        QTRY_VERIFY(list->isVisible());
        auto *rows = DayWindowFixture::DayWindowScene::findIn<QObject>(panel->contentItem(), u"overdueListModel"_s);
        QVERIFY(rows);
        QCOMPARE(rows->property("undated").toBool(), undated);
        QVERIFY(rows->property("total").toInt() > 0);
        QCOMPARE(state.pinnedSegmentID().value_or(QString()), segment);
        QCOMPARE(state.detail()->pinnedIDText(), detail);

        QVERIFY(waitUntilStill(panel));
        const QImage image = panel->grabWindow();
        QVERIFY(image.save(QDir(DayWindowFixture::pictureFolder()).filePath(picture + u".png"_s)));
        QVERIFY2(colours(image) > 8, qPrintable(u"only %1 colours"_s.arg(colours(image))));
    }
};

} // namespace tst_launchscenes

KOLVEXA_SHELL_TEST_MAIN(tst_launchscenes::TestLaunchScenes)
#include "tst_launchscenes.moc"
