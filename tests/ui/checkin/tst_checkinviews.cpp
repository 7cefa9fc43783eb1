/*
 * Checks the check-in views against the app state behind them, with a fresh scene for each test. A
 * test installs a sample day, shows a view or a small piece of QML, finds the model or item by
 * object name and acts on it. settle() then lets queued previews and bindings catch up before
 * model and state are compared. Edits in the form must leave the state alone until the start
 * button is clicked, while the toolbar button, the sidebar card and the popover's apply() change
 * it directly.
 */
#include "DayWindowFixture.h"
#include "checkin/CheckInFormModel.h"
#include "checkin/CheckInPromptModel.h"
#include "checkin/HealthChipModel.h"
#include "checkin/HealthPopoverModel.h"

#include <QSignalSpy>

using namespace Qt::StringLiterals;

namespace tst_checkinviews {

using namespace DayWindowFixture;

namespace {

// The tests vary only what the form reacts to: the id, which is the key of its row, the title, and
// the category, where Body is the kind that a sick day leaves out. The lengths are the same for
// each task.
OpenTask task(const QString &id, const QString &title, Category category)
{
    OpenTask t;
    t.id = id;
    t.title = title;
    t.category = category;
    t.estimate = 1800;
    t.minChunk = 1800;
    t.source = ItemSource::QuickInput;
    return t;
}

QStringList keys(const RowModel *rows)
{
    return rows->keys();
}

} // namespace

// The check-in pane, the top bar's check-in button and the health chip with its popover, over a
// real state object with the sample days.
class TestCheckInViews : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;

    // The state is complete before the view is created. Extra tasks are added to the sample's own,
    // and replan() brings them into the plan. The result is null when the window does not show, so
    // callers check it before use; the form lives no longer than the scene.
    CheckInFormModel *openForm(SampleDay day, const QList<OpenTask> &extraTasks = {})
    {
        m_scene->install(day);
        if (!extraTasks.isEmpty()) {
            m_scene->state().setOpenTasks(m_scene->state().openTasks() + extraTasks);
            m_scene->state().replan();
        }
        if (!m_scene->show(u"CheckInView"_s))
            return nullptr;
        return m_scene->model<CheckInFormModel>(u"checkInForm"_s);
    }

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    // Language, state and windows do not carry over from one test to the next; cleanup() runs
    // after a failed check too.
    void init() { m_scene = std::make_unique<DayWindowScene>(); }
    void cleanup() { m_scene.reset(); }

    void shouldPreviewTheAnswersOncePerChangeWithoutStoringThem()
    {
        // given the form on the sample morning
        CheckInFormModel *form = openForm(SampleDay::Morning);
        QVERIFY(form);
        const StoredState before = m_scene->state().snapshot();
        const QStringList options = keys(form->options());
        QVERIFY(options.size() >= 2);
        // Opening the form may already have computed previews, so only the increase from here on
        // is checked.
        const int previews = form->previewCount();
        // when the user chooses two must-dos and a later wake time in one burst
        form->toggle(options.at(0));
        form->toggle(options.at(1));
        form->setWokeAt(form->wokeAt() + 30);
        // Events run only at this point, so the three edits are waiting together: the count goes
        // from n to n + 1, where a preview for each edit would make it n + 3.
        m_scene->settle();
        // then the preview ran once and puts the must-dos first, and nothing was stored
        QCOMPARE(form->previewCount(), previews + 1);
        QCOMPARE(form->mustDo(), options.mid(0, 2));
        QVERIFY(form->options()->value(options.at(0), u"chosen"_s).toBool());
        QVERIFY(form->countText() == m_scene->texts().LS(u"checkin.count"_s, { 2 }));
        QCOMPARE(m_scene->state().snapshot(), before);
        // and a state tick with nothing new computes nothing
        m_scene->settle();
        QCOMPARE(form->previewCount(), previews + 1);
        m_scene->grab(u"checkin-form-morning"_s);
    }

    void shouldStoreTheAnswersWithTheStartButtonOnly()
    {
        CheckInFormModel *form = openForm(SampleDay::Morning);
        QVERIFY(form);
        QSignalSpy finished(form, &CheckInFormModel::finished);
        form->setEnergy(u"high"_s);
        form->health()->choose(u"unwell"_s);
        form->toggle(form->options()->keys().at(1));
        m_scene->settle();
        // Read after settling, when the preview includes all three edits, and before the click, so
        // that the stored plan can be held against what the user was shown.
        const QStringList previewed = form->rows()->keys();
        // when
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"startButton"_s)));
        // then
        const AppState &state = m_scene->state();
        QVERIFY(state.checkIn());
        QCOMPARE(state.checkIn()->day, DayKey::string(state.now(), state.calendar()));
        // An exact match needs a clock that stands still between the click and this line.
        QCOMPARE(state.checkIn()->doneAt, std::optional<QDateTime>(state.now()));
        QCOMPARE(state.checkIn()->energy, Energy::High);
        QVERIFY(state.health().status.isSick());
        QCOMPARE(finished.count(), 1);
        // and the day is the one the preview showed
        DayPlan planned = state.plan();
        // The stored plan goes through CheckInForm::rows() to get the items the form would list.
        // Comparing the ids in order shows that the day was planned as previewed.
        QStringList stored;
        for (const PlanItem &item : CheckInForm::rows(planned))
            stored.append(item.id);
        QCOMPARE(stored, previewed);
    }

    void shouldShowTheFormOnTheCheckInPaneAndLeaveAfterTheStart()
    {
        m_scene->install(SampleDay::Morning);
        QVERIFY(m_scene->show());
        m_scene->windowModel().setPaneName(u"checkIn"_s);
        m_scene->settle();
        // Without the placeholder, the pane has a view of its own.
        QVERIFY(!m_scene->find<QQuickItem>(u"placeholderPane"_s));
        QVERIFY(m_scene->model<CheckInFormModel>(u"checkInForm"_s));
        QVERIFY(m_scene->find<QQuickItem>(u"checkInButton"_s)->isVisible());
        QVERIFY(m_scene->find<QQuickItem>(u"healthChip"_s)->isVisible());
        // when
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"startButton"_s)));
        // then
        QCOMPARE(m_scene->windowModel().paneName(), u"today"_s);
    }

    // The titles are the user's words and stay as they are; only the conjunction follows the
    // language. The expected order is not the one the tasks are added in, which is Yoga before
    // Laufen.
    void shouldJoinTheSkippedTitlesInTheLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("joined");
        QTest::newRow("de") << u"de"_s << u"Laufen und Yoga"_s;
        QTest::newRow("en") << u"en"_s << u"Laufen and Yoga"_s;
    }
    void shouldJoinTheSkippedTitlesInTheLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, joined);
        // Set before the form is opened, so its texts are in this language from the start.
        m_scene->texts().setLanguage(language);
        // given a healthy day with two physical tasks
        CheckInFormModel *form = openForm(SampleDay::Empty,
            { task(u"yoga"_s, u"Yoga"_s, Category::Body), task(u"run"_s, u"Laufen"_s, Category::Body) });
        QVERIFY(form);
        QVERIFY(form->skipped().isEmpty());
        // when the user says they are unwell
        form->health()->choose(u"unwell"_s);
        m_scene->settle();
        // then the preview leaves both out, named in one sentence of the language
        QCOMPARE(form->skipped(), m_scene->texts().L(u"health.preview.skipped"_s, { joined }));
        // The stored plan still skips nothing: the answer is known to the preview alone.
        QVERIFY(m_scene->state().plan().sickSkipped.isEmpty());
    }

    void shouldOfferTheTasksSkippedForSicknessLast()
    {
        CheckInFormModel *form = openForm(SampleDay::Sick, { task(u"yoga"_s, u"Yoga"_s, Category::Body) });
        QVERIFY(form);
        // The task is suspended, not hidden: it keeps its row, behind all the others, and is also
        // named in the sentence about skipped tasks.
        const QVariantHash last = form->options()->rows().constLast();
        QCOMPARE(last.value(u"key"_s).toString(), u"yoga"_s);
        QVERIFY(last.value(u"suspended"_s).toBool());
        QVERIFY(!form->skipped().isEmpty());
        m_scene->grab(u"checkin-form-sick"_s);
    }

    void shouldShowATitleWithMarkupAsItIs()
    {
        const QString title = u"<b>Fett</b> <img src=\"x.png\">"_s;
        CheckInFormModel *form = openForm(SampleDay::Morning, { task(u"markup"_s, title, Category::Focus) });
        QVERIFY(form);
        QCOMPARE(form->options()->value(u"markup"_s, u"title"_s).toString(), title);
        // The grid makes only the delegates in sight.
        auto *grid = m_scene->find<QQuickItem>(u"options"_s);
        // The argument types must match the method's, hence the int() around the index. Mode 0 is
        // GridView.Beginning, which puts the option at the top of the view.
        QVERIFY(QMetaObject::invokeMethod(
            grid, "positionViewAtIndex", Q_ARG(int, int(form->options()->keys().indexOf(u"markup"_s))), Q_ARG(int, 0)));
        // The delegate is created once the grid has moved, so it can be looked up only after this.
        m_scene->settle();
        auto *option = m_scene->find<QQuickItem>(u"option-markup"_s);
        QVERIFY(option);
        // The text element is not known by name, so each object below the option is asked for its
        // text; those without such a property give an empty string and do not match. A format that
        // interprets markup would hide the tags from the user.
        QList<QObject *> texts = option->findChildren<QObject *>();
        bool shownPlain = false;
        for (QObject *text : texts) {
            if (text->property("text").toString() == title)
                shownPlain = text->property("textFormat").toInt() == 0; // Text.PlainText
        }
        QVERIFY(shownPlain);
        m_scene->grab(u"checkin-form-markup"_s);
    }

    void shouldOfferTheToolbarButtonInBothForms()
    {
        m_scene->install(SampleDay::Morning);
        AppState &state = m_scene->state();
        // Makes a check-in due, whatever the sample day brings with it.
        state.setCheckIn(std::nullopt);
        QVERIFY(m_scene->showQml("Item { CheckInToolbarButton { x: 10; y: 10 } }", { 320, 60 }));
        auto *prompt = m_scene->model<CheckInPromptModel>(u"checkInPrompt"_s);
        QVERIFY(prompt->needsCheckIn());
        QCOMPARE(prompt->icon(), u"sun.horizon.fill"_s);
        m_scene->grab(u"checkin-toolbar-due"_s);
        // when
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"checkInNowButton"_s)));
        // then
        QVERIFY(state.checkIn() && state.checkIn()->doneAt);
        QVERIFY(!prompt->needsCheckIn());
        QCOMPARE(prompt->icon(), u"checkmark"_s);
        // 10:40 is the scene's time at the click, which the check-in has taken as its doneAt.
        QCOMPARE(prompt->label(), m_scene->texts().L(u"checkin.toolbar.doneAt"_s, { u"10:40"_s }));
        m_scene->grab(u"checkin-toolbar-done"_s);
    }

    // The card has two ways in with different effects: its context menu leads to the form, and a
    // plain click checks in at once. The menu goes first, while there is no check-in, so that one
    // recorded by mistake would be noticed.
    void shouldRecordTheCheckInFromTheSidebarCard()
    {
        m_scene->install(SampleDay::Morning);
        AppState &state = m_scene->state();
        state.setCheckIn(std::nullopt);
        // The badge at the narrow sidebar's size and the wide sidebar's card, as the sidebar places them.
        QVERIFY(m_scene->showQml("Column { spacing: 12; x: 10; y: 10\n"
                                 "CheckInBadge { objectName: 'badge'; size: 48 }\n"
                                 "CheckInSidebarCard { objectName: 'card'; width: 300 } }",
            { 320, 160 }));
        auto *badge = m_scene->find<QQuickItem>(u"badge"_s);
        QCOMPARE(badge->width(), 48.0);
        // The corner radius follows the size: 48 * 0.3 = 14.4.
        QCOMPARE(badge->property("radius").toReal(), 48 * 0.3);
        auto *card = m_scene->find<QQuickItem>(u"card"_s);
        QVERIFY(card->height() > 36 + 2 * 14 - 1);
        m_scene->grab(u"checkin-sidebar-card"_s);
        // The context menu goes to the form and records nothing.
        QTest::mouseClick(m_scene->window(), Qt::RightButton, {}, DayWindowScene::centreOf(card));
        m_scene->settle();
        auto *menu = DayWindowScene::findIn<QObject>(card, u"adjustMenu"_s);
        QVERIFY(menu && menu->property("visible").toBool());
        auto *adjust = DayWindowScene::findIn<QObject>(card, u"adjustItem"_s);
        QVERIFY(adjust);
        // Emitting the signal does not close the menu as a real click on the entry would. It is
        // closed by hand, so that the later click on the card does not meet an open menu.
        QVERIFY(QMetaObject::invokeMethod(adjust, "triggered"));
        QVERIFY(QMetaObject::invokeMethod(menu, "close"));
        m_scene->settle();
        QCOMPARE(m_scene->windowModel().pane(), DayView::Destination::CheckIn);
        QVERIFY(!state.checkIn());
        // A click records the check-in at once.
        QVERIFY(m_scene->click(card));
        QVERIFY(state.checkIn() && state.checkIn()->doneAt);
        QVERIFY(!state.needsCheckIn());
    }

    // The same chip in three styles, which change places when the day turns sick: the icon is
    // visible only before, the card only after.
    void shouldSwitchASickDayOnFromTheChip()
    {
        m_scene->install(SampleDay::Morning);
        QVERIFY(m_scene->showQml("Column { spacing: 12; x: 10; y: 10\n"
                                 "HealthChip { objectName: 'header'; style: 'header' }\n"
                                 "HealthChip { objectName: 'icon'; style: 'icon' }\n"
                                 "HealthChip { objectName: 'card'; style: 'card'; width: 300 } }",
            { 340, 160 }));
        auto *header = m_scene->find<QQuickItem>(u"header"_s);
        QVERIFY(header->isVisible());
        QVERIFY(m_scene->find<QQuickItem>(u"icon"_s)->isVisible());
        QVERIFY(!m_scene->find<QQuickItem>(u"card"_s)->isVisible());
        m_scene->grab(u"health-chips-healthy"_s);
        // when the popover opens from the header chip and is applied at once
        QVERIFY(m_scene->click(DayWindowScene::findIn<QQuickItem>(header, u"reportSick"_s)));
        // The popover's model may take a moment to appear after the click, so the search is
        // repeated. It starts at the header chip, as the other two chips could have a popover of
        // their own.
        QTRY_VERIFY(DayWindowScene::findIn<HealthPopoverModel>(header, u"healthPopoverModel"_s));
        auto *popover = DayWindowScene::findIn<HealthPopoverModel>(header, u"healthPopoverModel"_s);
        m_scene->settle();
        // Unwell is selected from the start, so applying without a choice gives a light sick day,
        // as checked below.
        QCOMPARE(popover->answer(), HealthAnswer::Unwell);
        // The popover may be a window of its own or drawn inside the scene's window. Without a
        // separate window the picture is left out and the test goes on.
        auto *popoverWindow = qobject_cast<QQuickWindow *>(header->findChild<QWindow *>());
        if (popoverWindow) {
            QVERIFY(QTest::qWaitForWindowExposed(popoverWindow, windowSystemWaitMs));
            popoverWindow->grabWindow().save(QDir(pictureFolder()).filePath(u"health-popover.png"_s));
        }
        popover->apply();
        m_scene->settle();
        // then the user is sick since today, lightly, and the chips follow
        const HealthState &health = m_scene->state().health();
        QVERIFY(health.status.isSick());
        QCOMPARE(health.status.severity, SickSeverity::Light);
        // The day is worked out from the scene's clock and calendar, not from the real date.
        QCOMPARE(health.status.since, DayKey::string(m_scene->state().now(), m_scene->calendar()));
        QVERIFY(!m_scene->find<QQuickItem>(u"icon"_s)->isVisible());
        QVERIFY(m_scene->find<QQuickItem>(u"card"_s)->isVisible());
        m_scene->grab(u"health-chips-sick"_s);
    }
};

} // namespace tst_checkinviews

QTEST_MAIN(tst_checkinviews::TestCheckInViews)
#include "tst_checkinviews.moc"
