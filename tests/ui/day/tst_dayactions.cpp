#include "DayWindowFixture.h"
#include "day/DayTimelineModel.h"
#include "day/DayViewModel.h"
#include "day/NowCardModel.h"
#include "day/PostponeDecisionModel.h"

#include <QPointer>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tst_dayactions {

using namespace DayWindowFixture;

namespace {

std::optional<PlanItem> planItem(const AppState &state, const QString &id)
{
    for (const PlanItem &item : state.plan().items)
        if (item.id == id)
            return item;
    return std::nullopt;
}

std::optional<OpenTask> openTask(const AppState &state, const QString &id)
{
    for (const OpenTask &task : state.openTasks())
        if (task.id == id)
            return task;
    return std::nullopt;
}

// Types plain ASCII into the window's focused item.
void type(QWindow *window, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(window, c.toLatin1());
}

QQuickItem *inside(DayWindowScene &scene, const QString &parent, const QString &child)
{
    return DayWindowScene::findIn<QQuickItem>(scene.find<QQuickItem>(parent), child);
}

// Follows the copies that the timeline makes of the blocks leaving it, from the moment each copy
// is made: their slide lasts 600 ms, and on a busy machine a search of the window's items after
// the replan can come too late to see one. Each change of place or opacity is taken as it
// happens, so a copy whose slide was over in one step is still seen to have sunk and faded.
class LeavingCopies : public QObject
{
public:
    struct Copy
    {
        QPointer<QQuickItem> item;
        QString key;
        double firstY = qQNaN();
        double lowestY = qQNaN();
        double faintest = 1;
        bool everEnabled = false;
    };

    explicit LeavingCopies(QQuickItem *content)
        : m_content(content)
    {
        for (QQuickItem *child : content->childItems())
            m_known.insert(child);
        connect(content, &QQuickItem::childrenChanged, this, &LeavingCopies::lookForNewChildren);
    }

    // The copy made for a block, if one was.
    const Copy *copyOf(const QString &key) const
    {
        for (const Copy &copy : m_copies)
            if (copy.key == key)
                return &copy;
        return nullptr;
    }

    QStringList keys() const
    {
        QStringList keys;
        for (const Copy &copy : m_copies)
            if (!copy.key.isEmpty())
                keys.append(copy.key);
        return keys;
    }

    bool allGone() const
    {
        return std::ranges::all_of(m_copies, [](const Copy &copy) { return copy.key.isEmpty() || !copy.item; });
    }

private:
    void lookForNewChildren()
    {
        for (QQuickItem *child : m_content->childItems()) {
            if (m_known.contains(child))
                continue;
            m_known.insert(child);
            connect(child, &QObject::destroyed, this, [this, child] { m_known.remove(child); });
            const qsizetype index = m_copies.size();
            Copy copy;
            copy.item = child;
            m_copies.append(copy);
            // Only the changes themselves: the place a property holds before its binding is first
            // evaluated is no place the copy is drawn at.
            connect(child, &QObject::objectNameChanged, this, [this, index] { named(index); });
            connect(child, &QQuickItem::yChanged, this, [this, index] { moved(index); });
            connect(child, &QQuickItem::opacityChanged, this, [this, index] { faded(index); });
            connect(child, &QQuickItem::enabledChanged, this, [this, index] { named(index); });
            named(index);
        }
    }

    void named(qsizetype index)
    {
        Copy &copy = m_copies[index];
        if (!copy.item || !copy.item->objectName().startsWith(u"leaving-"_s))
            return;
        copy.key = copy.item->objectName().mid(8);
        copy.everEnabled = copy.everEnabled || copy.item->isEnabled();
    }

    void moved(qsizetype index)
    {
        Copy &copy = m_copies[index];
        if (!copy.item)
            return;
        const double y = copy.item->y();
        if (qIsNaN(copy.firstY))
            copy.firstY = y;
        copy.lowestY = qIsNaN(copy.lowestY) ? y : std::max(copy.lowestY, y);
    }

    void faded(qsizetype index)
    {
        Copy &copy = m_copies[index];
        if (copy.item)
            copy.faintest = std::min(copy.faintest, copy.item->opacity());
    }

    QQuickItem *m_content;
    QSet<QQuickItem *> m_known;
    QList<Copy> m_copies;
};

} // namespace

// Every control of the day window changes the day through the state object, and the window
// follows what the state then holds.
class TestDayActions : public QObject
{
    Q_OBJECT

    std::unique_ptr<DayWindowScene> m_scene;

private Q_SLOTS:
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }

    void init()
    {
        m_scene = std::make_unique<DayWindowScene>();
        m_scene->install(SampleDay::Morning);
        QVERIFY(m_scene->show());
    }

    void cleanup()
    {
        m_scene.reset();
        PostponeDecisionModel::setAgentHandover({});
    }

    void shouldMarkABlockDoneAndOpenAgainWithItsCheckButton()
    {
        AppState &state = m_scene->state();
        // when
        QVERIFY(m_scene->click(inside(*m_scene, u"block-content"_s, u"check"_s)));
        // then
        QCOMPARE(planItem(state, u"content"_s)->status, ItemStatus::Done);
        auto *timeline = m_scene->model<DayTimelineModel>(u"timelineModel"_s);
        QVERIFY(timeline->blocks()->value(u"content"_s, u"done"_s).toBool());
        QCOMPARE(m_scene->find<QQuickItem>(u"block-content"_s)->opacity(), 0.45);
        // and a second click opens it again
        QVERIFY(m_scene->click(inside(*m_scene, u"block-content"_s, u"check"_s)));
        QCOMPARE(planItem(state, u"content"_s)->status, ItemStatus::Open);
    }

    void shouldMoveABlockToTomorrow()
    {
        AppState &state = m_scene->state();
        QVERIFY(m_scene->click(inside(*m_scene, u"block-quesk"_s, u"tomorrow"_s)));
        // the block leaves today's plan and its task waits for tomorrow, once more postponed
        QVERIFY(!planItem(state, u"quesk"_s));
        const auto task = openTask(state, u"quesk"_s);
        QVERIFY(task);
        QCOMPARE(task->postponeCount, 1);
        QCOMPARE(task->notBeforeDay, std::optional<QString>(u"2026-03-03"_s));
        QVERIFY(!m_scene->find<QQuickItem>(u"block-quesk"_s));
    }

    void shouldFinishTheRunningItemFromTheNowCard()
    {
        AppState &state = m_scene->state();
        auto *now = m_scene->model<NowCardModel>(u"nowCardModel"_s);
        QCOMPARE(now->itemId(), u"vertrieb"_s);
        QVERIFY(m_scene->click(inside(*m_scene, u"nowCard"_s, u"doneSolid"_s)));
        QCOMPARE(planItem(state, u"vertrieb"_s)->status, ItemStatus::Done);
        // nothing runs any more: the card turns to the next item
        QCOMPARE(now->kind(), u"shortBreak"_s);
        QCOMPARE(now->itemId(), u"content"_s);
    }

    void shouldPushTheRunningItemToTomorrowFromTheNowCard()
    {
        AppState &state = m_scene->state();
        QVERIFY(m_scene->click(inside(*m_scene, u"nowCard"_s, u"tomorrowButton"_s)));
        // a routine block moved to tomorrow is skipped today
        QCOMPARE(planItem(state, u"vertrieb"_s)->status, ItemStatus::Skipped);
        QVERIFY(!m_scene->find<QQuickItem>(u"block-vertrieb"_s));
    }

    void shouldDecideAboutTheTaskAtThePostponeLimit_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("kept");
        QTest::newRow("plan it today") << u"keepToday"_s << true;
        QTest::newRow("drop it") << u"drop"_s << false;
        QTest::newRow("hand it to an agent") << u"handToAgent"_s << false;
    }

    void shouldDecideAboutTheTaskAtThePostponeLimit()
    {
        QFETCH(QString, button);
        QFETCH(bool, kept);
        // given a hand-over that opens the agent's terminal and resolves the item, as the
        // hand-off flow does
        AppState &state = m_scene->state();
        QList<PlanItem> handed;
        PostponeDecisionModel::setAgentHandover([&](const PlanItem &item) {
            handed.append(item);
            state.resolveItem(item.id, PostponeDecision::Agent);
        });
        auto *decision = m_scene->model<PostponeDecisionModel>(u"decisionModel"_s);
        decision->refresh();
        QVERIFY(decision->agentAvailable());
        QVERIFY(openTask(state, u"o5"_s));
        // when
        QVERIFY(m_scene->click(inside(*m_scene, u"decisionCard"_s, button)));
        // then
        const auto task = openTask(state, u"o5"_s);
        QCOMPARE(bool(task), kept);
        if (kept) {
            QCOMPARE(task->postponeCount, 0);
            QCOMPARE(task->notBeforeDay, std::nullopt);
        }
        for (const OpenTask &deferred : state.plan().deferred)
            QVERIFY(deferred.id != u"o5"_s || deferred.postponeCount < state.settings().postponeLimit);
        QCOMPARE(handed.size(), button == u"handToAgent"_s ? 1 : 0);
        if (!handed.isEmpty()) {
            QCOMPARE(handed.first().id, u"o5"_s);
            QCOMPARE(handed.first().start, state.now());
        }
        // the card has nothing left to ask and takes no space in the column
        QVERIFY(!decision->present());
        QVERIFY(!m_scene->find<QQuickItem>(u"decisionCard"_s)->isVisible());
        // (nor does the resume card, with no agent run or hand-off waiting)
        QVERIFY(!m_scene->find<QQuickItem>(u"resumeCard"_s)->isVisible());
        QTRY_COMPARE(m_scene->find<QQuickItem>(u"nowCard"_s)->y(), 0.0);
    }

    void shouldNotOfferTheAgentWithoutAHandOver()
    {
        auto *decision = m_scene->model<PostponeDecisionModel>(u"decisionModel"_s);
        QVERIFY(!decision->agentAvailable());
        QVERIFY(!m_scene->click(inside(*m_scene, u"decisionCard"_s, u"handToAgent"_s))
            || openTask(m_scene->state(), u"o5"_s));
        QVERIFY(openTask(m_scene->state(), u"o5"_s));
    }

    void shouldAddQuickInputAsATaskAndClearTheField()
    {
        AppState &state = m_scene->state();
        auto *input = m_scene->find<QQuickItem>(u"quickAddInput"_s);
        input->forceActiveFocus();
        const qsizetype tasks = state.openTasks().size();
        // when
        type(m_scene->window(), u"  Angebot an Ilva  "_s);
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        // then
        QCOMPARE(state.openTasks().size(), tasks + 1);
        QCOMPARE(state.openTasks().last().title, u"Angebot an Ilva"_s);
        QCOMPARE(state.openTasks().last().source, ItemSource::QuickInput);
        QCOMPARE(input->property("text").toString(), QString());
        QCOMPARE(m_scene->find<QQuickItem>(u"dayView"_s)->property("quickText").toString(), QString());
    }

    void shouldLeaveABlankQuickInputInTheField()
    {
        AppState &state = m_scene->state();
        auto *input = m_scene->find<QQuickItem>(u"quickAddInput"_s);
        input->forceActiveFocus();
        const qsizetype tasks = state.openTasks().size();
        type(m_scene->window(), u"   "_s);
        QTest::keyClick(m_scene->window(), Qt::Key_Return);
        m_scene->settle();
        QCOMPARE(state.openTasks().size(), tasks);
        QCOMPARE(input->property("text").toString(), u"   "_s);
    }

    void shouldReplanWithReorderingAndShowTheNote()
    {
        AppState &state = m_scene->state();
        QVERIFY(!state.replanNote());
        // when
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"replanButton"_s)));
        // then the replan ran as a reordering one and the hero shows its note
        QVERIFY(state.replanNote());
        QVERIFY(state.replanNote()->report.reordered);
        QCOMPARE(state.lastPlannerRun(), std::optional<QDateTime>(state.now()));
        auto *day = m_scene->model<DayViewModel>(u"dayViewModel"_s);
        QVERIFY(day->noteShown());
        QCOMPARE(day->noteText(), m_scene->texts().L(u"replan.reordered"_s));
        // six seconds after the replan the summary comes back
        m_scene->clock().advance(6000);
        day->refresh();
        QVERIFY(!day->noteShown());
    }

    void shouldDistributeTheOpenTasksWithoutReordering()
    {
        AppState &state = m_scene->state();
        QVERIFY(state.lastPlannerRun() != std::optional<QDateTime>(state.now()));
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"distribute"_s)));
        QCOMPARE(state.lastPlannerRun(), std::optional<QDateTime>(state.now()));
        QVERIFY(!state.replanNote() || !state.replanNote()->report.reordered);
    }

    void shouldMoveTheBlockOfAnItemStartedNow()
    {
        AppState &state = m_scene->state();
        auto *timeline = m_scene->model<DayTimelineModel>(u"timelineModel"_s);
        const double before = timeline->blocks()->value(u"quesk"_s, u"blockY"_s).toDouble();
        // when the item is started now, as the scene word "startNow:" does
        state.startNow(u"quesk"_s, 30);
        m_scene->settle();
        // then its block sits at the now line and runs
        QCOMPARE(planItem(state, u"quesk"_s)->start, state.now());
        const double after = timeline->blocks()->value(u"quesk"_s, u"blockY"_s).toDouble();
        QVERIFY(after < before);
        QVERIFY(qAbs(after - 2 - timeline->nowY()) < 1);
        QVERIFY(timeline->blocks()->value(u"quesk"_s, u"running"_s).toBool());
    }

    void shouldSwitchPanesFromTheNavigationColumn()
    {
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"navRow-inbox"_s)));
        QCOMPARE(m_scene->windowModel().pane(), DayView::Destination::Inbox);
        QVERIFY(!m_scene->find<QQuickItem>(u"todayPane"_s));
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"navRow-today"_s)));
        QCOMPARE(m_scene->windowModel().pane(), DayView::Destination::Today);
        QVERIFY(m_scene->find<QQuickItem>(u"todayPane"_s));
    }

    void shouldOpenAFixedEventsDetailsWithAClick()
    {
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"block-gym"_s)));
        QCOMPARE(m_scene->windowModel().eventDetailsID(), std::optional<QString>(u"gym"_s));
        // a click on a flexible block opens nothing
        m_scene->windowModel().setEventDetailsID(std::nullopt);
        QVERIFY(m_scene->click(m_scene->find<QQuickItem>(u"block-journal"_s)));
        QCOMPARE(m_scene->windowModel().eventDetailsID(), std::nullopt);
    }
};

// The tidy-up and the replan glow on the crowded day.
class TestDayTidyUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldClearTheOverdueTasksAndLightTheResolvedBlocks()
    {
        DayWindowScene scene;
        scene.install(SampleDay::DenseLate);
        QVERIFY(scene.show());
        AppState &state = scene.state();
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QVERIFY(!state.view().overdueTasks().isEmpty());
        // The blocks' motion lasts 1.2 s; a slow machine may spend that much settling, so the
        // arming is caught when it happens.
        bool armed = false;
        QObject::connect(timeline, &DayTimelineModel::motionChanged, timeline,
            [&armed, timeline] { armed = armed || timeline->motionArmed(); });
        // when the day is tidied up, as the scene word "dense:tidy" does
        state.tidyUp();
        scene.settle();
        // then the overdue tasks are placed anew and the blocks whose overlaps went away glow once
        QVERIFY(state.view().overdueTasks().isEmpty() || state.replanNote()->report.placed > 0);
        QVERIFY(state.replanNote());
        const QSet<QString> resolved = state.replanNote()->report.resolvedIDs;
        QVERIFY(!resolved.isEmpty());
        QVERIFY(armed);
        QTRY_COMPARE(timeline->glowing(), resolved);
        // the rows take the glow over on their next refresh
        const QString lit = *resolved.cbegin();
        QTRY_VERIFY(timeline->blocks()->value(lit, u"glow"_s).toBool());
        QTRY_VERIFY(timeline->glowing().isEmpty());
        QTRY_VERIFY(!timeline->motionArmed());
    }

    // A replan that takes blocks out of the day lets each of them slide 48 points down while it
    // fades out, where it stood, and only then go; a block that stays is not copied.
    void shouldLetTheBlocksThatLeaveSlideDownAndFade()
    {
        DayWindowScene scene;
        scene.install(SampleDay::DenseLate);
        scene.motion().setReduceMotion(false);
        QVERIFY(scene.show());
        // Looked at: the window has the keyboard.
        scene.window()->requestActivate();
        QTRY_VERIFY(scene.window()->isActive());
        AppState &state = scene.state();
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QVERIFY(timeline);
        const QStringList before = timeline->blocks()->keys();
        QHash<QString, QDateTime> startOf;
        for (const PlanItem &item : state.view().timelineItems())
            startOf.insert(item.id, item.start);

        QQuickItem *timelineView = scene.find<QQuickItem>(u"timeline"_s);
        QQuickItem *band = scene.find<QQuickItem>(u"workBand"_s);
        QVERIFY(timelineView && band && band->parentItem());
        const bool watched = timelineView->property("watched").toBool();
        bool armed = false;
        LeavingCopies copies(band->parentItem());
        connect(timeline, &DayTimelineModel::motionChanged, &copies, [&] { armed = armed || timeline->motionArmed(); });

        // when the day is tidied up and the replan moves work off today's timeline
        state.tidyUp();
        scene.settle();

        QStringList gone;
        for (const QString &key : before)
            if (!timeline->blocks()->keys().contains(key))
                gone.append(key);
        QVERIFY(!gone.isEmpty());
        // The grid of the hours after the change: a moment's place lies between its hour's line
        // and the next by the share of the hour gone, and a block starts two points below it.
        QHash<qint64, double> lineOf;
        for (const QString &hour : timeline->hours()->keys())
            lineOf.insert(hour.toLongLong(), timeline->hours()->value(hour, u"lineY"_s).toDouble());
        const auto placedOnNewGrid = [&](const QString &key) {
            const QDateTime start = startOf.value(key);
            const qint64 ms = start.toMSecsSinceEpoch();
            const qint64 hour = ms - ms % 3'600'000;
            const double line = lineOf.value(hour);
            const double next = lineOf.value(hour + 3'600'000, line + timeline->hourHeight());
            return line + double(ms - hour) / 3'600'000.0 * (next - line) + 2;
        };
        // then each block that left is drawn where it stands on the new grid, sinks and fades,
        // and goes
        const QString key = gone.first();
        const auto made = [&] {
            return u"no copy of %1 was made (the motion was armed: %2, the timeline watched: %3); copies of: %4"_s.arg(
                key, armed ? u"yes"_s : u"no"_s, watched ? u"yes"_s : u"no"_s, copies.keys().join(u", "_s));
        };
        QVERIFY2(copies.copyOf(key), qPrintable(made()));
        QTRY_VERIFY_WITH_TIMEOUT(copies.allGone(), 10000);
        for (const QString &left : std::as_const(gone))
            QVERIFY(!scene.find<QQuickItem>(u"leaving-"_s + left));
        for (const QString &copied : copies.keys()) {
            QVERIFY2(gone.contains(copied), qPrintable(u"a copy of %1, which stays"_s.arg(copied)));
            const LeavingCopies::Copy &copy = *copies.copyOf(copied);
            QVERIFY(startOf.contains(copied));
            const double placed = placedOnNewGrid(copied);
            const QString seen = u"%1 placed at %2: first drawn at %3, lowest at %4, faintest %5"_s.arg(copied)
                                     .arg(placed)
                                     .arg(copy.firstY)
                                     .arg(copy.lowestY)
                                     .arg(copy.faintest);
            QVERIFY2(!copy.everEnabled, qPrintable(seen));
            QVERIFY2(std::abs(copy.firstY - placed) <= 0.5, qPrintable(seen));
            QVERIFY2(copy.lowestY - placed > 8 && copy.lowestY - placed <= 48.5, qPrintable(seen));
            QVERIFY2(copy.faintest < 0.9, qPrintable(seen));
        }
    }
};

} // namespace tst_dayactions

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    int status = 0;
    {
        tst_dayactions::TestDayActions actions;
        status |= QTest::qExec(&actions, argc, argv);
    }
    {
        tst_dayactions::TestDayTidyUp tidy;
        status |= QTest::qExec(&tidy, argc, argv);
    }
    return status;
}

#include "tst_dayactions.moc"
