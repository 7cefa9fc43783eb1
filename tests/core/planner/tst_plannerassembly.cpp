// The assembled plan: items in time order and the day's change list, which each pass continues.

#include "PlannerFixture.h"
#include "model/TextOrder.h"
#include "planner/StableUuid.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace tst_plannerassembly {

using PlannerFixture::Day;

namespace {

// A task chunk moved from 09:30 to 10:15 by a meeting that came in.
Day movedChunkDay()
{
    Day day;
    day.event(u"e0"_s, u"Frühbesprechung"_s, u"08:00", 90);
    day.task(u"t1"_s, u"Bericht"_s, 45);
    day.replanAt(u"07:00");
    day.event(u"e1"_s, u"Kunde"_s, u"09:30", 45);
    return day;
}

PlanChange entry(const QString &title)
{
    PlanChange change;
    change.kind = PlanChange::Kind::Removed;
    change.title = title;
    change.id = Planner::stableUUID(title);
    return change;
}

} // namespace

class TestPlannerAssembly : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldListOnlyWhatThePassDidOnFirstPlanOfDay()
    {
        // Given a day with a merge, a split, a deferral and a sick-day removal.
        Day day;
        day.sick(SickSeverity::Light);
        day.input.settings.workdays = {};
        day.checkIn(u"06:30", u"22:30", Energy::Normal, { u"t1"_s });
        day.event(u"cal1"_s, u"Standup"_s, u"09:00", 15);
        day.event(u"y1"_s, u"Standup"_s, u"09:00", 15, ItemSource::Yarvo);
        day.task(u"t1"_s, u"Bericht"_s, 60);
        day.task(u"t2"_s, u"Lauftraining"_s, 30, Category::Body);
        day.task(u"t3"_s, u"Fotos sortieren"_s, 30, Category::Family);
        // When planned, then the change list holds those in the order of the phases, nothing added.
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::changes(plan),
            (QStringList { u"merged Standup appleCalendar:cal1+yarvo:y1"_s, u"split Bericht 30+30"_s,
                u"removed Lauftraining sick"_s }));
        QCOMPARE(PlannerFixture::deferred(plan), (QStringList { u"t2 30min postpone 0"_s, u"t3 30min postpone 0"_s }));
        for (const PlanChange &change : plan.changes) {
            QCOMPARE(change.at, day.input.now);
            QCOMPARE(change.id,
                Planner::stableUUID(
                    u"2026-03-02|"_s + Json::rawValue(change.kind) + u'|' + change.title + u'|' + change.detail));
        }
    }

    void shouldContinueChangeListOfTheDay()
    {
        // Given a first plan, when a meeting moves the chunk, then one moved entry is added.
        Day day = movedChunkDay();
        const DayPlan second = day.plan();
        QCOMPARE(PlannerFixture::changes(second), QStringList { u"moved Bericht 09:30>10:15>fixed"_s });
        // When nothing changes in the next pass, then nothing is added.
        day.input.previous = second;
        day.now(u"07:05");
        QCOMPARE(PlannerFixture::changes(day.plan()), QStringList { u"moved Bericht 09:30>10:15>fixed"_s });
        QCOMPARE(day.plan().changes.front().at, second.changes.front().at);
    }

    void shouldListMoveBackAndForthOnceEach()
    {
        // Given the chunk moved from 09:30 to 10:15 by a meeting.
        Day day = movedChunkDay();
        day.input.reorder = true;
        day.input.previous = day.plan();
        // When the meeting goes away, the chunk moves back; when it returns, the chunk moves again.
        day.input.fixedEvents.removeLast();
        day.input.previous = day.plan();
        day.event(u"e1"_s, u"Kunde"_s, u"09:30", 45);
        const DayPlan plan = day.plan();
        // Then each move of the day is listed once.
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()),
            (QStringList { u"08:00-09:30 e0"_s, u"09:30-10:15 e1"_s, u"10:15-11:00 t1"_s }));
        QCOMPARE(PlannerFixture::changes(plan),
            (QStringList {
                u"moved Bericht 09:30>10:15>fixed"_s, u"moved Bericht 10:15>09:30>day"_s, u"removed Kunde 09:30"_s }));
    }

    void shouldReportRemovedOpenItemsOnly()
    {
        // Given a done and an open routine block in the previous plan, and a task chunk.
        Day day;
        day.routine(u"r1"_s, u"Kaffee"_s, 15, u"07:00", u"08:00");
        day.routine(u"r2"_s, u"Lesen"_s, 30, u"20:00", u"21:00");
        day.task(u"t1"_s, u"Bericht"_s, 30);
        day.replanAt(u"07:30");
        day.mark(u"routine:r1@2026-03-02"_s, ItemStatus::Done);
        // When both routines and the task are gone and a new event and a new task come in.
        day.input.routines.clear();
        day.input.openTasks.clear();
        day.event(u"e1"_s, u"Termin"_s, u"11:00", 30);
        day.task(u"t2"_s, u"Mails"_s, 30);
        // Then the open ones are removed by their old start, the task is added, the event is not.
        QCOMPARE(PlannerFixture::changes(day.plan()),
            (QStringList { u"added Mails 08:00"_s, u"removed Bericht 08:00"_s, u"removed Lesen 20:00"_s }));
    }

    void shouldReportSickDayRemovalsOnceByTitle()
    {
        // Given a plan with a focus task in two chunks.
        Day day;
        day.task(u"t1"_s, u"Konzept"_s, 120).splittable = true;
        day.event(u"e1"_s, u"Meeting"_s, u"09:00", 60);
        day.replanAt(u"07:00");
        // When the user falls ill and cannot work.
        day.sick(SickSeverity::Heavy);
        day.input.settings.workdays = {};
        const DayPlan sick = day.plan();
        // Then the task is removed once by title, not chunk by chunk, and only once per day.
        const QStringList changes { u"split Konzept 60+60"_s, u"removed Konzept sick"_s };
        QCOMPARE(PlannerFixture::changes(sick), changes);
        day.input.previous = sick;
        day.now(u"07:30");
        QCOMPARE(PlannerFixture::changes(day.plan()), changes);
    }

    void shouldKeepLastHundredChanges()
    {
        // Given 99 entries of the day and a pass that adds three.
        Day day;
        day.event(u"cal1"_s, u"Standup"_s, u"09:00", 15);
        day.event(u"y1"_s, u"Standup"_s, u"09:00", 15, ItemSource::Yarvo);
        day.input.settings.workEnd = 540;
        day.task(u"t1"_s, u"Lesen"_s, 90);
        day.task(u"t2"_s, u"Schreiben"_s, 90);
        DayPlan previous;
        previous.day = day.key();
        for (int i = 0; i < 99; ++i)
            previous.changes.append(entry(QString::number(i)));
        day.input.previous = previous;
        // When planned, then the oldest two are dropped.
        const DayPlan plan = day.plan();
        QCOMPARE(plan.changes.size(), 100);
        QCOMPARE(plan.changes.front().title, u"2"_s);
        QCOMPARE(PlannerFixture::changes(plan).mid(97),
            (QStringList { u"merged Standup appleCalendar:cal1+yarvo:y1"_s, u"toTomorrow Lesen postpone 1"_s,
                u"toTomorrow Schreiben postpone 1"_s }));
    }

    void shouldNotContinueChangeListOfAnotherDay()
    {
        Day day;
        day.task(u"t1"_s, u"Lesen"_s, 30);
        DayPlan yesterday;
        yesterday.day = u"2026-03-01"_s;
        yesterday.changes = { entry(u"gestern"_s) };
        yesterday.items = { DayFixture::block(day, u"t1"_s, u"10:00", 30) };
        day.input.previous = yesterday;
        const DayPlan plan = day.plan();
        QVERIFY(plan.changes.isEmpty());
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), QStringList { u"08:00-08:30 t1"_s });
    }

    void shouldOrderItemsWithEqualStartsByIdentifier()
    {
        Day day;
        day.event(u"b"_s, u"B"_s, u"09:00", 30);
        day.event(u"a"_s, u"A"_s, u"09:00", 60);
        day.event(u"c"_s, u"C"_s, u"08:00", 30);
        QCOMPARE(PlannerFixture::timeline(day.plan(), day.calendar()),
            (QStringList { u"08:00-08:30 c"_s, u"09:00-10:00 a"_s, u"09:00-09:30 b"_s }));
    }

    // Items with the same start and identifier keep the order they were placed in, and a kept item
    // without a valid start (a hand-edited file) still sorts by the same rule.
    void shouldSortItemsStablyWhateverTheirStarts()
    {
        Day day;
        day.event(u"e"_s, u"Erster"_s, u"09:00", 30, ItemSource::AppleCalendar);
        day.event(u"e"_s, u"Zweiter"_s, u"09:00", 30, ItemSource::Google);
        day.event(u"d"_s, u"Davor"_s, u"08:00", 30);
        const QList<PlanItem> items = day.plan().items;
        QStringList titles;
        for (const PlanItem &item : items)
            titles.append(item.title);
        QCOMPARE(titles, (QStringList { u"Davor"_s, u"Erster"_s, u"Zweiter"_s }));

        day.replanAt(u"08:10");
        PlanItem broken;
        broken.id = u"kaputt"_s;
        broken.title = u"Kaputt"_s;
        broken.status = ItemStatus::Done;
        day.input.previous->items.append(broken);
        const QList<PlanItem> kept = day.plan().items;
        QCOMPARE(kept.size(), 4);
        QVERIFY(std::is_sorted(kept.cbegin(), kept.cend(), [](const PlanItem &a, const PlanItem &b) {
            return a.start != b.start ? a.start < b.start : TextOrder::less(a.id, b.id);
        }));
        QCOMPARE(kept[kept.size() - 1].title, u"Zweiter"_s);
    }

    void shouldWriteClockTimeWithoutSeconds()
    {
        // Given a chunk planned at 10:00:30 that no longer fits its task.
        Day day;
        day.now(u"09:58");
        day.task(u"t1"_s, u"Bericht"_s, 60);
        PlanItem odd = DayFixture::block(day, u"t1"_s, u"10:00", 30);
        odd.start = odd.start.addSecs(30);
        day.input.previous = DayPlan { day.key(), { odd }, {}, {}, {}, {} };
        // When placed afresh at 10:00, then the move reads 10:00>10:00.
        QCOMPARE(PlannerFixture::changes(day.plan()), QStringList { u"moved Bericht 10:00>10:00>day"_s });
        QCOMPARE(PlannerRun(day.input).clock(day.at(u"07:05").addSecs(59)), u"07:05"_s);
        QCOMPARE(PlannerRun(day.input).clock(day.at(u"23:40")), u"23:40"_s);
    }
};

} // namespace tst_plannerassembly

QTEST_GUILESS_MAIN(tst_plannerassembly::TestPlannerAssembly)
#include "tst_plannerassembly.moc"
