#include "ObjectSearch.h"
#include "ShellFixture.h"
#include "model/Goal.h"
#include "model/Routine.h"
#include "shell/MainWindowModel.h"
#include "weekly/GoalsSectionModel.h"
#include "weekly/RoutinesPaneModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_weeklylaunch {

namespace {

// Two goals and thirty routines: enough rows that the routines pane has a page to scroll.
QJsonObject weeklyLaunchState()
{
    QJsonArray goals;
    for (const QString &id : { u"goal-a"_s, u"goal-b"_s }) {
        Goal goal;
        goal.id = id;
        goal.title = u"Ziel "_s + id;
        goal.percent = 40;
        goals.append(goal.toJson());
    }
    QJsonArray routines;
    for (int i = 0; i < 30; ++i) {
        Routine routine;
        routine.id = u"routine-%1"_s.arg(i, 2, 10, QChar(u'0'));
        routine.title = u"Routine %1"_s.arg(i);
        routine.duration = 1800;
        routine.windowStart = 540;
        routine.windowEnd = 1020;
        routines.append(routine.toJson());
    }
    return { { u"settings"_s, QJsonObject { { u"onboardingDone"_s, true } } }, { u"goals"_s, goals },
        { u"routines"_s, routines } };
}

} // namespace

// The two launch switches of interface tests that reach into the routines pane, in the whole
// program: one opens a goal's editor when the goals come into view, the other scrolls the pane
// to a section or a routine a moment after it comes into view.
class TestWeeklyLaunch : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    std::unique_ptr<Shell> m_shell;

    QQuickItem *root() const { return m_shell->dayWindow()->contentItem(); }

    void startShell(const QStringList &switches, const QString &tab)
    {
        // No full-screen screen of the engine's: it would put the day window away beneath it.
        m_shell = ShellFixture::start(QStringList { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaSuppressOverlays"_s,
                                          u"yes"_s, u"-kolvexaInitialPane"_s, u"routines"_s }
            + switches);
        QVERIFY(m_shell);
        // Before the pane's first turn of the event loop, so it comes into view on that tab.
        m_shell->services().windowModel().setRoutinesTabName(tab);
        m_shell->dayWindow()->resize(1200, 700);
        QTRY_VERIFY(ObjectSearch::find<RoutinesPaneModel>(root(), u"routinesPaneModel"_s));
    }

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        QDir().mkpath(m_home.filePath(u"data/Kolvexa"_s));
        QFile file(m_home.filePath(u"data/Kolvexa/state.json"_s));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(weeklyLaunchState()).toJson());
    }
    void cleanup() { m_shell.reset(); }

    void theGoalNamedAtLaunchShouldOpenItsEditor_data()
    {
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("editing");
        QTest::newRow("a stored goal") << u"goal-b"_s << u"goal-b"_s;
        QTest::newRow("no goal has it") << u"goal-z"_s << QString();
    }

    void theGoalNamedAtLaunchShouldOpenItsEditor()
    {
        QFETCH(QString, goal);
        QFETCH(QString, editing);
        startShell({ u"-kolvexaEditGoal"_s, goal }, u"overview"_s);
        auto *section = ObjectSearch::find<GoalsSectionModel>(root(), u"goalsSectionModel"_s);
        QVERIFY(section);
        QTRY_COMPARE(section->editingID(), editing);
        QCOMPARE(section->editingNew(), false);
        QCOMPARE(ObjectSearch::find<QQuickItem>(root(), u"goalEditor"_s) != nullptr, !editing.isEmpty());

        // Closed, it opens again only when the goals come into view anew.
        section->close();
        m_shell->services().windowModel().setRoutinesTabName(u"routines"_s);
        QCOMPARE(section->editingID(), QString());
        m_shell->services().windowModel().setRoutinesTabName(u"overview"_s);
        QCOMPARE(section->editingID(), editing);
    }

    void theScrollTargetShouldComeToTheTop_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("target");
        // The item whose top ends at the top of the page, as far as the page scrolls; empty for
        // no scrolling.
        QTest::addColumn<QString>("item");
        QTest::newRow("a routine's row") << u"routines"_s << u"routine-12"_s << u"routineRow.routine-12"_s;
        QTest::newRow("the last routine, as far as it goes")
            << u"routines"_s << u"routine-29"_s << u"routineRow.routine-29"_s;
        QTest::newRow("the progress section") << u"overview"_s << u"progress"_s << u"progress"_s;
        QTest::newRow("a section of the other tab") << u"routines"_s << u"progress"_s << QString();
        QTest::newRow("nothing of that name") << u"routines"_s << u"routine-99"_s << QString();
    }

    void theScrollTargetShouldComeToTheTop()
    {
        QFETCH(QString, tab);
        QFETCH(QString, target);
        QFETCH(QString, item);
        startShell({ u"-kolvexaScrollTo"_s, target }, tab);
        auto *scroll = ObjectSearch::find<QQuickItem>(root(), u"routinesScroll"_s);
        auto *request = ObjectSearch::find<QObject>(root(), u"scrollRequest"_s);
        QVERIFY(scroll && request);
        QVERIFY(request->property("running").toBool());
        QCOMPARE(scroll->property("contentY").toDouble(), 0.0);
        QTRY_VERIFY_WITH_TIMEOUT(!request->property("running").toBool(), 20'000);
        if (item.isEmpty()) {
            QCOMPARE(scroll->property("contentY").toDouble(), 0.0);
            return;
        }
        auto *part = ObjectSearch::find<QQuickItem>(root(), item);
        QVERIFY(part);
        auto *page = scroll->property("contentItem").value<QQuickItem *>();
        const double top = part->mapToItem(page, QPointF(0, 0)).y();
        const double furthest = scroll->property("contentHeight").toDouble() - scroll->height();
        QVERIFY(top > 0);
        QVERIFY(furthest > 0);
        QCOMPARE(scroll->property("contentY").toDouble(), std::min(top, furthest));
    }

    void outsideADryRunNoTargetShouldBeTaken()
    {
        QSettings settings(m_home.filePath(u"defaults.ini"_s), QSettings::IniFormat);
        MainWindowModel real(&settings, false);
        real.setTestTargets(u"goal-a"_s, u"progress"_s);
        QCOMPARE(real.goalToEdit(), QString());
        QCOMPARE(real.scrollTarget(), QString());
        MainWindowModel dry(&settings, true);
        dry.setTestTargets(u"goal-a"_s, u"progress"_s);
        QCOMPARE(dry.goalToEdit(), u"goal-a"_s);
        QCOMPARE(dry.scrollTarget(), u"progress"_s);
    }
};

} // namespace tst_weeklylaunch

KOLVEXA_SHELL_TEST_MAIN(tst_weeklylaunch::TestWeeklyLaunch)
#include "tst_weeklylaunch.moc"
