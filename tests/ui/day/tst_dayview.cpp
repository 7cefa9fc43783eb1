#include "DayFixture.h"
#include "DayWindowFixture.h"
#include "LoopbackHttpServer.h"
#include "Scene.h"
#include "day/DayAsideModel.h"
#include "day/DayBackdrop.h"
#include "day/DayTimelineModel.h"
#include "day/DayViewModel.h"
#include "day/NowCardModel.h"
#include "day/PlannerLogModel.h"
#include "day/PostponeDecisionModel.h"
#include "day/SourceInfoModel.h"
#include "kit/RowModel.h"
#include "sidebar/SidebarNarrowModel.h"
#include "sidebar/SidebarUIState.h"

#include <QPainter>
#include <QSignalSpy>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tst_dayview {

using namespace DayWindowFixture;

namespace {

QString L(const QString &key, const QVariantList &arguments = {})
{
    // The same tables and language as a scene's own texts.
    return Texts(QLocale::system()).L(key, arguments);
}

// The items below `root` with that name, in the order of the item tree.
QList<QQuickItem *> itemsNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> found;
    const QList<QQuickItem *> children = root->childItems();
    for (QQuickItem *child : children) {
        if (child->objectName() == name)
            found.append(child);
        found += itemsNamed(child, name);
    }
    return found;
}

QVariant role(const RowModel *rows, const QString &key, const QString &name)
{
    return rows->value(key, name);
}

} // namespace

// The day window's sample scenes, rendered offscreen and checked through their view models.
class TestDayView : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
        // Every scene speaks German and is looked at still, with the mascot standing (the fixture's
        // defaults).
    }

    void shouldShowTheRunningItemOfTheSampleMorning()
    {
        // given the sample day at 10:40
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        // when
        QVERIFY(scene.show());
        const QImage picture = scene.grab(u"dayview-morning"_s);
        // then the frame counts today's items, lists the day's sources and shows the working mascot
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QCOMPARE(day->todayCount(), 12);
        QCOMPARE(day->inboxCount(), 7);
        QCOMPARE(day->navPose(), u"arbeit"_s);
        QCOMPARE(day->sources()->keys(), (QStringList { u"appleCalendar"_s, u"google"_s, u"routine"_s, u"yarvo"_s }));
        QCOMPARE(
            day->subtitle(), L(u"day.doneCount"_s, { 3, 12 }) + u" · "_s + L(u"day.untilFeierabend"_s, { u"6:20"_s }));
        QCOMPARE(day->conflictCount(), 0);
        QVERIFY(!scene.find<QQuickItem>(u"conflictChip"_s)->isVisible());
        QCOMPARE(day->categories()->keys(),
            (QStringList { u"focus"_s, u"body"_s, u"learning"_s, u"sales"_s, u"family"_s, u"project"_s }));
        // the timeline has every item, the now line at 10:40 and the work band
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QCOMPARE(timeline->blocks()->count(), 12);
        QVERIFY(timeline->nowVisible());
        QCOMPARE(timeline->nowText(), u"10:40"_s);
        QVERIFY(timeline->workBandVisible());
        QVERIFY(timeline->workEndVisible());
        QCOMPARE(timeline->workEndLabel(), L(u"day.feierabend.label"_s, { u"17:00"_s }));
        QVERIFY(role(timeline->blocks(), u"vertrieb"_s, u"running"_s).toBool());
        QVERIFY(role(timeline->blocks(), u"deep"_s, u"done"_s).toBool());
        QCOMPARE(role(timeline->blocks(), u"quesk"_s, u"trailing"_s).toString(), u"tomorrow"_s);
        QCOMPARE(role(timeline->blocks(), u"gym"_s, u"trailing"_s).toString(), QString());
        QCOMPARE(role(timeline->blocks(), u"linkedin"_s, u"trailing"_s).toString(), u"pill"_s);
        // the now card shows the running item with its ring
        auto *now = scene.model<NowCardModel>(u"nowCardModel"_s);
        QCOMPARE(now->kind(), u"running"_s);
        QCOMPARE(now->title(), u"Weiterbildung: Vertrieb & Verkauf"_s);
        QCOMPARE(now->ringValue(), u"20"_s);
        QVERIFY(qAbs(now->progress() - 25.0 / 45.0) < 1e-9);
        QVERIFY(now->canTomorrow());
        // the aside lists what comes next, the open tasks and the changes
        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        QCOMPARE(aside->next()->keys(), (QStringList { u"content"_s, u"gym"_s, u"mittag"_s }));
        QCOMPARE(role(aside->next(), u"content"_s, u"line"_s).toString(), u"11:00 · "_s + L(u"aside.in.min"_s, { 20 }));
        QCOMPARE(aside->changesHeader(), L(u"aside.changed"_s, { u"09:12"_s }));
        QCOMPARE(aside->changes()->count(), 3);
        // and the picture is not blank: the now line's colour is on it
        QVERIFY(Scenes::countColour(picture, QColor(0xFF, 0x6B, 0x4A), 20) > 200);
    }

    void shouldShowTheNextItemsOfTheSampleAfternoon()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Afternoon);
        QVERIFY(scene.show());
        scene.grab(u"dayview-afternoon"_s);

        auto *now = scene.model<NowCardModel>(u"nowCardModel"_s);
        QCOMPARE(now->kind(), u"running"_s);
        QCOMPARE(now->itemId(), u"quesk"_s);
        QCOMPARE(now->ringValue(), u"70"_s);
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QCOMPARE(timeline->nowText(), u"15:20"_s);
        QVERIFY(role(timeline->blocks(), u"quesk"_s, u"running"_s).toBool());
        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        QCOMPARE(aside->next()->keys(), (QStringList { u"abschluss"_s, u"spazieren"_s, u"journal"_s }));
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QVERIFY(day->subtitle().endsWith(L(u"day.untilFeierabend"_s, { u"1:40"_s })));
    }

    // A tick of the clock moves the ring and the now line; the rest of the card and the
    // timeline's geometry keep their bindings untouched.
    void shouldMoveOnlyTheClockPartsOnATick()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Afternoon);
        QVERIFY(scene.show());
        auto *now = scene.model<NowCardModel>(u"nowCardModel"_s);
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QSignalSpy countdown(now, &NowCardModel::countdownChanged);
        QSignalSpy card(now, &NowCardModel::cardChanged);
        QSignalSpy line(timeline, &DayTimelineModel::nowChanged);
        QSignalSpy geometry(timeline, &DayTimelineModel::geometryChanged);
        const double progress = now->progress();
        const double nowY = timeline->nowY();
        scene.state().setNow(scene.state().now().addSecs(60));
        now->refresh();
        timeline->refresh();
        QCOMPARE(countdown.count(), 1);
        QVERIFY(now->progress() > progress);
        QCOMPARE(now->ringValue(), u"69"_s);
        QCOMPARE(line.count(), 1);
        QVERIFY(timeline->nowY() > nowY);
        // On a whole pixel, where it is drawn sharp.
        QCOMPARE(timeline->nowY(), std::round(timeline->nowY()));
        QCOMPARE(timeline->nowText(), u"15:21"_s);
        QCOMPARE(card.count(), 0);
        QCOMPARE(geometry.count(), 0);
    }

    // Ticks of the clock take the blocks' rows again where nothing but the time moved; whatever
    // a row shows still follows its sources: the time, an edited item, a goal and the language.
    void shouldKeepTheBlocksCurrentOverTicks()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        const RowModel *blocks = timeline->blocks();
        // The plan's blocks that run now, by the clock and by their rows.
        const auto running = [&] {
            const QDateTime now = scene.state().now();
            QStringList byClock;
            QStringList byRow;
            for (const PlanItem &item : scene.state().plan().items) {
                if (!blocks->value(item.id, u"key"_s).isValid())
                    continue;
                if (item.start <= now && now < item.start.addSecs(qint64(item.duration)))
                    byClock.append(item.id);
                if (blocks->value(item.id, u"running"_s).toBool())
                    byRow.append(item.id);
            }
            return std::pair(byClock, byRow);
        };

        // Half an hour in ticks: the running block ends and the next one starts.
        const QStringList before = running().first;
        QVERIFY(!before.isEmpty());
        for (int tick = 0; tick < 60; ++tick) {
            scene.state().setNow(scene.state().now().addSecs(30));
            timeline->refresh();
            const auto [byClock, byRow] = running();
            QCOMPARE(byRow, byClock);
        }
        QVERIFY(running().first != before);

        // An edited title.
        StoredState doc = scene.state().snapshot();
        const QString id = blocks->keys().constFirst();
        for (PlanItem &item : doc.plan.items)
            if (item.id == id)
                item.title = u"Umbenannt"_s;
        scene.state().setSnapshot(doc);
        timeline->refresh();
        QCOMPARE(blocks->value(id, u"title"_s).toString(), u"Umbenannt"_s);
        QCOMPARE(blocks->value(id, u"tomorrowLabel"_s).toString(), L(u"action.tomorrowLabel"_s, { u"Umbenannt"_s }));

        // The goal a block serves, renamed.
        QString served;
        for (const QString &key : blocks->keys())
            if (!blocks->value(key, u"tooltip"_s).toString().isEmpty())
                served = key;
        QVERIFY(!served.isEmpty());
        for (Goal &goal : doc.goals)
            goal.title += u" (neu)"_s;
        scene.state().setSnapshot(doc);
        timeline->refresh();
        QVERIFY(blocks->value(served, u"tooltip"_s).toString().contains(u" (neu)"_s));

        // Another language.
        scene.texts().setLanguage(u"en"_s);
        timeline->refresh();
        Texts english(QLocale::system());
        english.setLanguage(u"en"_s);
        QCOMPARE(
            blocks->value(id, u"tomorrowLabel"_s).toString(), english.L(u"action.tomorrowLabel"_s, { u"Umbenannt"_s }));
    }

    // The lists of sources and categories are kept over ticks and follow the plan, the settings
    // and the language.
    void shouldKeepTheSourcesAndCategoriesCurrent()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        const QStringList categories = day->categories()->keys();
        const QString focusText = day->categories()->value(u"focus"_s, u"text"_s).toString();
        for (int tick = 0; tick < 4; ++tick) {
            scene.state().setNow(scene.state().now().addSecs(30));
            day->refresh();
        }
        QCOMPARE(day->categories()->keys(), categories);
        QCOMPARE(day->categories()->value(u"focus"_s, u"text"_s).toString(), focusText);

        // Every family item skipped, and the calendar switched off.
        StoredState doc = scene.state().snapshot();
        for (PlanItem &item : doc.plan.items)
            if (item.category == Category::Family)
                item.status = ItemStatus::Skipped;
        doc.settings.appleCalendarEnabled = false;
        scene.state().setSnapshot(doc);
        day->refresh();
        QVERIFY(!day->categories()->keys().contains(u"family"_s));
        QVERIFY(day->sources()->value(u"appleCalendar"_s, u"off"_s).toBool());

        // Another language.
        scene.texts().setLanguage(u"en"_s);
        day->refresh();
        Texts english(QLocale::system());
        english.setLanguage(u"en"_s);
        QVERIFY(day->categories()->value(u"focus"_s, u"text"_s).toString().startsWith(english.L(u"category.focus"_s)));
        QCOMPARE(day->sources()->value(u"google"_s, u"label"_s).toString(), english.L(u"source.google"_s));
    }

    void shouldMarkTheOverlapsOfTheDenseDay()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Dense);
        QVERIFY(scene.show());
        scene.grab(u"dayview-dense"_s);

        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QVERIFY(day->conflictCount() >= 4);
        QCOMPARE(day->conflictText(), L(u"day.conflicts.many"_s, { day->conflictCount() }));
        QVERIFY(scene.find<QQuickItem>(u"conflictChip"_s)->isVisible());
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        for (const QString &id : { u"deep"_s, u"team"_s, u"quesk"_s, u"content"_s, u"linkedin"_s, u"steuer"_s })
            QVERIFY2(role(timeline->blocks(), id, u"conflict"_s).toBool(), qPrintable(id));
        // overlapping blocks share the width and offer no tomorrow button
        QCOMPARE(role(timeline->blocks(), u"deep"_s, u"columnCount"_s).toInt(), 2);
        QCOMPARE(role(timeline->blocks(), u"deep"_s, u"trailing"_s).toString(), QString());
        QVERIFY(scene.find<QQuickItem>(u"block-deep"_s)->findChild<QQuickItem *>(u"conflictBadge"_s)->isVisible());
        QCOMPARE(timeline->nowText(), u"07:40"_s);
    }

    // A crowd of overlapping events stays drawn: as many blocks as have room at their least
    // width, and a badge that counts the rest; the rest of the day is drawn as well, and the hero
    // counts the crowd's conflicts in the locale's digits.
    void shouldDrawTheCrowdAndCountTheBlocksWithoutRoom()
    {
        DayWindowScene scene;
        scene.texts().setLanguage(u"de"_s);
        QStringList items { u"alone 13:00 30"_s };
        for (int i = 0; i < 300; ++i)
            items.append(u"crowd%1 09:00 60"_s.arg(i, 3, 10, QChar(u'0')));
        planDay(scene, items, u"08:00"_s);
        QVERIFY(scene.show());
        scene.grab(u"dayview-crowd"_s);

        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QVERIFY(scene.find<QQuickItem>(u"block-alone"_s)->isVisible());
        QStringList drawn = timeline->blocks()->keys();
        drawn.removeAll(u"alone"_s);
        QVERIFY2(drawn.size() >= 2, qPrintable(drawn.join(u' ')));
        QRectF crowd;
        for (const QString &id : std::as_const(drawn)) {
            auto *block = scene.find<QQuickItem>(u"block-"_s + id);
            QVERIFY2(block && block->isVisible(), qPrintable(id));
            QVERIFY2(block->width() >= 48, qPrintable(id));
            QVERIFY(block->height() >= 24);
            crowd |= QRectF(block->x(), block->y(), block->width(), block->height());
        }
        QVERIFY(timeline->holds(u"crowd299"_s));
        QVERIFY(!scene.find<QQuickItem>(u"block-crowd299"_s));

        // One badge beside the drawn blocks counts the others.
        QCOMPARE(timeline->overflows()->count(), 1);
        const QString badgeKey = timeline->overflows()->keys().constFirst();
        auto *badge = scene.find<QQuickItem>(u"overflow-"_s + badgeKey);
        QVERIFY(badge && badge->isVisible());
        QVERIFY(badge->x() >= crowd.right());
        QVERIFY(badge->y() < crowd.bottom() && crowd.top() < badge->y() + badge->height());
        QCOMPARE(badge->findChild<QQuickItem *>(u"overflowText"_s)->property("text").toString(),
            u"+%1"_s.arg(300 - drawn.size()));

        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QCOMPARE(day->conflictCount(), 300 * 299 / 2);
        QCOMPARE(day->conflictText(), u"44.850 Überschneidungen"_s);

        // Ten of them left: each has a column of its own again, and the badge goes.
        StoredState doc = scene.state().snapshot();
        doc.plan.items.erase(doc.plan.items.begin() + 11, doc.plan.items.end());
        scene.state().setSnapshot(doc);
        timeline->refresh();
        QCOMPARE(timeline->blocks()->count(), 11);
        QCOMPARE(role(timeline->blocks(), u"crowd009"_s, u"columnCount"_s).toInt(), 10);
        QCOMPARE(timeline->overflows()->count(), 0);
    }

    // The views of a crowd's blocks are built a few at a time, each batch in a turn of the event
    // loop of its own, so that building them never holds the window long; in the end every block
    // with room is drawn.
    void shouldBuildTheBlocksOfACrowdAFewAtATime()
    {
        DayWindowScene scene;
        planDay(scene, { u"alone 13:00 30"_s }, u"08:00"_s);
        // Wide enough for more columns than one batch builds.
        QVERIFY(scene.show(u"DayView"_s, { 3200, 900 }));
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        RowModel *blocks = timeline->blocks();
        QCOMPARE(blocks->count(), 1);
        QList<int> built;
        connect(blocks, &QAbstractItemModel::rowsInserted, blocks,
            [&built](const QModelIndex &, int first, int last) { built.append(last - first + 1); });
        connect(blocks, &QAbstractItemModel::modelReset, blocks, [&built, blocks] { built.append(blocks->count()); });

        QStringList items { u"alone 13:00 30"_s };
        for (int i = 0; i < 300; ++i)
            items.append(u"crowd%1 09:00 60"_s.arg(i, 3, 10, QChar(u'0')));
        planDay(scene, items, u"08:00"_s);
        timeline->refresh();

        QCOMPARE(timeline->overflows()->count(), 1);
        const int hidden = timeline->overflows()->rows().constFirst().value(u"text"_s).toString().mid(1).toInt();
        QVERIFY(hidden > 0);
        QTRY_COMPARE(blocks->count(), 301 - hidden);
        QVERIFY2(built.size() >= 2, qPrintable(QString::number(built.size())));
        for (const int batch : std::as_const(built))
            QVERIFY2(batch <= DayTimelineModel::blocksPerTurn, qPrintable(QString::number(batch)));
        for (const QString &id : blocks->keys())
            QVERIFY2(scene.find<QQuickItem>(u"block-"_s + id), qPrintable(id));
    }

    void shouldListOverdueTasksOfTheLateDenseDay()
    {
        DayWindowScene scene;
        scene.install(SampleDay::DenseLate);
        QVERIFY(scene.show());
        scene.grab(u"dayview-dense-late"_s);

        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        // The overdue blocks (a reminder of an earlier day among them), then the missed deadlines.
        QCOMPARE(aside->overdue()->keys(),
            (QStringList { u"deep"_s, u"reminder:paket"_s, u"routine:vertrieb@2026-03-02"_s, u"video"_s, u"dkb"_s }));
        QCOMPARE(aside->overdueHeader(), L(u"sidebar.chip.overdue"_s, { 5 }));
        QVERIFY(scene.find<QQuickItem>(u"overdueBox"_s)->isVisible());
    }

    void shouldShortenTheWorkDayOfTheSickDay()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Sick);
        QVERIFY(scene.show());
        scene.grab(u"dayview-sick"_s);

        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QCOMPARE(day->navPose(), u"krank"_s);
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        const DaySettings effective = scene.state().health().effective(scene.state().settings());
        QVERIFY(effective.workEnd < scene.state().settings().workEnd);
        QCOMPARE(timeline->workEndLabel(), L(u"day.feierabend.label"_s, { TimeText::clock(effective.workEnd) }));
        QCOMPARE(timeline->nowText(), u"08:10"_s);
        QCOMPARE(timeline->blocks()->count(), int(scene.state().view().timelineItems().size()));
    }

    void shouldAskForADecisionAboutTheTaskAtThePostponeLimit()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        scene.grab(u"dayview-postpone-limit"_s);

        auto *decision = scene.model<PostponeDecisionModel>(u"decisionModel"_s);
        QVERIFY(decision->present());
        QCOMPARE(decision->taskId(), u"o5"_s);
        QCOMPARE(decision->taskTitle(), u"Über-mich-Video drehen"_s);
        QCOMPARE(decision->titleText(), L(u"decision.title"_s, { 3 }));
        QCOMPARE(decision->moreText(), QString());
        QVERIFY(scene.find<QQuickItem>(u"decisionCard"_s)->isVisible());
        QVERIFY(scene.find<QQuickItem>(u"decisionCard"_s)->height() > 100);
        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        QCOMPARE(aside->deferred()->keys(), QStringList { u"o5"_s });
    }

    void shouldShowTheEmptyStateWithoutItems()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Empty);
        QVERIFY(scene.show());
        scene.grab(u"dayview-empty"_s);

        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        QVERIFY(timeline->empty());
        QVERIFY(scene.find<QQuickItem>(u"emptyState"_s)->isVisible());
        auto *day = scene.model<DayViewModel>(u"dayViewModel"_s);
        QCOMPARE(day->navPose(), QString());
        QCOMPARE(day->sources()->count(), 0);
        QVERIFY(!scene.find<QQuickItem>(u"sourcesBlock"_s)->isVisible());
        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        QVERIFY(aside->openEmpty());
        QCOMPARE(aside->changesHeader(), L(u"aside.changed.none"_s));
        QVERIFY(!scene.model<PostponeDecisionModel>(u"decisionModel"_s)->present());
        QCOMPARE(scene.find<QQuickItem>(u"decisionCard"_s)->height(), 0.0);
    }

    void shouldFitTheDayIntoTheVisibleHeightWhereTheHoursAllow_data()
    {
        QTest::addColumn<int>("windowHeight");
        QTest::addColumn<bool>("fits");
        QTest::newRow("tall window") << 1400 << true;
        QTest::newRow("short window") << 740 << false;
    }

    void shouldFitTheDayIntoTheVisibleHeightWhereTheHoursAllow()
    {
        QFETCH(int, windowHeight);
        QFETCH(bool, fits);
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show(u"DayView"_s, { 1440, windowHeight }));
        auto *timeline = scene.model<DayTimelineModel>(u"timelineModel"_s);
        auto *flick = scene.find<QQuickItem>(u"timelineFlick"_s);
        QCOMPARE(timeline->viewportHeight(), flick->height());
        // 06:00 to 23:00: in a tall window the day fills the height exactly; in a short one the
        // hours stay at their minimum and the day scrolls.
        QCOMPARE(timeline->hours()->rows().first().value(u"text"_s).toString(), u"06:00"_s);
        QCOMPARE(timeline->hours()->rows().last().value(u"text"_s).toString(), u"23:00"_s);
        if (fits) {
            QVERIFY(timeline->hourHeight() > 36);
            QVERIFY(qAbs(timeline->contentHeight() - flick->height()) < 1);
        } else {
            QCOMPARE(timeline->hourHeight(), 36.0);
            QVERIFY(timeline->contentHeight() > flick->height());
        }
    }

    void shouldShowSourceInfoWhenTheModelNamesTheSource()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        // when
        scene.windowModel().setSourceInfo(ItemSource::Routine);
        scene.settle();
        // then the routine row's popover lists the first three routine items
        auto *info = scene.find<QObject>(u"sourceInfo-routine"_s);
        QVERIFY(info);
        QTRY_VERIFY(info->property("opened").toBool());
        scene.grab(u"dayview-source-info"_s);
        auto *model = info->findChild<SourceInfoModel *>(u"sourceInfoModel"_s);
        QVERIFY(model);
        QCOMPARE(model->countText(), L(u"source.info.today"_s, { 9 }));
        QCOMPARE(model->items()->keys(), (QStringList { u"dehnen"_s, u"lesen"_s, u"deep"_s }));
        QCOMPARE(model->moreText(), L(u"source.info.more"_s, { 6 }));
        QCOMPARE(model->statusText(), L(u"source.info.local"_s));
        QCOMPARE(model->problemText(), QString());
    }

    void shouldExplainThePlannersRunInTheInboxPane()
    {
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        // A pass whose calendar read failed, then a plan with a change of every kind, then a
        // pass that is still reading.
        scene.calendarStore().failing = true;
        QCoro::waitFor(scene.planner().refresh());
        StoredState document = scene.state().snapshot();
        const auto change = [](const char *id, PlanChange::Kind kind, const char *title, const char *detail) {
            return PlanChange { QUuid::createUuidV5(QUuid(), QString::fromLatin1(id)), kind, QString::fromUtf8(title),
                QString::fromLatin1(detail), QDateTime() };
        };
        document.plan.changes = { change("c1", PlanChange::Kind::Merged, "Stand-up", "appleCalendar:a+yarvo:7"),
            change("c2", PlanChange::Kind::Added, "Bericht <b>", "10:15"),
            change("c3", PlanChange::Kind::Moved, "Lesen", "09:00>11:30"),
            change("c4", PlanChange::Kind::Split, "Konzept", "45+30"),
            change("c5", PlanChange::Kind::ToTomorrow, "Steuer", "postpone 2"),
            change("c6", PlanChange::Kind::Removed, "Sport", "sick") };
        scene.state().setSnapshot(document);
        scene.calendarStore().failing = false;
        scene.calendarStore().holding = true;
        scene.planner().runNow();
        QVERIFY(scene.show());
        scene.windowModel().setPaneName(u"inbox"_s);
        scene.settle();

        auto *log = scene.model<PlannerLogModel>(u"plannerLogModel"_s);
        QVERIFY(log);
        Texts &texts = scene.texts();
        QVERIFY(log->running());
        QCOMPARE(log->statusText(), texts.R(u"log.status.running"_s));
        QVERIFY(!scene.find<QQuickItem>(u"runNowButton"_s)->isEnabled());
        QCOMPARE(log->calendarLine(),
            texts.R(u"log.source.calendar"_s) + u": "_s
                + texts.lookup(
                    u"Sources"_s, u"source.state.failed %@"_s, { texts.lookup(u"Sources"_s, u"source.error.io"_s) }));
        QCOMPARE(log->yarvoLine(),
            texts.L(u"source.yarvo"_s) + u": "_s + texts.lookup(u"Sources"_s, u"source.state.notConnected"_s));
        QCOMPARE(log->summaryText(), texts.R(u"log.summary"_s, { 1, 1, 4 }));
        QStringList keys;
        for (const PlanChange &entry : std::as_const(document.plan.changes))
            keys.append(entry.id.toString(QUuid::WithoutBraces));
        QCOMPARE(log->changes()->keys(), keys);
        QCOMPARE(role(log->changes(), keys.at(4), u"tag"_s).toString(), texts.R(u"log.tag.toTomorrow"_s));
        QCOMPARE(role(log->changes(), keys.at(4), u"why"_s).toString(), texts.R(u"log.tomorrow.why"_s, { 2 }));
        QCOMPARE(role(log->changes(), keys.at(5), u"state"_s).toString(), texts.R(u"log.state.sick"_s));
        QCOMPARE(log->rules().size(), 7);
        QCOMPARE(log->rules().at(5), texts.R(u"log.rule.workEnd"_s, { u"17:00"_s }));
        QCOMPARE(scene.find<QQuickItem>(u"changeList"_s)->property("count").toInt(), 6);
        // The rules are drawn by the review's section and bullet rows, one row per rule.
        auto *rules = scene.find<QQuickItem>(u"rulesSection"_s);
        QVERIFY(rules);
        QVERIFY(QByteArray(rules->metaObject()->className()).startsWith("ReviewSection"));
        const QList<QQuickItem *> ruleRows = itemsNamed(rules, u"ruleRow"_s);
        QCOMPARE(ruleRows.size(), log->rules().size());
        for (qsizetype i = 0; i < ruleRows.size(); ++i) {
            QVERIFY(QByteArray(ruleRows.at(i)->metaObject()->className()).startsWith("BulletRow"));
            QCOMPARE(ruleRows.at(i)->property("text").toString(), log->rules().at(i));
        }
        scene.grab(u"dayview-planner-log"_s);

        scene.calendarStore().release();
        QTRY_VERIFY(!log->running());
        const int interval = std::max(1, scene.state().settings().plannerIntervalMinutes);
        QCOMPARE(log->statusText(), texts.R(u"log.status.active"_s, { interval }));
        QTRY_VERIFY(scene.find<QQuickItem>(u"runNowButton"_s)->isEnabled());
        QCOMPARE(log->calendarLine(),
            texts.R(u"log.source.calendar"_s) + u": "_s
                + texts.lookup(u"Sources"_s, u"source.state.ok %lld %lld"_s, { 0, 0 }));
        const QDateTime next = scene.planner().status().lastRun->addSecs(interval * 60);
        QCOMPARE(log->nextText(), texts.R(u"log.next"_s, { DayFixture::clock(next, scene.calendar()) }));
    }

    void shouldShowEachPaneItsView_data()
    {
        QTest::addColumn<QString>("pane");
        // The object only that pane's view holds.
        QTest::addColumn<QString>("view");
        QTest::newRow("week") << u"week"_s << u"weeklyReviewModel"_s;
        QTest::newRow("routines") << u"routines"_s << u"routinesPaneModel"_s;
        QTest::newRow("onboarding") << u"onboarding"_s << u"onboardingModel"_s;
    }

    void shouldShowEachPaneItsView()
    {
        QFETCH(QString, pane);
        QFETCH(QString, view);
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        scene.windowModel().setPaneName(pane);
        scene.settle();
        QVERIFY(!scene.find<QQuickItem>(u"todayPane"_s));
        // no stand-in shows in place of a pane's view: there is none
        QVERIFY(!scene.find<QQuickItem>(u"placeholderPane"_s));
        QVERIFY(scene.find<QObject>(view));
        // the onboarding pane shows the wizard instead, without the navigation or a working top bar
        const bool onboarding = pane == u"onboarding"_s;
        QCOMPARE(scene.find<QObject>(u"onboardingModel"_s) != nullptr, onboarding);
        QCOMPARE(scene.find<QQuickItem>(u"navigation"_s)->isVisible(), !onboarding);
        QCOMPARE(scene.find<QQuickItem>(u"topBar"_s)->isEnabled(), !onboarding);
    }

    void shouldNameTheQuickAddKeyThatHolds_data()
    {
        QTest::addColumn<QByteArray>("view");
        QTest::addColumn<QSize>("size");
        QTest::newRow("day window") << QByteArray("DayView {}\n") << QSize(1440, 900);
        QTest::newRow("wide sidebar") << QByteArray("import Kolvexa.Sidebar\nSidebarWideView {}\n") << QSize(360, 1000);
    }

    void shouldNameTheQuickAddKeyThatHolds()
    {
        QFETCH(QByteArray, view);
        QFETCH(QSize, size);
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        SidebarUIState sidebar(scene.timers(), [] { return QPointF(); });
        scene.sidebarState = &sidebar;
        QVERIFY(scene.showQml(view, size));
        auto *label = scene.find<QQuickItem>(u"hotKeyHintLabel"_s);
        auto *help = scene.find<QObject>(u"hotKeyHintHelp"_s);
        QVERIFY(label && help);
        const auto struck = [label] { return label->property("font").value<QFont>().strikeOut(); };

        // Alt+Space until the registration was tried, and where it holds.
        QCOMPARE(label->property("text").toString(), u"Alt+Leertaste"_s);
        QVERIFY(!struck());

        // Where the window manager holds Alt+Space, the second key is named as plainly.
        scene.windowModel().setHotKey(QuickAddHotKey::CtrlAltSpace);
        scene.settle();
        QVERIFY(scene.windowModel().hotKeyRegistered());
        QCOMPARE(label->property("text").toString(), u"Strg+Alt+Leertaste"_s);
        QVERIFY(!struck());

        // Neither: the first key struck through, and the help says where a shortcut can be set.
        scene.windowModel().setHotKey(QuickAddHotKey::None);
        scene.settle();
        QVERIFY(!scene.windowModel().hotKeyRegistered());
        QCOMPARE(label->property("text").toString(), u"Alt+Leertaste"_s);
        QVERIFY(struck());
        QCOMPARE(help->property("text").toString(),
            L(u"sidebar.quickAdd.hintUnavailableHelp"_s) + u"\n"_s + L(u"sidebar.quickAdd.hintShortcutSetting"_s));
        QVERIFY(help->property("text").toString().contains(u"kolvexa --quick-add"_s));

        // Alt+Space again after a change of the keyboard's mapping.
        scene.windowModel().setHotKey(QuickAddHotKey::AltSpace);
        scene.settle();
        QCOMPARE(label->property("text").toString(), u"Alt+Leertaste"_s);
        QVERIFY(!struck());
    }

    void shouldOpenTheDetailsOfAnyItemThatTheModelNames()
    {
        // given the sample morning, whose "quesk" is a flexible task, no fixed event
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        auto *block = scene.find<QQuickItem>(u"block-quesk"_s);
        QVERIFY(block);
        // whose popover is made only when needed
        QVERIFY(!DayWindowScene::findIn<QObject>(block, u"eventDetails"_s));
        // when a scene names it
        scene.windowModel().setEventDetailsID(u"quesk"_s);
        scene.settle();
        // then its popover opens
        QTRY_VERIFY(DayWindowScene::findIn<QObject>(block, u"eventDetails"_s));
        auto *details = DayWindowScene::findIn<QObject>(block, u"eventDetails"_s);
        QTRY_VERIFY(details->property("opened").toBool());
        // and is given up again when the name is taken back
        scene.windowModel().setEventDetailsID(std::nullopt);
        QTRY_VERIFY(!DayWindowScene::findIn<QObject>(block, u"eventDetails"_s));
    }

    void shouldMakeABlocksTooltipOnlyWhileThePointerRestsOnIt()
    {
        // given the sample morning and a block that tells the goal it serves
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        QList<QObject *> everything;
        QSet<QObject *> seen;
        collect(scene.window()->contentItem(), everything, seen);
        QQuickItem *block = nullptr;
        for (QObject *object : std::as_const(everything))
            if (object->objectName().startsWith(u"block-"_s) && !object->property("tooltip").toString().isEmpty())
                block = qobject_cast<QQuickItem *>(object);
        QVERIFY(block);
        QVERIFY(!DayWindowScene::findIn<QObject>(block, u"blockToolTip"_s));
        // when the pointer rests on it, its tooltip shows
        QTest::mouseMove(scene.window(), DayWindowScene::centreOf(block));
        QTRY_VERIFY(DayWindowScene::findIn<QObject>(block, u"blockToolTip"_s));
        auto *tip = DayWindowScene::findIn<QObject>(block, u"blockToolTip"_s);
        QTRY_VERIFY(tip->property("opened").toBool());
        QCOMPARE(tip->property("text").toString(), block->property("tooltip").toString());
        // and it is given up when the pointer leaves
        QTest::mouseMove(scene.window(), QPoint(2, 2));
        QTRY_VERIFY(!DayWindowScene::findIn<QObject>(block, u"blockToolTip"_s));
    }

    // ---- The view models, by table -----------------------------------------------------------

    void shouldFillTheNowCard_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QStringList>("items"); // "id HH:MM minutes", "link" for a meeting link
        QTest::addColumn<int>("jokersLeft"); // of 2; -1 without the end-of-work lock
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("ring");
        QTest::addColumn<QString>("jokerButton");
        QTest::addColumn<QString>("joinHost");
        const QStringList later { u"lesen 20:00 30"_s };
        const QString nextLater = L(u"now.next"_s, { u"lesen"_s, u"20:00"_s });
        QTest::newRow("lock, two jokers left") << u"18:00"_s << later << 2 << u"evening"_s << nextLater << QString()
                                               << L(u"now.jokers.use"_s) << QString();
        QTest::newRow("lock, one joker left") << u"18:00"_s << later << 1 << u"evening"_s << nextLater << QString()
                                              << L(u"now.jokers.use"_s) << QString();
        QTest::newRow("lock, no joker left") << u"18:00"_s << later << 0 << u"evening"_s << nextLater << QString()
                                             << L(u"now.jokers.emergency"_s) << QString();
        QTest::newRow("evening without anything next")
            << u"18:00"_s << QStringList { u"bericht 09:00 30"_s } << -1 << u"evening"_s
            << L(u"now.evening.sub"_s, { u"06:30"_s }) << QString() << QString() << QString();
        QTest::newRow("upcoming in an hour and five minutes")
            << u"06:00"_s << QStringList { u"bericht 07:05 30"_s } << -1 << u"upcoming"_s << QString() << u"1:05"_s
            << QString() << QString();
        QTest::newRow("running meeting with a link: join is the filled button")
            << u"10:10"_s << QStringList { u"call 10:00 60 link"_s } << -1 << u"running"_s << QString() << u"50"_s
            << QString() << u"meet.google.com"_s;
    }
    void shouldFillTheNowCard()
    {
        QFETCH(QString, time);
        QFETCH(QStringList, items);
        QFETCH(int, jokersLeft);
        QFETCH(QString, kind);
        QFETCH(QString, sub);
        QFETCH(QString, ring);
        QFETCH(QString, jokerButton);
        QFETCH(QString, joinHost);
        DayWindowScene scene;
        planDay(scene, items, time);
        NowCardModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.setLockActive(jokersLeft >= 0);
        model.setJokersRemaining(std::max(jokersLeft, 0));
        model.setJokersTotal(2);
        model.componentComplete();

        QCOMPARE(model.kind(), kind);
        if (!sub.isNull())
            QCOMPARE(model.sub(), sub);
        if (!ring.isNull())
            QCOMPARE(model.ringValue(), ring);
        QCOMPARE(model.showJokers(), jokersLeft >= 0);
        if (jokersLeft >= 0) {
            QCOMPARE(model.jokersText(), L(u"now.jokers.left"_s, { jokersLeft, 2 }));
            QCOMPARE(model.jokerButtonText(), jokerButton);
        }
        // With a link the join button is the filled one and done is outlined.
        QCOMPARE(model.joinLink().isEmpty(), joinHost.isEmpty());
        QCOMPARE(model.joinHost(), joinHost);
    }

    // Once nothing more is planned the card says "all done" only when nothing of the day is open,
    // and the narrow sidebar says the same; an empty day is not a finished one.
    void shouldCallTheDayDoneOnlyWhenNothingIsLeftOpen_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("narrow");
        QTest::newRow("two of three left open")
            << QStringList { u"a 09:00 30"_s, u"b 10:00 30 done"_s, u"c 11:00 30"_s } << L(u"now.nothingMore"_s)
            << L(u"now.openLeft.many"_s, { 2 }) << L(u"sidebar.narrow.open"_s, { 2 });
        QTest::newRow("one left open") << QStringList { u"a 09:00 30 done"_s, u"c 11:00 30"_s }
                                       << L(u"now.nothingMore"_s) << L(u"now.openLeft.one"_s)
                                       << L(u"sidebar.narrow.open"_s, { 1 });
        QTest::newRow("everything ticked") << QStringList { u"a 09:00 30 done"_s, u"c 11:00 30 done"_s }
                                           << L(u"now.allDone"_s) << QString() << L(u"sidebar.narrow.done"_s);
        QTest::newRow("no plan yet") << QStringList() << L(u"now.nothingPlanned"_s) << QString()
                                     << L(u"sidebar.narrow.empty"_s);
    }
    void shouldCallTheDayDoneOnlyWhenNothingIsLeftOpen()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, title);
        QFETCH(QString, sub);
        QFETCH(QString, narrow);
        DayWindowScene scene;
        // Before the end of work, with nothing to come, checked in.
        planDay(scene, items, u"16:58"_s, QDate(2026, 3, 2));
        StoredState doc = scene.state().snapshot();
        doc.settings.dailyCheckIn = false;
        scene.state().setSnapshot(doc);
        NowCardModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.componentComplete();
        QCOMPARE(model.kind(), u"dayDone"_s);
        QCOMPARE(model.title(), title);
        QCOMPARE(model.sub(), sub);
        QCOMPARE(model.symbol().isEmpty(), title != L(u"now.allDone"_s));

        SidebarNarrowModel narrowModel;
        narrowModel.setState(&scene.state());
        narrowModel.setTexts(&scene.texts());
        narrowModel.componentComplete();
        QCOMPARE(narrowModel.card(), u"dayDone"_s);
        QCOMPARE(narrowModel.title(), narrow);
        QCOMPARE(narrowModel.allDone(), title == L(u"now.allDone"_s));
    }

    // The now card's eyebrow keeps the whole time range of its item: where the column is too
    // narrow for all of it, the words give way.
    void shouldKeepTheWholeTimeRangeInTheEyebrow()
    {
        DayWindowScene scene;
        planDay(scene, { u"dehnen 11:00 45"_s }, u"10:00"_s);
        QVERIFY(scene.show());
        scene.grab(u"dayview-eyebrow"_s);
        auto *card = scene.find<QQuickItem>(u"nowCard"_s);
        QVERIFY(card);
        auto *span = DayWindowScene::findIn<QQuickItem>(card, u"eyebrowSpan"_s);
        auto *lead = DayWindowScene::findIn<QQuickItem>(card, u"eyebrowLead"_s);
        QVERIFY(span && lead);
        QCOMPARE(span->property("text").toString(), u"11:00\u201311:45"_s);
        QVERIFY(!span->property("truncated").toBool());
        QVERIFY(span->isVisible() && span->width() >= span->implicitWidth());
        const QRectF inCard = span->mapRectToItem(card, QRectF(0, 0, span->width(), span->height()));
        QVERIFY2(inCard.right() <= card->width() - 18 + 0.5, qPrintable(QDebug::toString(inCard)));
        // The words gave way: the column has no room for all of it.
        QVERIFY(lead->property("truncated").toBool());
    }

    // A long title ends with an ellipsis inside its block.
    void shouldEndALongTitleInsideItsBlock()
    {
        DayWindowScene scene;
        // Side by side in narrow columns, and one alone across the timeline.
        planDay(
            scene, { u"a 09:00 60"_s, u"b 09:00 60"_s, u"c 09:00 60"_s, u"d 09:00 60"_s, u"e 11:00 60"_s }, u"08:00"_s);
        StoredState doc = scene.state().snapshot();
        for (PlanItem &item : doc.plan.items)
            item.title = u"Angebot für die Stadtwerke mit allen Anlagen und der Preisliste fertig machen"_s;
        scene.state().setSnapshot(doc);
        QVERIFY(scene.show());
        scene.grab(u"dayview-long-titles"_s);
        auto *timeline = scene.find<QQuickItem>(u"timeline"_s);
        int checked = 0;
        for (QQuickItem *title : itemsNamed(timeline, u"title"_s)) {
            QQuickItem *block = title;
            while (block && !block->objectName().startsWith(u"block-"_s) && block != timeline)
                block = block->parentItem();
            QVERIFY(block && block != timeline);
            const QRectF inBlock = title->mapRectToItem(block, QRectF(0, 0, title->width(), title->height()));
            QVERIFY2(inBlock.right() <= block->width(), qPrintable(block->objectName() + QDebug::toString(inBlock)));
            // Cut titles end with an ellipsis: the narrow columns cannot hold the whole title.
            QCOMPARE(title->property("truncated").toBool(), block->width() < 400);
            ++checked;
        }
        QCOMPARE(checked, 5);
    }

    // The open card's overdue box, its header and the sidebar's overdue count tell the same work
    // overdue, and none of it is listed again among the tasks that are not overdue.
    void shouldCallTheSameWorkOverdueEverywhere()
    {
        DayWindowScene scene;
        const DayFixture::LocalDay day(QDate(2026, 3, 2), "Europe/Berlin");
        planDay(scene, { u"late 09:00 30"_s, u"later 15:00 30"_s }, u"12:00"_s, day.date());
        StoredState doc = scene.state().snapshot();
        const auto task = [](const QString &id, std::optional<QDateTime> deadline) {
            OpenTask open;
            open.id = id;
            open.title = id;
            open.estimate = 1800;
            open.deadline = deadline;
            return open;
        };
        // a task whose block passed undone, one that missed yesterday's deadline, one due later
        // today and one without a deadline
        doc.openTasks = { task(u"late"_s, std::nullopt), task(u"missed"_s, day.at(u"08:00"_s).addDays(-1)),
            task(u"dueToday"_s, day.at(u"18:00"_s)), task(u"free"_s, std::nullopt) };
        scene.state().setSnapshot(doc);

        DayAsideModel aside;
        aside.setState(&scene.state());
        aside.setTexts(&scene.texts());
        aside.componentComplete();
        SidebarNarrowModel narrow;
        narrow.setState(&scene.state());
        narrow.setTexts(&scene.texts());
        narrow.componentComplete();

        QCOMPARE(aside.overdue()->keys(), (QStringList { u"late"_s, u"missed"_s }));
        QCOMPARE(aside.overdueHeader(), L(u"sidebar.chip.overdue"_s, { 2 }));
        QCOMPARE(narrow.overdue(), 2);
        QCOMPARE(aside.undated()->keys(), (QStringList { u"dueToday"_s, u"free"_s }));
    }

    // The change card shows the newest change first, also among changes of one moment, which
    // the plan records oldest first.
    void shouldShowTheNewestChangeFirst()
    {
        DayWindowScene scene;
        planDay(scene, { u"dehnen 05:55 10"_s }, u"07:00"_s, QDate(2026, 3, 2));
        StoredState doc = scene.state().snapshot();
        const QDateTime minute = scene.state().now().addSecs(-120);
        const auto moved = [](const QString &detail, const QDateTime &at) {
            return PlanChange { QUuid::createUuid(), PlanChange::Kind::Moved, u"Dehnen"_s, detail, at };
        };
        doc.plan.changes = { moved(u"06:00>06:30"_s, minute), moved(u"06:30>06:40"_s, minute),
            moved(u"06:40>06:20"_s, minute.addSecs(20)), moved(u"06:20>05:55"_s, minute.addSecs(20)),
            moved(u"05:50>06:00"_s, minute.addSecs(-60)) };
        scene.state().setSnapshot(doc);

        DayAsideModel aside;
        aside.setState(&scene.state());
        aside.setTexts(&scene.texts());
        aside.componentComplete();
        QStringList shown;
        for (const QString &key : aside.changes()->keys())
            shown.append(aside.changes()->value(key, u"what"_s).toString());
        const auto what = [&scene](const QString &from, const QString &to) {
            return scene.texts().R(u"log.moved.what"_s, { scene.texts().R(u"log.quote"_s, { u"Dehnen"_s }), from, to });
        };
        QCOMPARE(shown,
            (QStringList { what(u"06:20"_s, u"05:55"_s), what(u"06:40"_s, u"06:20"_s), what(u"06:30"_s, u"06:40"_s),
                what(u"06:00"_s, u"06:30"_s) }));
        QCOMPARE(aside.changesHeader(), L(u"aside.changed"_s, { u"06:58"_s }));
    }

    void shouldSayHowLongUntilTheWorkEndOnlyWhileItIsAhead_data()
    {
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("untilFeierabend"); // empty: none
        QTest::newRow("a workday morning") << QDate(2026, 3, 2) << u"10:00"_s << u"7:00"_s;
        QTest::newRow("after the work end") << QDate(2026, 3, 2) << u"18:00"_s << QString();
        QTest::newRow("a day off") << QDate(2026, 3, 8) << u"10:00"_s << QString();
    }
    void shouldSayHowLongUntilTheWorkEndOnlyWhileItIsAhead()
    {
        QFETCH(QDate, date);
        QFETCH(QString, time);
        QFETCH(QString, untilFeierabend);
        DayWindowScene scene;
        planDay(scene, {}, time, date);
        DayViewModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.componentComplete();
        QString expected = L(u"day.doneCount"_s, { 0, 0 });
        if (!untilFeierabend.isEmpty())
            expected += u" · "_s + L(u"day.untilFeierabend"_s, { untilFeierabend });
        QCOMPARE(model.subtitle(), expected);
    }

    void shouldChooseTheNavigationMascot_data()
    {
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("section");
        QTest::addColumn<bool>("goalReached");
        QTest::addColumn<bool>("emptyDay");
        QTest::addColumn<QString>("pose");
        QTest::newRow("today, nothing planned") << u"today"_s << u"general"_s << false << true << QString();
        QTest::newRow("today, at work") << u"today"_s << u"general"_s << false << false << u"arbeit"_s;
        QTest::newRow("routines, a goal reached") << u"routines"_s << u"general"_s << true << false << u"ziel"_s;
        QTest::newRow("routines, no goal reached") << u"routines"_s << u"general"_s << false << false << u"arbeit"_s;
        QTest::newRow("settings, about") << u"settings"_s << u"about"_s << false << false << u"winkt"_s;
        QTest::newRow("check-in") << u"checkIn"_s << u"general"_s << false << false << u"checkin"_s;
    }
    void shouldChooseTheNavigationMascot()
    {
        QFETCH(QString, pane);
        QFETCH(QString, section);
        QFETCH(bool, goalReached);
        QFETCH(bool, emptyDay);
        QFETCH(QString, pose);
        DayWindowScene scene;
        planDay(scene, emptyDay ? QStringList() : QStringList { u"bericht 10:00 60"_s }, u"10:20"_s);
        if (goalReached) {
            StoredState doc = scene.state().snapshot();
            Goal goal;
            goal.id = u"g"_s;
            goal.title = u"Marathon"_s;
            goal.percent = 100;
            doc.goals = { goal };
            scene.state().setSnapshot(doc);
        }
        DayViewModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.setPane(pane);
        model.setSettingsSection(section);
        model.componentComplete();
        QCOMPARE(model.navPose(), pose);
    }

    void shouldTellTheSourcesState_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("calendarOn");
        QTest::addColumn<QDateTime>("lastRun");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<QString>("status");
        const QDateTime nine = berlin().instant(sampleDate(), 9 * 60);
        QTest::newRow("off") << u"appleCalendar"_s << false << nine << QString() << L(u"source.info.off"_s);
        QTest::newRow("not synced yet") << u"yarvo"_s << true << QDateTime() << QString()
                                        << L(u"source.info.notSynced"_s);
        QTest::newRow("synced with a problem")
            << u"yarvo"_s << true << nine << u"Keine Verbindung"_s << L(u"source.info.synced"_s, { u"09:00"_s });
    }
    void shouldTellTheSourcesState()
    {
        QFETCH(QString, source);
        QFETCH(bool, calendarOn);
        QFETCH(QDateTime, lastRun);
        QFETCH(QString, problem);
        QFETCH(QString, status);
        DayWindowScene scene;
        planDay(scene, {}, u"10:00"_s);
        StoredState doc = scene.state().snapshot();
        doc.settings.appleCalendarEnabled = calendarOn;
        scene.state().setSnapshot(doc);
        SourceInfoModel model;
        model.setState(&scene.state());
        model.setTexts(&scene.texts());
        model.setSource(source);
        model.setLastRun(lastRun);
        model.setYarvoProblem(problem);
        model.componentComplete();
        QCOMPARE(model.statusText(), status);
        QCOMPARE(model.problemText(), problem);
    }

    void shouldShowMarkupInUserTextsAsItIs()
    {
        // given: titles, first steps, notes and goals that hold markup and a picture on a server
        // of ours
        LoopbackHttpServer server;
        QVERIFY(server.isListening());
        const QString bait = u"<b>fett</b><img src=\"%1\">"_s.arg(server.url(u"/x"_s).toString());
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        StoredState doc = scene.state().snapshot();
        for (PlanItem &item : doc.plan.items) {
            item.title += bait;
            item.firstStep = bait;
            item.notes = bait;
        }
        for (OpenTask &task : doc.openTasks) {
            task.title += bait;
            task.firstStep = bait;
        }
        for (Goal &goal : doc.goals) {
            goal.title += bait;
            goal.why = bait;
        }
        for (ItemExtras &extras : doc.extras)
            extras.note = bait;
        scene.state().setSnapshot(doc);
        QVERIFY(scene.show());

        // when: every tooltip is up
        QList<QObject *> everything;
        QSet<QObject *> seen;
        collect(scene.window()->contentItem(), everything, seen);
        int tips = 0;
        for (QObject *object : std::as_const(everything)) {
            if (object->inherits("QQuickToolTip")) {
                object->setProperty("visible", true);
                ++tips;
            }
        }
        QVERIFY(tips > 0);
        scene.settle();
        QTest::qWait(300); // room for a picture request to arrive, which must not

        // then: every text that shows the bait shows it as it is, and nothing was fetched
        everything.clear();
        seen.clear();
        collect(scene.window()->contentItem(), everything, seen);
        int shown = 0;
        for (QObject *object : std::as_const(everything)) {
            if (!object->inherits("QQuickText") || !object->property("text").toString().contains(u"<img"_s))
                continue;
            ++shown;
            QVERIFY2(object->property("textFormat").toInt() == 0, // Text.PlainText
                qPrintable(object->property("text").toString()));
        }
        QVERIFY(shown > 0);
        QCOMPARE(server.requests().size(), 0);
    }

private:
    // A plan of the given items ("id HH:MM minutes", "link" for a meeting link) on the date, at
    // the time, without the planner.
    static void planDay(DayWindowScene &scene, const QStringList &items, const QString &time, QDate date = sampleDate())
    {
        const DayFixture::LocalDay day(date, "Europe/Berlin");
        StoredState doc = scene.state().snapshot();
        doc.settings.onboardingDone = true;
        doc.plan = DayPlan();
        doc.plan.day = day.key();
        for (const QString &description : items) {
            const QStringList words = description.split(u' ');
            PlanItem item = DayFixture::block(day, words.at(0), words.at(1), words.at(2).toInt());
            item.title = words.at(0);
            if (words.contains(u"done"_s))
                item.status = ItemStatus::Done;
            if (words.contains(u"link"_s))
                item.details = ItemDetails::make({}, {}, {}, u"https://meet.google.com/abc-defg-hij"_s, {});
            doc.plan.items.append(item);
        }
        scene.state().setNow(day.at(time));
        scene.state().setSnapshot(doc);
    }

    // Every object of the scene: the items of the visual tree (popups shown in the overlay, the
    // delegates of lists) and the objects they own.
    static void collect(QObject *object, QList<QObject *> &into, QSet<QObject *> &seen)
    {
        if (!object || seen.contains(object))
            return;
        seen.insert(object);
        into.append(object);
        for (QObject *child : object->children())
            collect(child, into, seen);
        if (auto *item = qobject_cast<QQuickItem *>(object)) {
            for (QQuickItem *child : item->childItems())
                collect(child, into, seen);
        }
    }

    void shouldShowTheBackdropAsItsFullSizePainting_data()
    {
        QTest::addColumn<bool>("tinted");
        QTest::newRow("veiled") << true;
        QTest::newRow("bare glows") << false;
    }

    // The backdrop is painted at a reduced size and stretched: nothing in it may look different.
    void shouldShowTheBackdropAsItsFullSizePainting()
    {
        QFETCH(bool, tinted);
        QQuickWindow window;
        window.resize(1000, 700);
        DayBackdrop backdrop(window.contentItem());
        backdrop.setSize(window.size());
        backdrop.setBase(QColor(0x0B, 0x0D, 0x14));
        backdrop.setVeil(QColor(0x14, 0x17, 0x22));
        backdrop.setTinted(tinted);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window, windowSystemWaitMs));

        QImage expected(window.size(), QImage::Format_RGB32);
        QPainter painter(&expected);
        backdrop.paint(&painter, backdrop.size());
        painter.end();
        const QImage shown = window.grabWindow().convertToFormat(QImage::Format_RGB32);
        int largest = 0;
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                const QRgb a = shown.pixel(x, y);
                const QRgb b = expected.pixel(x, y);
                largest = std::max(
                    { largest, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b)) });
            }
        }
        QVERIFY2(largest <= 3, qPrintable(QString::number(largest)));
    }
};

} // namespace tst_dayview

QTEST_MAIN(tst_dayview::TestDayView)
#include "tst_dayview.moc"
