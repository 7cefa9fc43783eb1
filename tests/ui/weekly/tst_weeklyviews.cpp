#include "DayWindowFixture.h"
#include "FocusWalk.h"
#include "kit/RowModel.h"
#include "model/DayKey.h"
#include "weekly/GoalEditorModel.h"
#include "weekly/GoalMatch.h"
#include "weekly/RoutinesPaneModel.h"
#include "weekly/WeeklyReviewModel.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_weeklyviews {

using DayWindowFixture::DayWindowScene;

namespace {

Goal weeklyGoal(const QString &id, const QString &title, Category category, std::optional<QDateTime> deadline = {})
{
    Goal goal;
    goal.id = id;
    goal.title = title;
    goal.category = category;
    goal.deadline = deadline;
    goal.patterns = { title };
    goal.percent = 40;
    return goal;
}

// The rectangle of an item in window coordinates.
QRectF sceneRect(const QQuickItem *item)
{
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

} // namespace

// The routines pane, the progress rows and the week pane as a user meets them: in a window of
// their own over the sample state, in both languages.
class TestWeeklyViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;

    QQuickItem *item(const QString &name) const { return m_scene->find<QQuickItem>(name); }
    void commit(const std::function<void(StoredState &)> &change)
    {
        StoredState doc = m_scene->state().snapshot();
        change(doc);
        m_scene->state().setSnapshot(doc);
        m_scene->settle();
    }
    // Three goals begun three weeks before the sample day: two without a deadline, one due in
    // two months; and a reading habit done on a few days of the last weeks.
    void commitGoalsAndHabit()
    {
        const QDateTime now = m_scene->state().now();
        commit([&](StoredState &doc) {
            doc.goals = { weeklyGoal(u"G1"_s, u"Sehen lernen"_s, Category::Learning),
                weeklyGoal(u"G2"_s, u"Buch schreiben"_s, Category::Project, now.addDays(60)),
                weeklyGoal(u"G3"_s, u"Spanisch üben"_s, Category::Learning) };
            for (Goal &goal : doc.goals)
                goal.start = m_scene->calendar().instant(DayWindowFixture::sampleDate().addDays(-20), 0);
            Routine reading;
            reading.id = u"read-book"_s;
            reading.title = u"Lesen"_s;
            reading.category = Category::Learning;
            doc.routines = { reading };
            doc.history.clear();
            for (int back : { 1, 3, 9, 10, 16 }) {
                const QString key = DayKey::string(now.addDays(-back), m_scene->calendar());
                doc.history[key].day = key;
                doc.history[key].doneRoutineIDs = { u"read-book"_s };
            }
        });
    }
    bool showPane(const QString &tab, QSize size = { 1100, 1000 })
    {
        m_scene->windowModel().setProperty("routinesTab", tab);
        return m_scene->showQml("import Kolvexa.Weekly\nRoutinesPane {}\n", size);
    }

private Q_SLOTS:
    void init()
    {
        m_scene = std::make_unique<DayWindowScene>();
        m_scene->texts().setLanguage(u"de"_s);
        m_scene->install(DayWindowFixture::SampleDay::Morning);
    }
    void cleanup() { m_scene.reset(); }

    // On the very first show of the overview each goal's title has the room of its row; none is
    // cut to a few letters.
    void roadmapTitlesShouldTakeTheRoomOfTheRow()
    {
        commitGoalsAndHabit();
        QVERIFY(showPane(u"overview"_s));
        m_scene->bringIntoView(item(u"roadmap.G1"_s));
        m_scene->grab(u"weekly-roadmap-rows"_s);
        for (const QString &id : { u"G1"_s, u"G2"_s, u"G3"_s }) {
            auto *row = item(u"roadmap."_s + id);
            QVERIFY(row);
            auto *title = DayWindowScene::findIn<QQuickItem>(row, u"roadmapTitle"_s);
            QVERIFY(title);
            QVERIFY2(!title->property("truncated").toBool() && title->width() >= title->implicitWidth() - 0.5,
                qPrintable(u"%1: %2 of %3"_s.arg(id).arg(title->width()).arg(title->implicitWidth())));
        }
    }

    // A goal without deadline has today at the end of its way, where its ∞ stands: the word
    // "HEUTE" keeps off the symbol. With a deadline ahead it stands centred over today.
    void theTodayMarkerShouldKeepOffTheEndSymbol()
    {
        commitGoalsAndHabit();
        QVERIFY(showPane(u"overview"_s));
        const auto part = [this](const QString &id, const QString &name) {
            auto *found = DayWindowScene::findIn<QQuickItem>(item(u"roadmap."_s + id), name);
            return found ? sceneRect(found) : QRectF();
        };
        for (const QString &id : { u"G1"_s, u"G2"_s }) {
            const QRectF word = part(id, u"todayText"_s);
            const QRectF end = part(id, u"endSymbol"_s);
            QVERIFY(word.isValid() && end.isValid());
            QVERIFY2(word.right() <= end.left(), qPrintable(id));
        }
        QCOMPARE(part(u"G2"_s, u"todayText"_s).center().x(), part(u"G2"_s, u"todayMarker"_s).center().x());
    }

    // A habit's title takes the room its row leaves, never less than 200 points, and the week
    // bars follow it 16 points on; a title cut even so reads whole in a tooltip on hover.
    void habitTitlesShouldTakeTheRoomOfTheRow_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << u"Lesen"_s << false;
        QTest::newRow("wider than 200") << u"Jeden Abend zwanzig Seiten im Roman lesen"_s << false;
        QTest::newRow("wider than the row")
            << QString(u"Jeden Abend zwanzig Seiten lesen "_s).repeated(6).trimmed() << true;
    }
    void habitTitlesShouldTakeTheRoomOfTheRow()
    {
        QFETCH(QString, title);
        QFETCH(bool, cut);
        commitGoalsAndHabit();
        commit([&](StoredState &doc) { doc.routines.first().title = title; });
        QVERIFY(showPane(u"overview"_s));
        auto *row = item(u"habit.read-book"_s);
        QVERIFY(row);
        QVERIFY(row->width() > 800);
        m_scene->bringIntoView(row);
        auto *text = DayWindowScene::findIn<QQuickItem>(row, u"habitTitle"_s);
        QVERIFY(text);
        QCOMPARE(text->property("truncated").toBool(), cut);
        QVERIFY(text->width() >= 200);
        const auto weeks = m_scene->find<QObject>(u"progressSectionModel"_s)
                               ->property("habits")
                               .value<RowModel *>()
                               ->rows()
                               .first()
                               .value(u"weeks"_s)
                               .toList();
        QCOMPARE(weeks.size(), 12);
        auto *first
            = DayWindowScene::findIn<QQuickItem>(row, u"week."_s + weeks.first().toMap().value(u"key"_s).toString());
        QVERIFY(first);
        QCOMPARE(first->mapToItem(row, QPointF(0, 0)).x(), 16.0 + text->width() + 16);

        QTest::mouseMove(m_scene->window(), DayWindowScene::centreOf(text));
        auto *tip = DayWindowScene::findIn<QObject>(row, u"habitTitleTip"_s);
        QVERIFY(tip);
        if (cut) {
            QTRY_VERIFY(tip->property("visible").toBool());
            QCOMPARE(tip->property("text").toString(), title);
        } else {
            QVERIFY(!tip->property("visible").toBool());
        }
        QTest::mouseMove(m_scene->window(), QPoint(2, 2));
    }

    // One step reads in the singular on the goal's tile, in both languages; more in the plural.
    void stepsShouldCountInTheSingularForOne_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("steps");
        QTest::addColumn<QString>("text");
        QTest::newRow("German, one") << "de" << 1 << "1 Schritt";
        QTest::newRow("German, two") << "de" << 2 << "2 Schritte";
        QTest::newRow("English, one") << "en" << 1 << "1 step";
        QTest::newRow("English, none") << "en" << 0 << "0 steps";
    }
    void stepsShouldCountInTheSingularForOne()
    {
        QFETCH(QString, language);
        QFETCH(int, steps);
        QFETCH(QString, text);
        m_scene->texts().setLanguage(language);
        Goal goal = weeklyGoal(u"G1"_s, u"Marathon"_s, Category::Body);
        goal.steps = steps;
        commit([&](StoredState &doc) { doc.goals = { goal }; });
        QVERIFY(showPane(u"overview"_s));
        auto *chip = DayWindowScene::findIn<QQuickItem>(item(u"goalTile.G1"_s), u"stepsChip"_s);
        QVERIFY(chip);
        QCOMPARE(chip->property("text").toString(), text);
    }

    // Dates in the progress rows as the language writes them: "10. Feb." in German, with the
    // point after the day.
    void datesShouldReadAsTheLanguageWritesThem_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("since");

        QTest::newRow("German") << "de"
                                << "Start 10. Feb."
                                << "seit 14. Feb. 2026";
        QTest::newRow("English") << "en"
                                 << "Start Feb 10"
                                 << "since Feb 14, 2026";
    }
    void datesShouldReadAsTheLanguageWritesThem()
    {
        QFETCH(QString, language);
        QFETCH(QString, start);
        QFETCH(QString, since);
        m_scene->texts().setLanguage(language);
        commitGoalsAndHabit();
        QVERIFY(showPane(u"overview"_s));
        auto *progress = m_scene->find<QObject>(u"progressSectionModel"_s);
        const QVariantHash goal = progress->property("goals").value<RowModel *>()->rows().first();
        QCOMPARE(goal.value(u"start"_s).toString(), start);
        const QVariantHash habit = progress->property("habits").value<RowModel *>()->rows().first();
        QCOMPARE(habit.value(u"since"_s).toString(), since);
    }

    // The routines pane opens with its title and a line under it; the add field and its button
    // stand above the table's card, not in its header.
    void routinesPaneShouldShowItsTitleAndTheAddRowAboveTheCard()
    {
        QVERIFY(showPane(u"routines"_s));
        auto *title = item(u"routinesPaneTitle"_s);
        QVERIFY(title && title->isVisible());
        QCOMPARE(title->property("text").toString(), m_scene->texts().L(u"nav.routines"_s));
        QVERIFY(sceneRect(title).bottom() <= sceneRect(item(u"routinesTabs"_s)).top());
        QCOMPARE(
            item(u"routinesPaneSubtitle"_s)->property("text").toString(), m_scene->texts().L(u"routines.subtitle"_s));

        auto *field = item(u"newRoutineField"_s);
        auto *table = item(u"routinesTable"_s);
        QVERIFY(field && table);
        QVERIFY(!DayWindowScene::findIn<QQuickItem>(table, u"newRoutineField"_s));
        QVERIFY(sceneRect(field).bottom() <= sceneRect(table).top());
        QVERIFY(sceneRect(item(u"addRoutineButton"_s)).bottom() <= sceneRect(table).top());
        m_scene->grab(u"weekly-routines-pane"_s);

        m_scene->windowModel().setProperty("routinesTab", u"overview"_s);
        m_scene->settle();
        QCOMPARE(item(u"routinesPaneSubtitle"_s)->property("text").toString(),
            m_scene->texts().L(u"routinesPane.overview.subtitle"_s));
        QVERIFY(!field->isVisible());
    }

    // The family tip names the family hours the week had, the screen tip the week's screen hours.
    void weekTipsShouldNameTheWeeksOwnFigures_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("familyMinutes");
        QTest::addColumn<int>("screenMinutesADay");
        QTest::addColumn<QStringList>("tips");

        QTest::newRow("empty week, German")
            << "de" << 0 << 0
            << QStringList { u"Nur 0 h mit der Familie diese Woche: blocke einen Abend."_s,
                   u"An 0 Tagen gelesen: zehn Minuten vor dem Schlafen reichen."_s,
                   u"Leg jeden Morgen bis zu drei Muss-Aufgaben fest."_s };
        QTest::newRow("two and a half family hours, English")
            << "en" << 150 << 0
            << QStringList { u"Only 2.5 h with family this week: block an evening."_s,
                   u"You read on 0 days: ten minutes before sleep are enough."_s,
                   u"Pick up to three must-dos every morning."_s };
        // 42 hours over the week's seven days: six hours a day.
        QTest::newRow("42 screen hours, German")
            << "de" << 300 << 360
            << QStringList { u"An 0 Tagen gelesen: zehn Minuten vor dem Schlafen reichen."_s,
                   u"42 h Bildschirm diese Woche: mach um 18:00 Feierabend."_s,
                   u"Leg jeden Morgen bis zu drei Muss-Aufgaben fest."_s };
        QTest::newRow("42 screen hours, English")
            << "en" << 300 << 360
            << QStringList { u"You read on 0 days: ten minutes before sleep are enough."_s,
                   u"42 h of screen this week: stop work at 18:00."_s, u"Pick up to three must-dos every morning."_s };
    }
    void weekTipsShouldNameTheWeeksOwnFigures()
    {
        QFETCH(QString, language);
        QFETCH(int, familyMinutes);
        QFETCH(int, screenMinutesADay);
        QFETCH(QStringList, tips);
        m_scene->texts().setLanguage(language);
        const QDateTime now = m_scene->state().now();
        commit([&](StoredState &doc) {
            doc.history.clear();
            doc.openTasks.clear();
            doc.routines.clear();
            doc.settings.workEnd = 18 * 60;
            // The sample day is a Monday: the week runs from it to the Sunday after.
            for (int day = 0; day < 7; ++day) {
                const QString key = DayKey::string(now.addDays(day), m_scene->calendar());
                DayRecord &record = doc.history[key];
                record.day = key;
                record.screenMinutes = screenMinutesADay;
                if (day == 0 && familyMinutes > 0)
                    record.minutesByCategory.insert(u"family"_s, familyMinutes);
            }
        });
        QVERIFY(m_scene->showQml("import Kolvexa.Weekly\nWeeklyReview {}\n", { 1300, 900 }));
        auto *week = m_scene->model<WeeklyReviewModel>(u"weeklyReviewModel"_s);
        QVERIFY(week);
        QCOMPARE(week->tips(), tips);
    }

    // A goal without search words counts every block of its category, and the editor's hint
    // says so, unless an earlier goal of the category without words takes those blocks: then the
    // hint names that goal. Either way it points up at the suggestions above it.
    void goalHintShouldSayWhichGoalCountsTheBlocksOfTheCategory_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("goal");
        QTest::addColumn<QString>("hint");

        QTest::newRow("German, the first goal") << "de"
                                                << "G1"
                                                << "Ohne Suchwörter zählt jeder Block der Kategorie Lernen für "
                                                   "dieses Ziel. Vorschläge stehen oben.";
        QTest::newRow("German, the second goal")
            << "de"
            << "G2"
            << "Ohne Suchwörter zählen die Blöcke der Kategorie Lernen für „Spanisch“, das erste Ziel dieser "
               "Kategorie ohne Suchwörter. Vorschläge stehen oben.";
        QTest::newRow("English, the first goal") << "en"
                                                 << "G1"
                                                 << "Without search words every block of the category Learning "
                                                    "counts for this goal. Suggestions are above.";
        QTest::newRow("English, the second goal")
            << "en"
            << "G2"
            << "Without search words the blocks of the category Learning count for “Spanisch”, the first goal of "
               "that category without any. Suggestions are above.";
    }
    void goalHintShouldSayWhichGoalCountsTheBlocksOfTheCategory()
    {
        QFETCH(QString, language);
        QFETCH(QString, goal);
        QFETCH(QString, hint);
        m_scene->texts().setLanguage(language);
        Goal spanish = weeklyGoal(u"G1"_s, u"Spanisch"_s, Category::Learning);
        Goal guitar = weeklyGoal(u"G2"_s, u"Gitarre"_s, Category::Learning);
        spanish.patterns.clear();
        guitar.patterns.clear();
        commit([&](StoredState &doc) { doc.goals = { spanish, guitar }; });
        QVERIFY(showPane(u"overview"_s));
        QVERIFY(m_scene->click(item(u"goalTile."_s + goal)));
        QTRY_VERIFY(m_scene->find<GoalEditorModel>(u"goalEditorModel"_s));
        auto *editor = m_scene->find<GoalEditorModel>(u"goalEditorModel"_s);
        QCOMPARE(editor->hint(), hint);
        auto *line = item(u"patternsHint"_s);
        auto *chips = item(u"keywordChips"_s);
        QVERIFY(line && chips);
        m_scene->settle();
        QVERIFY(!line->property("truncated").toBool());
        QVERIFY(sceneRect(chips).bottom() <= sceneRect(line).top());

        // What the hint promises: a learning block counts for the first goal, whatever its title.
        PlanItem block;
        block.id = u"b"_s;
        block.title = u"Üben"_s;
        block.category = Category::Learning;
        const std::optional<Goal> counted = GoalMatch::goal(block, { spanish, guitar }, {});
        QVERIFY(counted);
        QCOMPARE(counted->id, u"G1"_s);
    }

    // Escape in an open editor closes it, and what was typed is not saved.
    void editorsShouldCloseOnEscapeWithoutSaving_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("editor");
        QTest::addColumn<QString>("field");

        QTest::newRow("routine") << "routines"
                                 << "routineRow.R1"
                                 << "routineEditorModel"
                                 << "routineTitleField";
        QTest::newRow("goal") << "overview"
                              << "goalTile.G1"
                              << "goalEditorModel"
                              << "goalTitleField";
    }
    void editorsShouldCloseOnEscapeWithoutSaving()
    {
        QFETCH(QString, tab);
        QFETCH(QString, opener);
        QFETCH(QString, editor);
        QFETCH(QString, field);
        commit([&](StoredState &doc) {
            Routine routine;
            routine.id = u"R1"_s;
            routine.title = u"Lesen"_s;
            doc.routines = { routine };
            doc.goals = { weeklyGoal(u"G1"_s, u"Marathon"_s, Category::Body) };
        });
        const StoredState before = m_scene->state().snapshot();
        QVERIFY(showPane(tab));
        m_scene->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window(), windowSystemWaitMs));

        // Right after it opens, before any click into it.
        QVERIFY(m_scene->click(item(opener)));
        QTRY_VERIFY(m_scene->find<QObject>(editor));
        QTest::keyClick(m_scene->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_scene->find<QObject>(editor));

        // After typing into its first field, which has the keyboard as the click opened it.
        QVERIFY(m_scene->click(item(opener)));
        QTRY_VERIFY(m_scene->find<QObject>(editor));
        auto *input = item(field);
        QVERIFY(input);
        QVERIFY(input->hasActiveFocus());
        for (const char c : { ' ', 'n', 'e', 'u' })
            QTest::keyClick(m_scene->window(), c);
        QVERIFY(m_scene->find<QObject>(editor)->property("title").toString().endsWith(u" neu"_s));
        QTest::keyClick(m_scene->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_scene->find<QObject>(editor));
        QCOMPARE(m_scene->state().routines(), before.routines);
        QCOMPARE(m_scene->state().goals(), before.goals);
    }

    // A click on the percent slider gives it the keyboard: the arrows move it on in fives.
    void percentSliderShouldTakeTheKeyboardOnAClick()
    {
        commit([&](StoredState &doc) { doc.goals = { weeklyGoal(u"G1"_s, u"Marathon"_s, Category::Body) }; });
        QVERIFY(showPane(u"overview"_s));
        m_scene->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window(), windowSystemWaitMs));
        QVERIFY(m_scene->click(item(u"goalTile.G1"_s)));
        QTRY_VERIFY(m_scene->find<GoalEditorModel>(u"goalEditorModel"_s));
        auto *editor = m_scene->find<GoalEditorModel>(u"goalEditorModel"_s);
        auto *slider = item(u"percentSlider"_s);
        QVERIFY(slider);
        m_scene->bringIntoView(slider);
        // On the handle, where a click leaves the value as it is.
        const double handle = slider->property("leftPadding").toDouble()
            + slider->property("visualPosition").toDouble() * (slider->property("availableWidth").toDouble() - 16) + 8;
        QTest::mouseClick(
            m_scene->window(), Qt::LeftButton, {}, slider->mapToScene(QPointF(handle, slider->height() / 2)).toPoint());
        m_scene->settle();
        QVERIFY(slider->hasActiveFocus());
        QCOMPARE(editor->percent(), 40);
        QTest::keyClick(m_scene->window(), Qt::Key_Right);
        QTest::keyClick(m_scene->window(), Qt::Key_Right);
        QCOMPARE(editor->percent(), 50);
    }

    // The deadline's month opens on a surface of its own, over the editor's fields.
    void theDeadlineMonthShouldOpenOnItsSurface()
    {
        commit([&](StoredState &doc) {
            doc.goals
                = { weeklyGoal(u"G2"_s, u"Buch schreiben"_s, Category::Project, m_scene->state().now().addDays(60)) };
        });
        QVERIFY(showPane(u"overview"_s));
        QVERIFY(m_scene->click(item(u"goalTile.G2"_s)));
        QTRY_VERIFY(item(u"deadlineDate"_s));
        auto *date = item(u"deadlineDate"_s);
        m_scene->bringIntoView(date);
        QVERIFY(m_scene->click(DayWindowScene::findIn<QQuickItem>(date, u"dateButton"_s)));
        auto *popup = DayWindowScene::findIn<QObject>(date, u"datePopup"_s);
        QTRY_VERIFY(popup->property("opened").toBool());
        auto *surface = popup->property("background").value<QQuickItem *>();
        // Whole, also at the window's right edge: the grid's cells are placed by the next frame.
        QTRY_VERIFY(surface->height() > 200);
        const QQuickItem *grid = DayWindowScene::findIn<QQuickItem>(surface->parentItem(), u"dateGrid"_s);
        QVERIFY(grid);
        QCOMPARE(surface->width(), grid->implicitWidth() + 24);
        QCOMPARE(surface->height(), grid->implicitHeight() + 24);
        QVERIFY(sceneRect(surface).right() <= m_scene->window()->width());
        const QRectF month = sceneRect(surface);
        QVERIFY(month.intersects(sceneRect(item(u"percentSlider"_s))));
        m_scene->grab(u"weekly-goal-deadline-month"_s);

        // Escape closes the month and gives the keyboard back to its field, with its ring; a
        // second Escape closes the editor.
        m_scene->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window(), windowSystemWaitMs));
        QTest::keyClick(m_scene->window(), Qt::Key_Escape);
        QTRY_VERIFY(!popup->property("visible").toBool());
        auto *opener = DayWindowScene::findIn<QQuickItem>(date, u"dateButton"_s);
        QVERIFY(opener->hasActiveFocus());
        QVERIFY(opener->property("visualFocus").toBool());
        m_scene->grab(u"weekly-goal-deadline-closed"_s);
        QTest::keyClick(m_scene->window(), Qt::Key_Escape);
        QTRY_VERIFY(!m_scene->find<QObject>(u"goalEditorModel"_s));
    }

    // Every control of the routine editor that Tab reaches shows the kit's focus ring: the
    // duration's stepper and its arrows and the weekday chips among them.
    void routineEditorStopsShouldShowTheRing()
    {
        commit([&](StoredState &doc) {
            Routine routine;
            routine.id = u"R1"_s;
            routine.title = u"Lesen"_s;
            routine.duration = 1800;
            routine.weekdays = { 2, 4 };
            doc.routines = { routine };
        });
        QVERIFY(showPane(u"routines"_s));
        m_scene->window()->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(m_scene->window(), windowSystemWaitMs));
        QVERIFY(m_scene->click(item(u"routineRow.R1"_s)));
        QTRY_VERIFY(m_scene->find<QObject>(u"routineEditorModel"_s));
        auto *editor = qobject_cast<QQuickItem *>(m_scene->find<QObject>(u"routineEditorModel"_s)->parent());
        QVERIFY(editor);
        m_scene->bringIntoView(item(u"routineWeekdays"_s));

        const QList<FocusWalk::Stop> stops = FocusWalk::tabThrough(m_scene->window(), editor, 40);
        const QStringList reached = FocusWalk::names(stops);
        for (const QString &name : { u"stepper"_s, u"increase"_s, u"decrease"_s, u"weekday2"_s, u"weekday1"_s })
            QVERIFY2(reached.contains(name), qPrintable(name + u" in "_s + reached.join(u", "_s)));
        const QStringList unseen = FocusWalk::withoutRing(m_scene->window(), stops, item(u"routineTitleField"_s));
        QVERIFY2(unseen.isEmpty(), qPrintable(unseen.join(u", "_s)));
        item(u"weekday2"_s)->forceActiveFocus(Qt::TabFocusReason);
        m_scene->grab(u"weekly-routine-editor-weekday-ring"_s);
    }

    // The hover help of a block that counts for a goal names the goal and how far it is.
    void timelineHelpShouldNameTheGoalAndItsPercent_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("help");

        QTest::newRow("German") << "de"
                                << "Zahlt ein auf: Zehn Kunden (40 %)\nDamit die Firma trägt";
        QTest::newRow("English") << "en"
                                 << "Counts towards: Zehn Kunden (40 %)\nDamit die Firma trägt";
    }
    void timelineHelpShouldNameTheGoalAndItsPercent()
    {
        QFETCH(QString, language);
        QFETCH(QString, help);
        m_scene->texts().setLanguage(language);
        QString blockTitle;
        for (const PlanItem &planned : m_scene->state().plan().items)
            if (planned.category != Category::Pause && !planned.id.startsWith(u"reminder:"_s)) {
                blockTitle = planned.title;
                break;
            }
        QVERIFY(!blockTitle.isEmpty());
        Goal goal = weeklyGoal(u"G1"_s, u"Zehn Kunden"_s, Category::Sales);
        goal.patterns = { blockTitle };
        goal.why = u"Damit die Firma trägt"_s;
        commit([&](StoredState &doc) { doc.goals = { goal }; });
        QVERIFY(m_scene->show());
        auto *timeline = m_scene->find<QObject>(u"timelineModel"_s);
        QVERIFY(timeline);
        QString shown;
        for (const QVariantHash &row : timeline->property("blocks").value<RowModel *>()->rows())
            if (row.value(u"title"_s).toString() == blockTitle)
                shown = row.value(u"tooltip"_s).toString();
        QCOMPARE(shown, help);
    }
};

} // namespace tst_weeklyviews

QTEST_MAIN(tst_weeklyviews::TestWeeklyViews)
#include "tst_weeklyviews.moc"
