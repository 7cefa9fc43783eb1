/*
 * Checks the two merge functions on their own, without a stored state: one for fixed events and
 * one for open tasks. Both take the existing list, the pulled list and the set of sources that
 * answered; the one for tasks also takes held source keys. Events are matched by id and the result
 * is sorted by start, while tasks are matched by source key and keep their order. Most checks
 * compare the ids of the result in order, and a few look at whole values where the ids alone would
 * not show which copy won.
 */
#include "LocalTime.h"
#include "sources/SourceMerge.h"

#include <QTest>
#include <QTimeZone>

using namespace Qt::StringLiterals;
namespace tst_sourcemerge {

using LocalTime::utc;

namespace {

// Without a title the task gets one made from its id, so tasks with different ids also differ in
// title.
OpenTask task(const QString &id, ItemSource source, const QStringList &keys, const QString &title = {})
{
    OpenTask t;
    t.id = id;
    t.title = title.isEmpty() ? u"Task "_s + id : title;
    t.source = source;
    t.sourceKeys = keys;
    return t;
}

// The start is read as UTC, so the order of events does not depend on the time zone of the
// machine. The duration is 1800 seconds.
PlanItem fixedEvent(const QString &id, ItemSource source, const QString &start)
{
    PlanItem item;
    item.id = id;
    item.title = id;
    item.source = source;
    item.start = utc(start);
    item.duration = 1800;
    item.isFixed = true;
    return item;
}

// Keeps the order of the list, so comparing the ids also checks the sorting or the place where a
// task was put.
QStringList ids(const QList<OpenTask> &tasks)
{
    QStringList out;
    for (const OpenTask &t : tasks)
        out.append(t.id);
    return out;
}

QStringList ids(const QList<PlanItem> &items)
{
    QStringList out;
    for (const PlanItem &i : items)
        out.append(i.id);
    return out;
}

const ItemSource reminders = ItemSource::AppleReminders;
const ItemSource yarvo = ItemSource::Yarvo;

} // namespace

class TestSourceMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // All three rows use the same existing and pulled events and differ only in who answered.
    void shouldReplaceEventsOfAnsweredSourcesOnly_data()
    {
        QTest::addColumn<QSet<ItemSource>>("answered");
        QTest::addColumn<QStringList>("expected");
        // All three existing events stay, and the pulled cal-same and y1 are dropped for their
        // ids. Sorted by start this gives 08:00, 09:00, 10:00, 10:00 and 11:00. At 10:00 the
        // existing event stands before the pulled one, so equal starts keep the order in which
        // they were joined.
        QTest::newRow("nobody answered: existing then pulled, deduplicated, sorted")
            << QSet<ItemSource> {} << QStringList { u"cal-early"_s, u"y1"_s, u"cal-same"_s, u"pulled-same"_s, u"p2"_s };
        // cal-early is not in the pull and so disappears. cal-same also loses its old copy but
        // comes back from the pull.
        QTest::newRow("calendar answered: its old events go")
            << QSet<ItemSource> { ItemSource::AppleCalendar }
            << QStringList { u"y1"_s, u"cal-same"_s, u"pulled-same"_s, u"p2"_s };
        // The existing y1 at 09:00 goes because yarvo counts as answered, which leaves its id free
        // for the pulled copy at 07:00. The ids are the same as in the row above, so the test also
        // checks the source of y1.
        QTest::newRow("switched-off source loses its events to a pulled one of that id")
            << QSet<ItemSource> { ItemSource::AppleCalendar, yarvo }
            << QStringList { u"y1"_s, u"cal-same"_s, u"pulled-same"_s, u"p2"_s };
    }
    void shouldReplaceEventsOfAnsweredSourcesOnly()
    {
        QFETCH(QSet<ItemSource>, answered);
        QFETCH(QStringList, expected);
        const QList<PlanItem> existing { fixedEvent(
                                             u"cal-same"_s, ItemSource::AppleCalendar, u"2026-03-04T10:00:00Z"_s),
            fixedEvent(u"y1"_s, yarvo, u"2026-03-04T09:00:00Z"_s),
            fixedEvent(u"cal-early"_s, ItemSource::AppleCalendar, u"2026-03-04T08:00:00Z"_s) };
        // Has the id of the yarvo event but comes from the calendar and starts two hours earlier.
        PlanItem duplicate = fixedEvent(u"y1"_s, ItemSource::AppleCalendar, u"2026-03-04T07:00:00Z"_s);
        duplicate.title = u"pulled copy"_s;
        const QList<PlanItem> pulled { fixedEvent(u"cal-same"_s, ItemSource::AppleCalendar, u"2026-03-04T10:00:00Z"_s),
            fixedEvent(u"pulled-same"_s, ItemSource::AppleCalendar, u"2026-03-04T10:00:00Z"_s), duplicate,
            fixedEvent(u"p2"_s, ItemSource::AppleCalendar, u"2026-03-04T11:00:00Z"_s) };

        const QList<PlanItem> merged = SourceMerge::fixedEvents(existing, pulled, answered);

        QCOMPARE(ids(merged), expected);
        // The kept y1 is the existing one at 09:00 unless its source answered.
        const bool yarvoAnswered = answered.contains(yarvo);
        // The comparison of ids above ends the test when it fails, so y1 is certain to be found
        // here.
        QCOMPARE(merged.at(ids(merged).indexOf(u"y1"_s)).source, yarvoAnswered ? ItemSource::AppleCalendar : yarvo);
    }

    // The calendar answered but yarvo did not, so the yarvo event keeps its place and its id
    // blocks the pulled one. The whole event is compared: its start must still be 10:00 and not
    // 12:00.
    void shouldKeepExistingEventOverPulledWithSameID()
    {
        const QList<PlanItem> existing { fixedEvent(u"e"_s, yarvo, u"2026-03-04T10:00:00Z"_s) };
        PlanItem pulled = fixedEvent(u"e"_s, ItemSource::AppleCalendar, u"2026-03-04T12:00:00Z"_s);

        const QList<PlanItem> merged = SourceMerge::fixedEvents(existing, { pulled }, { ItemSource::AppleCalendar });

        QCOMPARE(merged, existing);
    }

    // Held keys are those the merge must not act on in either direction: an existing task with
    // such a key stays although its source no longer has it, and a pulled one does not come in.
    void shouldMergeOpenTasks_data()
    {
        QTest::addColumn<QList<OpenTask>>("existing");
        QTest::addColumn<QList<OpenTask>>("pulled");
        QTest::addColumn<QSet<ItemSource>>("answered");
        QTest::addColumn<QSet<QString>>("held");
        QTest::addColumn<QStringList>("expected");

        const OpenTask r1 = task(u"r1"_s, reminders, { u"appleReminders:1"_s });
        const OpenTask r2 = task(u"r2"_s, reminders, { u"appleReminders:2"_s });
        const OpenTask quick = task(u"q"_s, ItemSource::QuickInput, {});
        const OpenTask y1 = task(u"y1"_s, yarvo, { u"yarvo:1"_s });

        // r1 is matched by its key and not added twice. r2 is new and goes to the end, after the
        // quick task.
        QTest::newRow("nobody answered: all kept, only colliding-free fresh appended")
            << QList<OpenTask> { r1, quick } << QList<OpenTask> { r1, r2 } << QSet<ItemSource> {} << QSet<QString> {}
            << QStringList { u"r1"_s, u"q"_s, u"r2"_s };
        // Reminders answered with nothing, so r1 goes. Yarvo did not answer, so y1 stays.
        QTest::newRow("failed source keeps its tasks")
            << QList<OpenTask> { r1, y1 } << QList<OpenTask> {} << QSet<ItemSource> { reminders } << QSet<QString> {}
            << QStringList { u"y1"_s };
        // r2 stays in its old place before the quick task instead of being appended as new. The
        // quick task is untouched, as its source is not among those that answered.
        QTest::newRow("vanished at the source is dropped")
            << QList<OpenTask> { r1, r2, quick } << QList<OpenTask> { r2 } << QSet<ItemSource> { reminders }
            << QSet<QString> {} << QStringList { u"r2"_s, u"q"_s };
        QTest::newRow("held key keeps the vanished task")
            << QList<OpenTask> { r1 } << QList<OpenTask> {} << QSet<ItemSource> { reminders }
            << QSet<QString> { u"appleReminders:1"_s } << QStringList { u"r1"_s };
        QTest::newRow("held key keeps pulled task out")
            << QList<OpenTask> {} << QList<OpenTask> { r1, r2 } << QSet<ItemSource> { reminders }
            << QSet<QString> { u"appleReminders:1"_s } << QStringList { u"r2"_s };
        // The first existing task takes the pulled one and keeps its own id, so the result is a
        // and not r1. For b nothing is left to match, and it must not stay as a second task for
        // the same reminder.
        QTest::newRow("two existing tasks with one key: the second is dropped")
            << QList<OpenTask> { task(u"a"_s, reminders, { u"appleReminders:1"_s }),
                   task(u"b"_s, reminders, { u"appleReminders:1"_s }) }
            << QList<OpenTask> { r1 } << QSet<ItemSource> { reminders } << QSet<QString> {} << QStringList { u"a"_s };
        QTest::newRow("two pulled tasks with one key: the second collides")
            << QList<OpenTask> {} << QList<OpenTask> { r1, task(u"r1b"_s, reminders, { u"appleReminders:1"_s }) }
            << QSet<ItemSource> { reminders } << QSet<QString> {} << QStringList { u"r1"_s };
        // The old task stays because yarvo did not answer, and it still owns the key yarvo:1. The
        // pulled y1 has that key as well and is kept out, or the task would be there twice.
        QTest::newRow("pulled task sharing a key with a task of a failed source")
            << QList<OpenTask> { task(u"old"_s, yarvo, { u"yarvo:1"_s }) } << QList<OpenTask> { y1 }
            << QSet<ItemSource> { reminders } << QSet<QString> {} << QStringList { u"old"_s };
        // Any shared key is enough: the local task has the keys 9 and 2, and the pulled one has 2.
        // The local id stays.
        QTest::newRow("matched through its second key")
            << QList<OpenTask> { task(u"local"_s, reminders, { u"appleReminders:9"_s, u"appleReminders:2"_s }) }
            << QList<OpenTask> { r2 } << QSet<ItemSource> { reminders } << QSet<QString> {}
            << QStringList { u"local"_s };
        // Without a key there is nothing to match on, although the ids are equal. One k comes out,
        // not two.
        QTest::newRow("keyless task of an answered source is dropped")
            << QList<OpenTask> { task(u"k"_s, reminders, {}) } << QList<OpenTask> { task(u"k"_s, reminders, {}) }
            << QSet<ItemSource> { reminders } << QSet<QString> {} << QStringList { u"k"_s };
    }
    void shouldMergeOpenTasks()
    {
        QFETCH(QList<OpenTask>, existing);
        QFETCH(QList<OpenTask>, pulled);
        QFETCH(QSet<ItemSource>, answered);
        QFETCH(QSet<QString>, held);
        QFETCH(QStringList, expected);

        QCOMPARE(ids(SourceMerge::openTasks(existing, pulled, answered, held)), expected);
    }

    // The local fields get values of their own so that an overwrite would show. The estimate is
    // the clearest case: 2700 here against 1800 from the source, and 2700 must remain.
    void shouldTakeOnlyTitleAndDeadlineFromSource()
    {
        OpenTask local = task(u"r1"_s, reminders, { u"appleReminders:1"_s }, u"Old title"_s);
        local.category = Category::Sales;
        local.estimate = 2700;
        local.deadline = utc(u"2026-03-10T12:00:00Z"_s);
        local.postponeCount = 2;
        local.splittable = true;
        local.minChunk = 900;
        local.firstStep = u"Open the file"_s;
        local.notBeforeDay = u"2026-03-05"_s;
        OpenTask fromSource = task(u"r1"_s, reminders, { u"appleReminders:1"_s }, u"New title"_s);
        fromSource.estimate = 1800;

        // The quick task is there to show that the refreshed task keeps its place at the front and
        // that its neighbour is not lost.
        const QList<OpenTask> merged = SourceMerge::openTasks(
            { local, task(u"q"_s, ItemSource::QuickInput, {}) }, { fromSource }, { reminders }, {});

        OpenTask expected = local;
        expected.title = u"New title"_s;
        expected.deadline = std::nullopt; // an absent deadline at the source is taken over too
        QCOMPARE(merged.first(), expected);
        QCOMPARE(merged.size(), 2);
    }

    // A date after the year 9999 is treated as absent. An event cannot do without its start and is
    // dropped whole, while a task can do without a deadline and comes in with none.
    void shouldTakeNoDateBeyondTheYear9999FromSource()
    {
        const QDateTime beyond(QDate(10000, 3, 1), QTime(12, 0), QTimeZone::utc());
        PlanItem farEvent = fixedEvent(u"far"_s, ItemSource::AppleCalendar, u"2026-03-10T09:00:00Z"_s);
        farEvent.start = beyond;
        OpenTask farTask = task(u"r1"_s, reminders, { u"appleReminders:1"_s });
        farTask.deadline = beyond;

        // The near event shows that only the one with the far date is left out, not the whole
        // pull.
        const QList<PlanItem> events = SourceMerge::fixedEvents({},
            { farEvent, fixedEvent(u"near"_s, ItemSource::AppleCalendar, u"2026-03-10T09:00:00Z"_s) },
            { ItemSource::AppleCalendar });
        const QList<OpenTask> tasks = SourceMerge::openTasks({}, { farTask }, { reminders }, {});

        QCOMPARE(ids(events), QStringList { u"near"_s });
        QCOMPARE(ids(tasks), QStringList { u"r1"_s });
        // The ids are compared first, so the list is known to hold a task before its deadline is
        // read.
        QVERIFY(!tasks.first().deadline);
    }
};

} // namespace tst_sourcemerge

QTEST_GUILESS_MAIN(tst_sourcemerge::TestSourceMerge)
#include "tst_sourcemerge.moc"
