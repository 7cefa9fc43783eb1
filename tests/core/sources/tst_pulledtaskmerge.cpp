/*
 * Checks how tasks freshly pulled from sources are merged into the stored state. The tests build a
 * state for a fixed day, call apply with the pulled tasks and the set of sources that answered,
 * and then look at the open tasks, dismissals and completable keys left in that state. The
 * answered set matters as much as the tasks: an empty pull from a source that answered means its
 * tasks are gone, while silence from a source says nothing about them.
 */
#include "DayFixture.h"
#include "LocalTime.h"
#include "StateBuilders.h"
#include "sources/PulledTaskMerge.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace tst_pulledtaskmerge {

using namespace StateBuilders;

namespace {

const DayFixture::LocalDay today; // Monday 2 March 2026, Europe/Berlin
const ItemSource reminders = ItemSource::AppleReminders;

// Id and source key are the same text, so a test can use one key for the task, its dismissal and
// its write-back. A deadline day becomes 23:59 of that day, and without a day the task has no
// deadline.
OpenTask pulledTask(const QString &key, const std::optional<QString> &deadlineDay = {})
{
    OpenTask t = task(key, 30, reminders);
    t.sourceKeys = { key };
    if (deadlineDay)
        t.deadline = LocalTime::at(today.calendar(), *deadlineDay + u" 23:59"_s);
    return t;
}

} // namespace

class TestPulledTaskMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A dismissed task comes back only when its source moves the deadline to a later day. All
    // these days lie before today and the first row is still lifted, so the two deadlines are
    // compared with each other and not with the current day.
    void shouldLiftDismissalOnlyForLaterDeadline_data()
    {
        QTest::addColumn<QString>("dismissedDue"); // empty: dismissed without deadline
        QTest::addColumn<QString>("pulledDeadline"); // empty: pulled without deadline
        QTest::addColumn<bool>("lifted");
        QTest::newRow("deadline moved to a later day") << u"2025-03-10"_s << u"2025-03-12"_s << true;
        // The dismissal is due at 09:00 and the pulled task at 23:59, which is later by the clock
        // but not by the day. Comparing full times would lift this one.
        QTest::newRow("same day") << u"2025-03-10"_s << u"2025-03-10"_s << false;
        QTest::newRow("earlier day") << u"2025-03-10"_s << u"2025-03-08"_s << false;
        // Without a deadline on one side there is nothing to be later than, so the dismissal
        // stays. The last row is the reverse case.
        QTest::newRow("dismissed without deadline") << QString() << u"2025-03-12"_s << false;
        QTest::newRow("pulled without deadline") << u"2025-03-10"_s << QString() << false;
    }
    void shouldLiftDismissalOnlyForLaterDeadline()
    {
        QFETCH(QString, dismissedDue);
        QFETCH(QString, pulledDeadline);
        QFETCH(bool, lifted);
        const QString key = u"appleReminders:a"_s;
        StoredState state = stateOn(today.key());
        const std::optional<QDateTime> due = dismissedDue.isEmpty()
            ? std::nullopt
            : std::optional<QDateTime>(LocalTime::at(today.calendar(), dismissedDue + u" 09:00"_s));
        state.dismissals.insert(key, Dismissal { due, today.at(u"08:00") });

        PulledTaskMerge::apply(state,
            { pulledTask(key, pulledDeadline.isEmpty() ? std::nullopt : std::optional<QString>(pulledDeadline)) },
            { reminders }, today.calendar());

        // Both effects go together: a lifted dismissal is removed and its task enters the open
        // tasks, otherwise the dismissal stays and the task is kept out.
        QCOMPARE(!state.dismissals.contains(key), lifted);
        QCOMPARE(ids(state.openTasks), lifted ? QStringList { key } : QStringList {});
        QCOMPARE(state.completableSourceKeys, QSet<QString> { key }); // also when kept out
    }

    // Both pulled tasks share the key. The first is due on the 10th, the same day as the
    // dismissal, and decides against lifting. The second, due on the 20th, would lift it on its
    // own, but must neither do so nor slip in itself.
    void shouldDecideLiftByFirstPulledTaskOfKey()
    {
        const QString key = u"appleReminders:a"_s;
        StoredState state = stateOn(today.key());
        state.dismissals.insert(
            key, Dismissal { LocalTime::at(today.calendar(), u"2025-03-10 09:00"_s), today.at(u"08:00") });
        OpenTask second = pulledTask(key, u"2025-03-20"_s);
        second.id = u"second"_s;

        PulledTaskMerge::apply(state, { pulledTask(key, u"2025-03-10"_s), second }, { reminders }, today.calendar());

        QVERIFY(state.dismissals.contains(key));
        QVERIFY(state.openTasks.isEmpty());
    }

    // The source answers without the task, which normally means it was completed there. It must
    // stay while the app still has a completion to write back, or while today's plan shows it as
    // done, because the completion is then not confirmed yet.
    void shouldKeepTasksWhoseCompletionIsNotConfirmed_data()
    {
        QTest::addColumn<bool>("pendingWriteBack");
        QTest::addColumn<bool>("doneInPlan");
        QTest::addColumn<bool>("kept");
        QTest::newRow("completed at the source") << false << false << false;
        QTest::newRow("completion waiting to be written") << true << false << true;
        QTest::newRow("done in today's plan") << false << true << true;
    }
    void shouldKeepTasksWhoseCompletionIsNotConfirmed()
    {
        QFETCH(bool, pendingWriteBack);
        QFETCH(bool, doneInPlan);
        QFETCH(bool, kept);
        const QString key = u"appleReminders:a"_s;
        StoredState state = stateOn(today.key());
        // The quick task has no part in the pull and survives in all three rows, after the other
        // task when that is kept.
        state.openTasks = { pulledTask(key), task(u"quick"_s, 20) };
        if (pendingWriteBack)
            state.writeBack.pending.insert(key, today.at(u"09:01"));
        if (doneInPlan) {
            // The plan item carries the same source key as the open task, which links the two.
            PlanItem done = item(key, today.at(u"08:00"), 30, reminders, ItemStatus::Done);
            done.sourceKeys = { key };
            state.plan.items = { done };
        }

        PulledTaskMerge::apply(state, {}, { reminders }, today.calendar());

        QCOMPARE(ids(state.openTasks), kept ? (QStringList { key, u"quick"_s }) : QStringList { u"quick"_s });
    }

    // The source owns the title and the deadline, the app owns the rest. The title becomes Renamed
    // and the deadline moves from the 5th to the 9th, while the local estimate of 5400 and the
    // three postponements must survive.
    void shouldRefreshTitleAndDeadlineOnly()
    {
        const QString key = u"appleReminders:a"_s;
        StoredState state = stateOn(today.key());
        OpenTask local = pulledTask(key, u"2026-03-05"_s);
        local.estimate = 5400;
        local.postponeCount = 3;
        state.openTasks = { local };
        OpenTask fromSource = pulledTask(key, u"2026-03-09"_s);
        fromSource.title = u"Renamed"_s;

        PulledTaskMerge::apply(state, { fromSource }, { reminders }, today.calendar());

        QCOMPARE(state.openTasks.size(), 1);
        QCOMPARE(state.openTasks[0].title, u"Renamed"_s);
        QCOMPARE(state.openTasks[0].deadline, fromSource.deadline);
        QCOMPARE(state.openTasks[0].estimate, 5400.0);
        QCOMPARE(state.openTasks[0].postponeCount, 3);
    }

    // Only reminders answered, so the missing yarvo task is no sign that it was completed. The
    // whole state is compared, to catch side effects outside the task list too.
    void shouldLeaveFailedSourceAlone()
    {
        StoredState state = stateOn(today.key());
        OpenTask y = task(u"yarvo:1"_s, 30, ItemSource::Yarvo);
        y.sourceKeys = { u"yarvo:1"_s };
        state.openTasks = { y };
        const StoredState before = state;

        PulledTaskMerge::apply(state, {}, { reminders }, today.calendar());
        QCOMPARE(state, before);

        // With no source answering, existing tasks stay and fresh ones still come in.
        PulledTaskMerge::apply(state, { pulledTask(u"appleReminders:n"_s) }, {}, today.calendar());
        // Existing tasks come first and fresh ones are appended.
        QCOMPARE(ids(state.openTasks), (QStringList { u"yarvo:1"_s, u"appleReminders:n"_s }));
    }

    void shouldChangeNothingButTasksDismissalsAndCompletableKeys()
    {
        StoredState state = stateOn(today.key());
        state.plan.items = { item(u"x"_s, today.at(u"09:00"), 30) };
        state.history.insert(today.key(), DayRecord { today.key(), {}, {}, 5, 0, 0, false, {} });
        StoredState expected = state;

        PulledTaskMerge::apply(state, { pulledTask(u"appleReminders:n"_s) }, { reminders }, today.calendar());

        // The two parts that may change here are copied into the expected state, so the comparison
        // covers all the others: plan, history and also the dismissals, which this pull gives no
        // reason to touch.
        expected.openTasks = state.openTasks;
        expected.completableSourceKeys = state.completableSourceKeys;
        QCOMPARE(state, expected);
    }
};

} // namespace tst_pulledtaskmerge

QTEST_GUILESS_MAIN(tst_pulledtaskmerge::TestPulledTaskMerge)
#include "tst_pulledtaskmerge.moc"
