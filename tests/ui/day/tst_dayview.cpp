#include "DayWindowFixture.h"
#include "Scene.h"
#include "day/DayAsideModel.h"
#include "day/DayTimelineModel.h"
#include "day/DayViewModel.h"
#include "day/NowCardModel.h"
#include "day/PostponeDecisionModel.h"
#include "day/SourceInfoModel.h"
#include "kit/RowModel.h"

#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KolvexaPlugin)

using namespace Qt::StringLiterals;
using namespace DayWindowFixture;

namespace {

QString L(const QString &key, const QVariantList &arguments = {})
{
    // The same tables and language as a scene's own texts.
    return Texts(QLocale::system()).L(key, arguments);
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

    void shouldListOverdueTasksOfTheLateDenseDay()
    {
        DayWindowScene scene;
        scene.install(SampleDay::DenseLate);
        QVERIFY(scene.show());
        scene.grab(u"dayview-dense-late"_s);

        auto *aside = scene.model<DayAsideModel>(u"asideModel"_s);
        QCOMPARE(aside->overdue()->keys(), (QStringList { u"video"_s, u"dkb"_s }));
        QCOMPARE(aside->overdueHeader(), L(u"sidebar.chip.overdue"_s, { 2 }));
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

    void shouldShowAPlaceholderForPanesThatComeLater_data()
    {
        QTest::addColumn<QString>("pane");
        for (const char *pane : { "week", "routines", "linkedIn", "inbox", "checkIn", "onboarding" })
            QTest::newRow(pane) << QString::fromLatin1(pane);
    }

    void shouldShowAPlaceholderForPanesThatComeLater()
    {
        QFETCH(QString, pane);
        DayWindowScene scene;
        scene.install(SampleDay::Morning);
        QVERIFY(scene.show());
        scene.windowModel().setPaneName(pane);
        scene.settle();
        QVERIFY(!scene.find<QQuickItem>(u"todayPane"_s));
        QVERIFY(scene.find<QQuickItem>(u"placeholderPane"_s)->isVisible());
        // the onboarding pane has neither the navigation nor a working top bar
        const bool onboarding = pane == u"onboarding"_s;
        QCOMPARE(scene.find<QQuickItem>(u"navigation"_s)->isVisible(), !onboarding);
        QCOMPARE(scene.find<QQuickItem>(u"topBar"_s)->isEnabled(), !onboarding);
    }
};

QTEST_MAIN(TestDayView)
#include "tst_dayview.moc"
