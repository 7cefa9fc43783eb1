// Open tasks in the plan: free slots on the grid, whole and split placement, kept placements,
// deferral to tomorrow and the change entries that say so.

#include "PlannerFixture.h"
#include "RecordMetaTypes.h"
#include "model/ItemID.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_plannertasks {

using PlannerFixture::Day;

namespace {

// Turns slots into text such as "08:30-10:00", so a failed comparison prints clock times instead
// of raw intervals. The times are read in the calendar passed in, so that has to be the calendar
// of the day under test.
QStringList slotsText(const QList<Interval> &slots, const Calendar &calendar)
{
    QStringList lines;
    for (const Interval &slot : slots)
        lines.append(
            PlannerFixture::clock(slot.startTime(), calendar) + u'-' + PlannerFixture::clock(slot.endTime(), calendar));
    return lines;
}

// Builds a block as an earlier plan would have held it. The id may name a chunk, such as T#1, but
// the source key is built from the task's id, so chunks of one task share a key.
PlanItem chunk(const Day &day, const QString &id, QStringView start, int minutes)
{
    PlanItem item = DayFixture::block(day, id, start, minutes);
    item.sourceKeys = { u"quickInput:"_s + ItemID::taskID(id) };
    return item;
}

} // namespace

// Qt Test runs a slot whose name ends in _data first, then calls the slot of the same name once
// per row. The names and types in QFETCH must match the columns added there. Every test builds its
// own Day, so no row depends on what another one planned.
class TestPlannerTasks : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldFindFreeSlotsOnGrid_data()
    {
        QTest::addColumn<QList<Interval>>("extra");
        QTest::addColumn<QString>("lo");
        QTest::addColumn<QString>("hi");
        QTest::addColumn<QStringList>("slots");
        const Day day;
        // The event ending at 10:02 frees time from 10:05, the next five-minute step, and the one
        // ending at 10:58 from 11:00. The end 11:03 is off the grid and stays. After 12:28 the
        // start would move to 12:30, which is the upper bound, so no slot is left there.
        QTest::newRow("around the busy list") << QList<Interval>() << u"08:00"_s << u"12:30"_s
                                              << QStringList { u"08:30-10:00"_s, u"10:05-10:30"_s, u"11:00-11:03"_s };
        // The extra intervals are out of order, and 09:50-10:10 covers the busy 10:00-10:02
        // completely. The result must therefore not depend on the order of the input, and the next
        // slot starts at 10:10, not at 10:05.
        QTest::newRow("with extra intervals") << QList<Interval> {
            Interval::of(day.at(u"09:50"), day.at(u"10:10")), Interval::of(day.at(u"08:45"), day.at(u"09:00"))
        } << u"08:00"_s << u"10:30"_s << QStringList { u"08:30-08:45"_s, u"09:00-09:50"_s, u"10:10-10:30"_s };
        // Both bounds lie inside the free stretch 08:30-10:00, so the slot is clipped on both
        // sides.
        QTest::newRow("bounds cut the slots")
            << QList<Interval>() << u"09:00"_s << u"09:30"_s << QStringList { u"09:00-09:30"_s };
        QTest::newRow("empty range") << QList<Interval>() << u"09:30"_s << u"09:30"_s << QStringList();
        // A lower bound after the upper one gives no slots, the same as an empty range, and not an
        // interval of negative length.
        QTest::newRow("reversed range") << QList<Interval>() << u"10:00"_s << u"09:00"_s << QStringList();
    }
    void shouldFindFreeSlotsOnGrid()
    {
        QFETCH(QList<Interval>, extra);
        QFETCH(QString, lo);
        QFETCH(QString, hi);
        QFETCH(QStringList, slots);
        // Given the busy list 07:00-08:30, 10:00-10:02, 10:30-10:58, 11:03-12:00 and 12:00-12:28.
        Day day;
        day.event(u"a"_s, u"A"_s, u"07:00", 90);
        day.event(u"b"_s, u"B"_s, u"10:00", 2);
        day.event(u"c"_s, u"C"_s, u"10:30", 28);
        day.event(u"d"_s, u"D"_s, u"11:03", 57);
        day.event(u"e"_s, u"E"_s, u"12:00", 28);
        PlannerRun run(day.input);
        // The input holds no open task, so after the run only the five events and the extra
        // intervals can take up room.
        run.execute();
        // Then starts move up onto the grid, ends stay, and slots that vanish by it are dropped.
        QCOMPARE(slotsText(run.freeSlots(day.at(lo), day.at(hi), extra), day.calendar()), slots);
    }

    // A row holds a day and three views of its plan: blocks with their times, change entries, and
    // tasks left over with their remaining minutes and postpone count. An empty list is an
    // expectation too: it says that nothing of that kind may appear.
    void shouldPlaceAndDeferTasks_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("changes");
        QTest::addColumn<QStringList>("deferred");
        {
            Day day;
            // The day is empty and has room for the hour, yet a task with a count of 3 is not
            // placed. It goes to the deferred list with its count unchanged and without a change
            // entry.
            day.task(u"t1"_s, u"Bericht"_s, 60).postponeCount = 3;
            QTest::newRow("at the postpone limit")
                << day << QStringList() << QStringList() << QStringList { u"t1 60min postpone 3"_s };
        }
        {
            // 7 March 2026 is a Saturday. The task is left over without a change entry, and its
            // count stays at 1 because no working day was missed.
            Day day(QDate(2026, 3, 7));
            day.task(u"t1"_s, u"Bericht"_s, 60).postponeCount = 1;
            QTest::newRow("not a workday")
                << day << QStringList() << QStringList() << QStringList { u"t1 60min postpone 1"_s };
        }
        {
            Day day;
            // 540 minutes from 08:00 end at 17:00, so the event leaves no free work time. The
            // family task is not moved into the evening; its count goes from 0 to 1.
            day.event(u"e1"_s, u"Workshop"_s, u"08:00", 540);
            day.task(u"t1"_s, u"Geschenk kaufen"_s, 30, Category::Family);
            QTest::newRow("work hours full, family task waits for tomorrow")
                << day << QStringList { u"08:00-17:00 e1"_s }
                << QStringList { u"toTomorrow Geschenk kaufen postpone 1"_s }
                << QStringList { u"t1 30min postpone 1"_s };
            // The row above already holds its own copy of the day, so extending the same object
            // changes only the next row. The must-do is named by its id here, and as a body task
            // it may start at 06:30, outside work hours.
            day.checkIn(u"06:30", u"22:30", Energy::Normal, { u"t2"_s });
            day.task(u"t2"_s, u"Laufen"_s, 45, Category::Body);
            QTest::newRow("work hours full, a body must-do goes before work")
                << day << QStringList { u"06:30-07:15 t2 must"_s, u"08:00-17:00 e1"_s }
                << QStringList { u"toTomorrow Geschenk kaufen postpone 1"_s }
                << QStringList { u"t1 30min postpone 1"_s };
        }
        {
            Day day;
            day.checkIn(u"08:00", u"13:00", Energy::Normal, { u"m1"_s });
            // Work hours are minutes since midnight, so 780 is 13:00. The four calls leave gaps of
            // 60 minutes each, and none of them holds the 90 minutes in one piece.
            day.input.settings.workEnd = 780;
            day.task(u"m1"_s, u"Angebot"_s, 90);
            day.event(u"e1"_s, u"Call 1"_s, u"09:00", 15);
            day.event(u"e2"_s, u"Call 2"_s, u"10:15", 15);
            day.event(u"e3"_s, u"Call 3"_s, u"11:30", 15);
            day.event(u"e4"_s, u"Call 4"_s, u"12:45", 15);
            // The task is not marked splittable, but as a must-do it is cut into 60 and 30 minutes
            // rather than deferred. The first piece keeps the plain id and the second gets #1.
            QTest::newRow("must-do split as a last resort")
                << day
                << QStringList { u"08:00-09:00 m1 must"_s, u"09:00-09:15 e1"_s, u"09:15-09:45 m1#1 must"_s,
                       u"10:15-10:30 e2"_s, u"11:30-11:45 e3"_s, u"12:45-13:00 e4"_s }
                << QStringList { u"split Angebot 60+30"_s } << QStringList();
        }
        {
            Day day;
            day.checkIn(u"08:00", u"09:00", Energy::Normal, { u"m1"_s });
            // Work ends at 09:00, so only 60 of the 120 minutes fit. The split entry lists the
            // unplaced 60 as well. The rest keeps its count of 2, because part of the task was
            // planned today.
            day.input.settings.workEnd = 540;
            day.task(u"m1"_s, u"Angebot"_s, 120).postponeCount = 2;
            QTest::newRow("must-do rest keeps its count")
                << day << QStringList { u"08:00-09:00 m1 must"_s } << QStringList { u"split Angebot 60+60"_s }
                << QStringList { u"m1 60min postpone 2"_s };
        }
        {
            Day day;
            day.checkIn(u"07:00", u"23:00", Energy::Low);
            day.input.settings.workEnd = 570;
            day.task(u"t1"_s, u"Konzept"_s, 95).splittable = true;
            // The minimum chunk is given in seconds, so 900 is 15 minutes, while the length passed
            // to task() is in minutes.
            day.input.openTasks[0].minChunk = 900;
            day.event(u"e1"_s, u"Standup"_s, u"08:45", 15);
            // The gaps 08:00-08:45 and 09:00-09:30 take 45 and 30 of the 95 minutes. The last 20
            // appear in the split entry and are deferred with the count raised from 0 to 1, unlike
            // the rest of a must-do.
            QTest::newRow("split with a rest for tomorrow")
                << day << QStringList { u"08:00-08:45 t1"_s, u"08:45-09:00 e1"_s, u"09:00-09:30 t1#1"_s }
                << QStringList { u"split Konzept 45+30+20"_s } << QStringList { u"t1 20min postpone 1"_s };
        }
        {
            Day day;
            day.checkIn(u"06:30", u"22:30", Energy::Low);
            day.task(u"t1"_s, u"Konzept"_s, 50).splittable = true;
            day.input.openTasks[0].minChunk = 900;
            day.event(u"e1"_s, u"Workshop"_s, u"09:00", 420);
            day.event(u"e2"_s, u"Sync"_s, u"16:55", 5);
            // 3,000 seconds, a free hour: the first chunk leaves a minimum chunk for later.
            QTest::newRow("never leaves less than a minimum chunk")
                << day
                << QStringList { u"08:00-08:35 t1"_s, u"09:00-16:00 e1"_s, u"16:00-16:15 t1#1"_s, u"16:55-17:00 e2"_s }
                << QStringList { u"split Konzept 35+15"_s } << QStringList();
        }
        {
            Day day;
            day.task(u"t1"_s, u"Konzept"_s, 50).splittable = true;
            day.input.openTasks[0].minChunk = 0;
            // 483 minutes is 08:03. With a minimum chunk of 0 even these three minutes are used,
            // and the chunk may end off the five-minute grid.
            day.input.settings.workEnd = 483;
            QTest::newRow("a slot of three minutes takes a chunk")
                << day << QStringList { u"08:00-08:03 t1"_s } << QStringList { u"split Konzept 3+47"_s }
                << QStringList { u"t1 47min postpone 1"_s };
        }
        {
            Day day;
            day.task(u"t1"_s, u"Konzept"_s, 17).splittable = true;
            day.input.openTasks[0].minChunk = 900;
            // Work ends at 08:16, so there are 16 minutes for a task of 17. A first chunk of 15 or
            // 16 would leave 2 or 1, less than the minimum of 15, so the task is deferred whole
            // and no split is reported.
            day.input.settings.workEnd = 496;
            QTest::newRow("too little room for the whole and a minimum chunk")
                << day << QStringList() << QStringList { u"toTomorrow Konzept postpone 1"_s }
                << QStringList { u"t1 17min postpone 1"_s };
        }
        {
            Day day;
            day.input.settings.workEnd = 540;
            day.task(u"a"_s, u"Lesen"_s, 60);
            day.task(u"b"_s, u"Lesen"_s, 60);
            day.task(u"c"_s, u"Lesen"_s, 60);
            // Only a fits into the single hour. The entries for b and c read the same, so one is
            // shown, but the deferred list must still hold both tasks, each with its own raised
            // count.
            QTest::newRow("same change of two tasks is listed once")
                << day << QStringList { u"08:00-09:00 a"_s } << QStringList { u"toTomorrow Lesen postpone 1"_s }
                << QStringList { u"b 60min postpone 1"_s, u"c 60min postpone 1"_s };
        }
        {
            Day day;
            day.sick(SickSeverity::Light);
            day.task(u"t1"_s, u"Ausmisten"_s, 600, Category::Family);
            // Rests of 15 minutes follow one another with 60 minutes between them. There is no
            // previous plan to compare with, so they cause no change entries. The 600 minutes are
            // put off, but the count stays at 0 on a sick day.
            QTest::newRow("sick day keeps the count")
                << day
                << QStringList { u"09:00-09:15 rest:1@2026-03-02"_s, u"10:15-10:30 rest:2@2026-03-02"_s,
                       u"11:30-11:45 rest:3@2026-03-02"_s, u"12:45-13:00 rest:4@2026-03-02"_s }
                << QStringList { u"toTomorrow Ausmisten postpone 0"_s } << QStringList { u"t1 600min postpone 0"_s };
        }
    }
    void shouldPlaceAndDeferTasks()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, changes);
        QFETCH(QStringList, deferred);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(PlannerFixture::changes(plan), changes);
        QCOMPARE(PlannerFixture::deferred(plan), deferred);
    }

    // These rows plan a day that already has a plan. A block that is still valid keeps its time
    // even when an earlier slot is free, and the change entries describe only the difference to
    // the old plan.
    void shouldKeepValidPlacementsOfPreviousPlan_data()
    {
        QTest::addColumn<Day>("day");
        QTest::addColumn<QStringList>("timeline");
        QTest::addColumn<QStringList>("changes");
        {
            Day day;
            day.task(u"t1"_s, u"Bericht"_s, 60);
            day.input.previous = DayPlan { day.key(), { chunk(day, u"t1"_s, u"10:00", 60) }, {}, {}, {}, {} };
            QTest::newRow("same length as the estimate") << day << QStringList { u"10:00-11:00 t1"_s } << QStringList();
            // The estimate is in seconds. The old block of 60 minutes no longer matches the 90, so
            // it is given up and the task is placed afresh at 08:00, which is reported as a move.
            day.input.openTasks[0].estimate = 90 * 60;
            QTest::newRow("whole task of another length")
                << day << QStringList { u"08:00-09:30 t1"_s } << QStringList { u"moved Bericht 10:00>08:00>day"_s };
        }
        {
            Day day;
            day.task(u"T"_s, u"Aufgabe"_s, 180).splittable = true;
            day.input.previous = DayPlan { day.key(), { chunk(day, u"T#1"_s, u"10:00", 60) }, {}, {}, {}, {} };
            // The kept T#1 covers 60 of 180 minutes and leaves 120. The new chunks of 90 and 30
            // get the ids T and T#2, since T#1 is taken. The split entry lists the lengths in
            // order of time, and only the two new chunks count as added.
            QTest::newRow("new chunks take the lowest free identifiers")
                << day << QStringList { u"08:00-09:30 T"_s, u"10:00-11:00 T#1"_s, u"11:15-11:45 T#2"_s }
                << QStringList { u"split Aufgabe 90+60+30"_s, u"added Aufgabe 08:00"_s, u"added Aufgabe 11:15"_s };
        }
        {
            Day day;
            day.sick(SickSeverity::Light);
            day.input.settings.workStart = 600;
            day.task(u"t1"_s, u"Konzept"_s, 90);
            day.input.previous = DayPlan { day.key(), { chunk(day, u"t1"_s, u"10:00", 90) }, {}, {}, {}, {} };
            // Sick: work from 10:00 to 14:35, rests at 11:00, 12:15 and 13:30, chunks of 45 minutes.
            QTest::newRow("sick day gives up chunks longer than the longest")
                << day
                << QStringList { u"10:00-10:45 t1"_s, u"11:00-11:15 rest:1@2026-03-02"_s, u"11:15-12:00 t1#1"_s,
                       u"12:15-12:30 rest:2@2026-03-02"_s, u"13:30-13:45 rest:3@2026-03-02"_s }
                << QStringList { u"split Konzept 45+45"_s, u"added Pause – hinlegen, trinken 11:00"_s,
                       u"added Konzept 11:15"_s, u"added Pause – hinlegen, trinken 12:15"_s,
                       u"added Pause – hinlegen, trinken 13:30"_s };
        }
    }
    void shouldKeepValidPlacementsOfPreviousPlan()
    {
        QFETCH(Day, day);
        QFETCH(QStringList, timeline);
        QFETCH(QStringList, changes);
        const DayPlan plan = day.plan();
        QCOMPARE(PlannerFixture::timeline(plan, day.calendar()), timeline);
        QCOMPARE(PlannerFixture::changes(plan), changes);
    }

    void shouldFillItemFromTask()
    {
        // Given a task whose kept chunk carries an old title and a new task.
        Day day;
        // The must-do is named by a source key here, not by a task id. It has to reach t1 through
        // the keys set below and must not mark t2.
        day.checkIn(u"06:30", u"22:30", Energy::Normal, { u"yarvo:42"_s });
        {
            // The reference points into the list of open tasks. The block ends before t2 is added,
            // because appending to a list can move its elements and leave the reference dangling.
            OpenTask &task = day.task(u"t1"_s, u"Neuer Titel"_s, 60, Category::Sales);
            task.source = ItemSource::Yarvo;
            task.sourceKeys = { u"yarvo:42"_s };
            task.firstStep = u"Nummer suchen"_s;
            task.postponeCount = 2;
            task.deadline = day.at(u"18:00");
        }
        // chunk() gives the block the key quickInput:t1, while the task now has yarvo:42. The
        // block is still kept, and the checks below show that its old key, title and notes do not
        // survive.
        PlanItem old = chunk(day, u"t1"_s, u"10:00", 60);
        old.title = u"Alter Titel"_s;
        old.notes = u"Notiz"_s;
        day.input.previous = DayPlan { day.key(), { old }, {}, {}, {}, {} };
        day.task(u"t2"_s, u"Frisch"_s, 30);
        // When planned, then both items carry the task's own fields.
        const DayPlan plan = day.plan();
        for (const PlanItem &item : plan.items) {
            const OpenTask &from = item.id == u"t1"_s ? day.input.openTasks[0] : day.input.openTasks[1];
            QCOMPARE(item.title, from.title);
            QCOMPARE(item.category, from.category);
            QCOMPARE(item.source, from.source);
            QCOMPARE(item.sourceKeys, from.sourceKeys);
            QCOMPARE(item.firstStep, from.firstStep);
            QCOMPARE(item.postponeCount, from.postponeCount);
            QCOMPARE(item.isMustDo, item.id == u"t1"_s);
            // Details are present only where the task has a deadline, so t2 must come out without
            // them.
            QCOMPARE(item.details.has_value(), from.deadline.has_value());
            QCOMPARE(item.notes, std::nullopt);
            QVERIFY(!item.isFixed && item.status == ItemStatus::Open && !item.action);
        }
        // Items are in order of time: t2 takes a slot before 10:00, so the kept t1 comes second.
        // Reading its details below needs no further test, because a failed check in the loop
        // would already have left the function.
        QCOMPARE(plan.items[1].id, u"t1"_s);
        QCOMPARE(plan.items[1].start, day.at(u"10:00"));
        QCOMPARE(plan.items[1].details->deadline, std::optional(day.at(u"18:00")));
    }
};

} // namespace tst_plannertasks

// The guiless main creates a QCoreApplication, so the test needs no display. The moc file has to
// be included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(tst_plannertasks::TestPlannerTasks)
#include "tst_plannertasks.moc"
