/*
 * Drives WriteBackQueue::update with hand-made plans and explicit times, so the grace period is
 * tested without waiting. A key of a done item goes into pending with a due time, then, once due,
 * is returned in complete and recorded in written with the plan's day; if it is open again on that
 * same day, it is returned in reopen and kept in reopening. The queue carries this state from call
 * to call, so the order of updates within a test matters. The last tests cover held, which
 * combines queue state with the plan.
 */
#include "LocalTime.h"
#include "model/DayPlan.h"
#include "model/WriteBackQueue.h"

#include <QTest>

using namespace Qt::StringLiterals;
namespace tst_writebackupdate {

using LocalTime::utc;

namespace {

const QString K = u"appleReminders:K"_s;
const QString Y = u"yarvo:Y"_s;
const QString today = u"2026-03-04"_s;

// The id doubles as the title because these tests turn on status and source keys alone.
PlanItem item(const QString &id, ItemStatus status, const QStringList &keys)
{
    PlanItem i;
    i.id = id;
    i.title = id;
    i.status = status;
    i.sourceKeys = keys;
    return i;
}

// The day matters as well as the items: it is stored with written keys and later decides whether a
// key may be reopened.
DayPlan plan(const QList<PlanItem> &items, const QString &day = today)
{
    DayPlan p;
    p.day = day;
    p.items = items;
    return p;
}

// Offsets may be negative: t(-10) is 09:59:50 UTC.
QDateTime t(int secondsAfterTen)
{
    return utc(u"2026-03-04T10:00:00Z"_s).addSecs(secondsAfterTen);
}

} // namespace

class TestWriteBackUpdate : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldWaitSixtySecondsThenWrite()
    {
        WriteBackQueue queue;
        const DayPlan done = plan({ item(u"a"_s, ItemStatus::Done, { K }) });

        // The first sight of a done item only schedules it: due at t(0) plus 60 seconds, with no
        // action returned yet.
        const WriteBackQueue::Actions first = queue.update(done, {}, { K }, t(0));
        QCOMPARE(first, WriteBackQueue::Actions {});
        QCOMPARE(queue.pending.value(K), t(60));

        // Seeing the item again must not restart the period; otherwise the due time would slide to
        // t(119) and frequent updates could postpone the write forever.
        QCOMPARE(queue.update(done, {}, { K }, t(59)), WriteBackQueue::Actions {});
        QCOMPARE(queue.pending.value(K), t(60)); // the earlier due time stays

        // The due time is inclusive: at exactly t(60) the key leaves pending and enters written in
        // the same call.
        const WriteBackQueue::Actions due = queue.update(done, {}, { K }, t(60));
        QCOMPARE(due.complete, QStringList { K });
        QVERIFY(queue.pending.isEmpty());
        QCOMPARE(queue.written.value(K), today);

        // Written keys are not queued again.
        QCOMPARE(queue.update(done, {}, { K }, t(500)), WriteBackQueue::Actions {});
        QVERIFY(queue.pending.isEmpty());
    }

    void shouldNotQueue_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QList<OpenTask>>("openTasks");
        QTest::addColumn<QSet<QString>>("completable");
        // Stands for a task outside the plan's items that carries the same key.
        OpenTask openTask;
        openTask.id = u"t"_s;
        openTask.sourceKeys = { K };
        QTest::newRow("not completable: calendar event or quick input")
            << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }) } << QList<OpenTask> {} << QSet<QString> {};
        // One key can sit on several items, and a single open carrier is enough to keep the key
        // from being queued.
        QTest::newRow("also carried by an open item")
            << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }), item(u"b"_s, ItemStatus::Open, { K }) }
            << QList<OpenTask> {} << QSet<QString> { K };
        QTest::newRow("also carried by an open task") << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }) }
                                                      << QList<OpenTask> { openTask } << QSet<QString> { K };
        QTest::newRow("skipped is neither done nor open")
            << QList<PlanItem> { item(u"a"_s, ItemStatus::Skipped, { K }) } << QList<OpenTask> {}
            << QSet<QString> { K };
    }
    void shouldNotQueue()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QList<OpenTask>, openTasks);
        QFETCH(QSet<QString>, completable);
        WriteBackQueue queue;

        QCOMPARE(queue.update(plan(items), openTasks, completable, t(0)), WriteBackQueue::Actions {});

        // Comparing the whole queue shows that no state was left behind, which the empty actions
        // alone would not prove.
        QCOMPARE(queue, WriteBackQueue {});
    }

    void shouldDropPendingCompletion_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QSet<QString>>("completable");
        QTest::addColumn<bool>("written");
        // An open item carrying the key cancels the pending entry, even though the update arrives
        // exactly when it falls due.
        QTest::newRow("reopened within the grace period")
            << QList<PlanItem> { item(u"a"_s, ItemStatus::Open, { K }) } << QSet<QString> { K } << false;
        // The item is still done, but its key is no longer completable, and that alone removes the
        // pending entry.
        QTest::newRow("dismissed meanwhile")
            << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }) } << QSet<QString> {} << false;
        // Disappearing from the plan is not a cancellation: with no open carrier and the key still
        // completable, the write goes ahead.
        QTest::newRow("item deleted but key still completable: written when due")
            << QList<PlanItem> {} << QSet<QString> { K } << true;
    }
    void shouldDropPendingCompletion()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QSet<QString>, completable);
        QFETCH(bool, written);
        WriteBackQueue queue;
        // Queues K with due time t(60), the very moment of the second update, so a key that was
        // not dropped would be written.
        queue.update(plan({ item(u"a"_s, ItemStatus::Done, { K }) }), {}, { K }, t(0));

        const WriteBackQueue::Actions actions = queue.update(plan(items), {}, completable, t(60));

        QCOMPARE(actions.complete, written ? QStringList { K } : QStringList {});
        QVERIFY(actions.reopen.isEmpty());
        QVERIFY(queue.pending.isEmpty());
        QCOMPARE(queue.written.contains(K), written);
    }

    void shouldWriteDueKeysInKeyOrder()
    {
        WriteBackQueue queue;
        // Against now = t(0), Y is ten seconds overdue, K is due exactly now and yarvo:A has 30
        // seconds left.
        queue.pending = { { Y, t(-10) }, { K, t(0) }, { u"yarvo:A"_s, t(30) } };

        const WriteBackQueue::Actions actions = queue.update(plan({}), {}, { K, Y, u"yarvo:A"_s }, t(0));

        // Output follows key order, not due time: "appleReminders:K" sorts before "yarvo:Y"
        // although Y fell due earlier.
        QCOMPARE(actions.complete, (QStringList { K, Y }));
        QCOMPARE(queue.pending.keys(), QStringList { u"yarvo:A"_s });
    }

    void shouldReopenWrittenKeyOnlyOnSameDay()
    {
        WriteBackQueue queue;
        // Both keys are open again in the plan below, so the recorded day is the only thing that
        // tells them apart.
        queue.written = { { K, today }, { Y, u"2026-03-03"_s } };
        const DayPlan reopened = plan({ item(u"a"_s, ItemStatus::Open, { K }), item(u"b"_s, ItemStatus::Open, { Y }) });

        const WriteBackQueue::Actions actions = queue.update(reopened, {}, { K, Y }, t(0));

        QCOMPARE(actions.reopen, QStringList { K });
        QVERIFY(queue.written.isEmpty()); // yesterday's entry is dropped, not reopened
        QCOMPARE(queue.reopening, QSet<QString> { K });

        // While the reopening waits, marking the item done again does not queue it.
        QCOMPARE(queue.update(plan({ item(u"a"_s, ItemStatus::Done, { K }) }), {}, { K }, t(10)),
            WriteBackQueue::Actions {});
        QVERIFY(queue.pending.isEmpty());
    }

    void shouldKeepWrittenKeyOfTodayWhileDone()
    {
        WriteBackQueue queue;
        queue.written = { { K, today } };

        // Being both written and still done is the settled state: no second completion, no
        // reopening, and the record stays.
        QCOMPARE(
            queue.update(plan({ item(u"a"_s, ItemStatus::Done, { K }) }), {}, { K }, t(0)), WriteBackQueue::Actions {});
        QCOMPARE(queue.written.value(K), today);
    }

    void shouldHoldKeysWhoseLocalStateWins_data()
    {
        QTest::addColumn<QList<PlanItem>>("items");
        QTest::addColumn<QSet<QString>>("held");
        // A done item holds its key by itself, even with an empty queue, unless another item in
        // the plan has the same key open.
        QTest::newRow("done and also open: not held") << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }),
            item(u"b"_s, ItemStatus::Open, { K }) } << QSet<QString> {};
        QTest::newRow("done only: held") << QList<PlanItem> { item(u"a"_s, ItemStatus::Done, { K }) }
                                         << QSet<QString> { K };
        QTest::newRow("nothing done") << QList<PlanItem> { item(u"a"_s, ItemStatus::Open, { K }) } << QSet<QString> {};
    }
    void shouldHoldKeysWhoseLocalStateWins()
    {
        QFETCH(QList<PlanItem>, items);
        QFETCH(QSet<QString>, held);

        QCOMPARE(WriteBackQueue {}.held(plan(items)), held);
    }

    void shouldHoldPendingAndReopeningButNotWritten()
    {
        WriteBackQueue queue;
        // The plan is empty, so the held keys can only come from the queue. A written key has
        // already been delivered and no longer needs holding.
        queue.pending = { { K, t(0) } };
        queue.reopening = { Y };
        queue.written = { { u"yarvo:W"_s, today } };

        QCOMPARE(queue.held(plan({})), (QSet<QString> { K, Y }));
    }
};

} // namespace tst_writebackupdate

QTEST_GUILESS_MAIN(tst_writebackupdate::TestWriteBackUpdate)
#include "tst_writebackupdate.moc"
