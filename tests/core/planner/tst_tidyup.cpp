/*
 * Checks how TidyUp::prepare clears up a day that has fallen behind. The tests build a StoredState
 * for one fixed day and pass it in with noon as the current moment and the start of that day. They
 * then compare two results: the state, which prepare edits in place, and the returned set of task
 * ids. Because the day is fixed, the dates written out in the rows keep their meaning as past,
 * today or tomorrow.
 */
#include "DayFixture.h"
#include "StateBuilders.h"
#include "planner/TidyUp.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_tidyup {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin

// Both limits are optional, and std::nullopt means the task has no such limit.
OpenTask postponedTo(
    const QString &id, const std::optional<QString> &notBeforeDay, const std::optional<QDateTime> &deadline = {})
{
    OpenTask t = task(id, 30);
    t.notBeforeDay = notBeforeDay;
    t.deadline = deadline;
    return t;
}

} // namespace

class TestTidyUp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shouldSkipOverdueRoutineAndFreeOverdueChunk()
    {
        StoredState state = stateOn(today.key());
        const QString routine = u"routine:walk@2026-03-02"_s;
        // At noon the open items from 08:00 to 09:30 are overdue. The chunk t has an open task
        // behind it and is removed, while orphan has none and stays open. The routine stays in the
        // list but is marked skipped; the event and the done item are left alone.
        state.plan.items = { item(routine, today.at(u"08:00"), 30, ItemSource::Routine),
            item(u"t"_s, today.at(u"09:00"), 30), item(u"t#1"_s, today.at(u"15:00"), 30),
            item(u"orphan"_s, today.at(u"09:30"), 30), fixedEvent(u"e"_s, today.at(u"08:30"), 30),
            item(u"done"_s, today.at(u"07:00"), 30, ItemSource::QuickInput, ItemStatus::Done) };
        state.openTasks = { postponedTo(u"t"_s, u"2026-03-03"_s) };

        const QSet<QString> tidied
            = TidyUp::prepare(state, today.at(u"12:00"), today.calendar().startOfDay(today.date()));

        QCOMPARE(ids(state.plan.items), (QStringList { routine, u"t#1"_s, u"orphan"_s, u"e"_s, u"done"_s }));
        QCOMPARE(findItem(state, routine)->status, ItemStatus::Skipped);
        QCOMPARE(findItem(state, u"orphan"_s)->status, ItemStatus::Open);
        // Postponed to tomorrow, but its overdue chunk was removed, so the replan accounts for it.
        QCOMPARE(tidied, QSet<QString> { u"t"_s });
    }

    void shouldNameTasksTheReplanAccountsFor_data()
    {
        QTest::addColumn<OpenTask>("openTask");
        QTest::addColumn<bool>("named");
        QTest::newRow("no deadline, no day") << postponedTo(u"x"_s, std::nullopt) << true;
        // The day is 2 March, so a task held back until 3 March is not named, whereas 20 February
        // has passed and no longer holds its task back.
        QTest::newRow("postponed to tomorrow") << postponedTo(u"x"_s, u"2026-03-03"_s) << false;
        QTest::newRow("not before an earlier day") << postponedTo(u"x"_s, u"2026-02-20"_s) << true;
        QTest::newRow("deadline later today") << postponedTo(u"x"_s, std::nullopt, today.at(u"18:00")) << true;
        QTest::newRow("deadline yesterday, nothing in the plan: missed")
            << postponedTo(u"x"_s, std::nullopt, today.at(u"-01:00")) << true;
        // The postponement decides here: the same missed deadline without it is named.
        QTest::newRow("deadline yesterday, postponed to tomorrow")
            << postponedTo(u"x"_s, u"2026-03-03"_s, today.at(u"-01:00")) << false;
    }
    void shouldNameTasksTheReplanAccountsFor()
    {
        QFETCH(OpenTask, openTask);
        QFETCH(bool, named);
        StoredState state = stateOn(today.key());
        state.openTasks = { openTask };

        const QSet<QString> tidied
            = TidyUp::prepare(state, today.at(u"12:00"), today.calendar().startOfDay(today.date()));

        QCOMPARE(tidied.contains(openTask.id), named);
        QVERIFY(state.plan.items.isEmpty());
    }

    void shouldLeaveEmptyDayAlone()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"later"_s, today.at(u"15:00"), 30) };
        // Taken before the call because prepare changes its argument. The 15:00 item still lies
        // ahead at noon, so nothing may differ.
        const StoredState before = state;

        QVERIFY(TidyUp::prepare(state, today.at(u"12:00"), today.calendar().startOfDay(today.date())).isEmpty());
        QCOMPARE(state, before);
    }
};

} // namespace tst_tidyup

QTEST_GUILESS_MAIN(tst_tidyup::TestTidyUp)
#include "tst_tidyup.moc"
