#include "ObjectSearch.h"
#include "ShellFixture.h"
#include "WindowSystemWaits.h"
#include "shell/MainWindowModel.h"
#include "state/AppState.h"
#include "weekly/GoalEditorModel.h"
#include "weekly/GoalsSectionModel.h"
#include "weekly/ProgressSectionModel.h"
#include "weekly/RoutineEditorModel.h"
#include "weekly/RoutinesPaneModel.h"
#include "weekly/WeeklyReviewModel.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_weeklyshell {

// Routines and goals as a new user meets them after the first-run wizard: through the pane's
// controls in the whole program, on a state file of its own, and again after a restart.
class TestWeeklyShell : public QObject
{
    Q_OBJECT

    QTemporaryDir m_home;
    QString m_statePath;
    std::unique_ptr<Shell> m_shell;

    QJsonObject written() const
    {
        QFile file(m_statePath);
        return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
    }
    QQuickItem *root() const { return m_shell->dayWindow()->contentItem(); }
    AppState &state() const { return m_shell->services().state(); }

    // A click where the user would click: the middle of the item.
    void click(QQuickItem *item)
    {
        QVERIFY(item);
        QVERIFY(item->isVisible());
        const QPoint at = item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(m_shell->dayWindow(), Qt::LeftButton, {}, at);
        QCoreApplication::processEvents();
    }
    // Keys reach only the active window. Offscreen, every window the shell shows takes that from
    // the day window, the status pill too, which a block placed by the test brings up at a moment
    // of the machine's choosing; so the day window is made active again, as the user's click into
    // it would.
    void keysToTheDayWindow()
    {
        if (m_shell->dayWindow()->isActive())
            return;
        m_shell->dayWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shell->dayWindow(), windowSystemWaitMs));
    }
    void type(QQuickItem *field, const QString &text)
    {
        QVERIFY(field);
        keysToTheDayWindow();
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());
        for (const QChar c : text)
            QTest::keyClick(m_shell->dayWindow(), c.toLatin1());
        QCoreApplication::processEvents();
    }
    void startShell()
    {
        m_shell = ShellFixture::start(
            // A routine added at the start of its window begins a block at once: its screen
            // would cover the window under test.
            { u"-kolvexaDryRun"_s, u"yes"_s, u"-kolvexaInitialPane"_s, u"routines"_s, u"-kolvexaClock"_s, u"09:00"_s,
                u"-kolvexaSuppressOverlays"_s, u"yes"_s });
        QVERIFY(m_shell);
        m_shell->dayWindow()->resize(1440, 1400);
        // Typing reaches only the active window.
        m_shell->dayWindow()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_shell->dayWindow(), windowSystemWaitMs));
        QTRY_VERIFY(ObjectSearch::find<RoutinesPaneModel>(root(), u"routinesPaneModel"_s));
    }
    void restart()
    {
        state().saveNow();
        m_shell.reset();
        startShell();
    }

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init()
    {
        qputenv("HOME", QFile::encodeName(m_home.path()));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.filePath(u"config"_s)));
        qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.filePath(u"data"_s)));
        QDir().mkpath(m_home.filePath(u"data/Kolvexa"_s));
        m_statePath = m_home.filePath(u"data/Kolvexa/state.json"_s);
        const QJsonObject state { { u"settings"_s,
            QJsonObject { { u"onboardingDone"_s, true }, { u"workStart"_s, 480 }, { u"workEnd"_s, 1080 } } } };
        QFile file(m_statePath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QJsonDocument(state).toJson());
    }
    void cleanup() { m_shell.reset(); }

    void shouldAddEditSwitchAndDeleteARoutine()
    {
        startShell();
        click(ObjectSearch::find<QQuickItem>(root(), u"tab.routines"_s));
        auto *pane = ObjectSearch::find<RoutinesPaneModel>(root(), u"routinesPaneModel"_s);

        // A title of blanks and line breaks adds nothing.
        type(ObjectSearch::find<QQuickItem>(root(), u"newRoutineField"_s), u"  "_s);
        QVERIFY(!pane->canAdd());
        type(ObjectSearch::find<QQuickItem>(root(), u"newRoutineField"_s), u"Lesen "_s);
        click(ObjectSearch::find<QQuickItem>(root(), u"addRoutineButton"_s));
        QCOMPARE(state().routines().size(), 1);
        const Routine added = state().routines().first();
        QCOMPARE(added.title, u"Lesen"_s);
        QCOMPARE(added.windowStart, 540);
        QCOMPARE(added.windowEnd, 1020);
        QCOMPARE(pane->editing(), added.id);

        // The editor opened under the new row: move the window's end, then switch the routine
        // off in its row while the editor is still open, then save.
        QTRY_VERIFY(ObjectSearch::find<RoutineEditorModel>(root(), u"routineEditorModel"_s));
        auto *editor = ObjectSearch::find<RoutineEditorModel>(root(), u"routineEditorModel"_s);
        auto *end = ObjectSearch::find<QQuickItem>(
            ObjectSearch::find<QQuickItem>(root(), u"windowEndField"_s), u"clockField"_s);
        QVERIFY(end);
        end->setProperty("minutes", 1110);
        QMetaObject::invokeMethod(end, "modified");
        QCOMPARE(editor->windowEnd(), 1110);
        click(ObjectSearch::find<QQuickItem>(root(), u"routineSwitch"_s));
        QCOMPARE(state().routines().first().enabled, false);
        QCOMPARE(pane->editing(), added.id);
        click(ObjectSearch::find<QQuickItem>(root(), u"saveButton"_s));
        QCOMPARE(pane->editing(), QString());
        QCOMPARE(state().routines().first().windowEnd, 1110);
        QCOMPARE(state().routines().first().enabled, false);
        QTRY_COMPARE(pane->activeCount(), 0);

        // On again, and the change is in the file and back after a restart.
        click(ObjectSearch::find<QQuickItem>(root(), u"routineSwitch"_s));
        QCOMPARE(state().routines().first().enabled, true);
        restart();
        QCOMPARE(state().routines().size(), 1);
        QCOMPARE(state().routines().first().windowEnd, 1110);
        QCOMPARE(state().routines().first().enabled, true);
        const QJsonArray stored = written().value(u"routines"_s).toArray();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first().toObject().value(u"windowEnd"_s).toInt(), 1110);

        // Delete from the row's editor.
        click(ObjectSearch::find<QQuickItem>(root(), u"tab.routines"_s));
        QVERIFY(ObjectSearch::find<QQuickItem>(root(), u"routinesTable"_s)->isVisible());
        click(ObjectSearch::find<QQuickItem>(root(), u"routineRow."_s + added.id));
        QTRY_VERIFY(ObjectSearch::find<QQuickItem>(root(), u"deleteButton"_s));
        click(ObjectSearch::find<QQuickItem>(root(), u"deleteButton"_s));
        QVERIFY(state().routines().isEmpty());
        state().saveNow();
        QVERIFY(written().value(u"routines"_s).toArray().isEmpty());
    }

    void shouldAddAGoalWithDeadlineAndPercent()
    {
        startShell();
        click(ObjectSearch::find<QQuickItem>(root(), u"tab.overview"_s));
        auto *section = ObjectSearch::find<GoalsSectionModel>(root(), u"goalsSectionModel"_s);
        QVERIFY(ObjectSearch::find<QQuickItem>(root(), u"goalsEmpty"_s)->isVisible());

        click(ObjectSearch::find<QQuickItem>(root(), u"addGoalButton"_s));
        QVERIFY(section->editingNew());
        QTRY_VERIFY(ObjectSearch::find<GoalEditorModel>(root(), u"goalEditorModel"_s));
        auto *editor = ObjectSearch::find<GoalEditorModel>(root(), u"goalEditorModel"_s);
        auto *goalEditor = ObjectSearch::find<QQuickItem>(root(), u"goalEditor"_s);
        // A new goal has nothing to delete, and a blank title cannot be saved.
        QVERIFY(!ObjectSearch::find<QQuickItem>(goalEditor, u"deleteButton"_s)->isVisible());
        QVERIFY(!editor->valid());
        QVERIFY(ObjectSearch::find<QQuickItem>(goalEditor, u"invalidHint"_s)->isVisible());

        type(ObjectSearch::find<QQuickItem>(goalEditor, u"goalTitleField"_s), u"Marathon"_s);
        type(ObjectSearch::find<QQuickItem>(goalEditor, u"goalPatternsField"_s), u"Laufen"_s);
        QVERIFY(editor->valid());
        click(ObjectSearch::find<QQuickItem>(goalEditor, u"deadlineSwitch"_s));
        const QDateTime switchedOn = editor->deadline().toDateTime().toLocalTime();
        QVERIFY(switchedOn.isValid());
        // Three months on in the date field's grid, by keyboard, at the same time of day.
        auto *dateField = ObjectSearch::find<QQuickItem>(goalEditor, u"deadlineDate"_s);
        click(ObjectSearch::find<QQuickItem>(dateField, u"dateButton"_s));
        QTRY_VERIFY(ObjectSearch::find<QObject>(dateField, u"datePopup"_s)->property("opened").toBool());
        keysToTheDayWindow();
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(m_shell->dayWindow(), Qt::Key_PageDown);
        QTest::keyClick(m_shell->dayWindow(), Qt::Key_Return);
        const QDateTime due(switchedOn.date().addMonths(3), switchedOn.time());
        QCOMPARE(editor->deadline().toDateTime(), due);
        // The slider in steps of five.
        auto *slider = ObjectSearch::find<QQuickItem>(goalEditor, u"percentSlider"_s);
        QVERIFY(slider);
        keysToTheDayWindow();
        slider->forceActiveFocus();
        for (int i = 0; i < 7; ++i)
            QTest::keyClick(m_shell->dayWindow(), Qt::Key_Right);
        QCOMPARE(editor->percent(), 35);
        click(ObjectSearch::find<QQuickItem>(goalEditor, u"saveButton"_s));

        QCOMPARE(section->editingID(), QString());
        QCOMPARE(state().goals().size(), 1);
        const Goal saved = state().goals().first();
        QCOMPARE(saved.title, u"Marathon"_s);
        QCOMPARE(saved.patterns, QStringList { u"Laufen"_s });
        QVERIFY(saved.deadline);
        QVERIFY(qAbs(saved.deadline->secsTo(due)) < 1);
        QCOMPARE(saved.percent, 35);
        QTRY_COMPARE(section->tiles()->count(), 1);
        // The goal's road in the progress card, without a habit yet.
        auto *progress = ObjectSearch::find<ProgressSectionModel>(root(), u"progressSectionModel"_s);
        QTRY_COMPARE(progress->goals()->count(), 1);
        QCOMPARE(progress->goals()->rows().first().value(u"title"_s).toString(), u"Marathon"_s);
        QCOMPARE(progress->goals()->rows().first().value(u"hasDeadline"_s).toBool(), true);
        QVERIFY(ObjectSearch::find<QQuickItem>(root(), u"habitsEmpty"_s)->isVisible());

        // The week pane: six tiles of an empty week, and the plan button leads to today.
        m_shell->services().windowModel().setPaneName(u"week"_s);
        QTRY_VERIFY(ObjectSearch::find<WeeklyReviewModel>(root(), u"weeklyReviewModel"_s));
        auto *week = ObjectSearch::find<WeeklyReviewModel>(root(), u"weeklyReviewModel"_s);
        QCOMPARE(week->tiles()->count(), 6);
        QCOMPARE(week->days().size(), 7);
        QCOMPARE(week->peak(), 630.0);
        QVERIFY(!week->tips().isEmpty());
        // The side card and its tips are the review's section and bullet rows.
        auto *side = ObjectSearch::find<QQuickItem>(root(), u"weekSide"_s);
        QVERIFY(side);
        QVERIFY(QByteArray(side->metaObject()->className()).startsWith("ReviewSection"));
        auto *tip = ObjectSearch::find<QQuickItem>(side, u"tipRow"_s);
        QVERIFY(tip);
        QVERIFY(QByteArray(tip->metaObject()->className()).startsWith("BulletRow"));
        QCOMPARE(tip->property("text").toString(), week->tips().first());
        // The chart names its days with the review's day names.
        const QString monday = week->days().first().toMap().value(u"key"_s).toString();
        auto *label = ObjectSearch::find<QQuickItem>(root(), u"chartLabel."_s + monday);
        QVERIFY(label);
        QCOMPARE(
            label->property("text").toString(), m_shell->services().texts().locale().dayName(1, QLocale::ShortFormat));
        click(ObjectSearch::find<QQuickItem>(root(), u"planButton"_s));
        QCOMPARE(m_shell->services().windowModel().paneName(), u"today"_s);
        m_shell->services().windowModel().setPaneName(u"routines"_s);

        restart();
        QCOMPARE(state().goals().size(), 1);
        QCOMPARE(state().goals().first().percent, 35);
        QVERIFY(state().goals().first().deadline);
        QCOMPARE(state().goals().first().deadline->toLocalTime().date(), due.date());
        QCOMPARE(written().value(u"goals"_s).toArray().first().toObject().value(u"percent"_s).toInt(), 35);
    }
};

} // namespace tst_weeklyshell

KOLVEXA_SHELL_TEST_MAIN(tst_weeklyshell::TestWeeklyShell)
#include "tst_weeklyshell.moc"
